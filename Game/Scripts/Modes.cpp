/*
 * Stores the chosen mode before loading the levels scene, and picks the way back from the mark
 * that Menu::Start leaves.
 */
#include "Game/Scripts/Modes.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/Menu.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"

static const eng::OperationRegistrar<Modes> kModesOps{{"Mode", &Modes::Mode}, {"Back", &Modes::Back}};

void Modes::Start() { MenuScreen::Begin(true); }

void Modes::Mode(int m) {
  eng::Store::global().setInt(SaveKeys::Mode, m);
  eng::App::current().scenes().load("Levels");
  PlayMenuClick();
}

void Modes::Back() {
  // The mark is used up here, so a later Back without a new visit to the menu shows the loading
  // panel instead.
  if (Menu::fromMenu) {
    Menu::fromMenu = false;
    eng::App::current().scenes().load(1);
  } else {
    MenuScreen::SetShown(loading, true);
  }
  PlayMenuClick();
}
