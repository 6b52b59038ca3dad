/*
 * Prepares input for a game scene and puts it into its starting state. Awake publishes the
 * instance and builds the actions that other components poll, such as the HUD's escape and
 * inventory keys; Start then resets the time scale and sets the cursor for the control scheme. The
 * key codes are read once in Awake, so changing one later does not rebind its action.
 */
#include "Game/VeltramSystem/Scripts/GameManager.h"

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"

namespace VeltramSystem {

GameManager* GameManager::Instance = nullptr;

std::string GameManager::KeyName(eng::Key key) { return eng::Keyboard::codeName(key); }

namespace {
// A button action bound to a key and, so that a gamepad plays the whole game, to pad buttons.
eng::InputAction keyAction(const char* name, const std::string& path, std::initializer_list<const char*> pad = {}) {
  eng::InputAction a(name, eng::InputAction::Type::Button);
  a.addBinding(path);
  for (const char* p : pad) a.addBinding(p);
  // Enabled before it is returned, so the assignments in Awake need no second step.
  a.enable();
  return a;
}
}  // namespace

void GameManager::Awake() {
  publishInstance(Instance);
  // Key::E becomes "<Keyboard>/E".
  auto bound = [](eng::Key k) { return "<Keyboard>/" + KeyName(k); };
  interactAction = keyAction("interact", bound(Keycode_Interact), {"<Gamepad>/buttonWest"});
  weapondrawAction = keyAction("weapondraw", bound(Keycode_WeaponDraw), {"<Gamepad>/buttonNorth"});
  sprintAction = keyAction("sprint", bound(Keycode_Sprint), {"<Gamepad>/leftStickPress", "<Gamepad>/leftShoulder"});
  jumpAction = keyAction("jump", bound(Keycode_Jump), {"<Gamepad>/buttonSouth"});
  inventoryAction = keyAction("inventory", bound(Keycode_Inventory), {"<Gamepad>/select"});
  hornAction = keyAction("horn", bound(Keycode_Horn), {"<Gamepad>/buttonEast"});
  mapAction = keyAction("map", bound(Keycode_Map), {"<Gamepad>/dpad/up"});
  // Escape, the weapon slots and the movement keys have fixed paths, not configurable key codes.
  escapeAction = keyAction("escape", "<Keyboard>/escape", {"<Gamepad>/start"});
  weapon1Action = keyAction("weapon1", "<Keyboard>/1", {"<Gamepad>/dpad/left"});
  weapon2Action = keyAction("weapon2", "<Keyboard>/2", {"<Gamepad>/dpad/down"});
  weapon3Action = keyAction("weapon3", "<Keyboard>/3", {"<Gamepad>/dpad/right"});

  moveAction = eng::InputAction("move", eng::InputAction::Type::Value);
  moveAction.addBinding("<Gamepad>/leftStick");
  // The four keys combine into one vector, so readVec2 serves the stick and the keyboard alike.
  moveAction.addCompositeBinding("2DVector")
      .with("Up", "<Keyboard>/w")
      .with("Down", "<Keyboard>/s")
      .with("Left", "<Keyboard>/a")
      .with("Right", "<Keyboard>/d");
  moveAction.enable();
}

void GameManager::Start() {
  // An earlier scene may have been left while paused, with the scale at 0.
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
