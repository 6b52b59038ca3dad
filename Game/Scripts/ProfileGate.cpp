#include "Game/Scripts/ProfileGate.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"

void ProfileGate::Awake() {
  // The wizard writes an empty name as it opens, so a player who left it before the end has a
  // "Name" but no profile yet.
  if (eng::Store::global().getString(SaveKeys::Name).empty()) eng::App::current().scenes().load("Profile");
}
