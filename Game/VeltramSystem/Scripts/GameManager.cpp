/*
 * Holds the control scheme and gives other code the player's input: Awake binds the keys, then
 * Start sets up time, cursor and HUD for that scheme.
 */
#include "Game/VeltramSystem/Scripts/GameManager.h"

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"

namespace VeltramSystem {

GameManager* GameManager::Instance = nullptr;

std::string GameManager::KeyName(eng::Key key) { return eng::Keyboard::codeName(key); }

const PlayerInput& GameManager::Controls() {
  // Static, so the returned reference stays valid when there is no manager.
  static const PlayerInput kNone;
  return Instance ? PlayerInputSampler::of(*Instance) : kNone;
}

void GameManager::Awake() {
  publishInstance(Instance);
  PlayerInputSampler::of(scene()).bind(Keys());
}

void GameManager::Start() {
  // Time scale outlives a scene: one left from a frozen overlay would still be 0.
  eng::Time::setTimeScale(1.0f);
  if (controllerType == ControllerType::Mobile) {
    eng::Input::setCursorVisible(true);
    eng::Input::setCursorLocked(false);
  } else {
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance) hud->Configure_For_PCConsole();
    eng::Input::setCursorVisible(false);
    eng::Input::setCursorLocked(true);
  }
}

}  // namespace VeltramSystem
