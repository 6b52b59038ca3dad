#include "Game/Scripts/ProfileGate.h"

#include "Game/VeltramSystem/Scripts/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"

void ProfileGate::Awake() {
  if (!eng::Store::global().hasKey(SaveKeys::Name)) eng::App::current().scenes().load("Profile");
}
