#pragma once
// The game scene's manager: the control scheme and the keys of the gameplay buttons, which it
// gives to the scene's PlayerInputSampler. One per game scene, reachable through
// GameManager::Instance.
#include <string>

#include "Game/VeltramSystem/Scripts/ControllerType.h"
#include "Game/VeltramSystem/Scripts/PlayerInput.h"
#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace VeltramSystem {

class GameManager : public eng::Behaviour {
public:
  ControllerType controllerType = ControllerType::KeyboardMouse;
  static GameManager* Instance;
  // The scene is played with the touch controls (false without a game manager).
  static bool IsTouchScheme() { return Instance && Instance->controllerType == ControllerType::Mobile; }

  // Scene settings; their names end the binding paths and appear in the prompts.
  eng::Key Keycode_Interact = eng::Key::E;
  eng::Key Keycode_WeaponDraw = eng::Key::Q;
  eng::Key Keycode_Sprint = eng::Key::LeftShift;
  eng::Key Keycode_Jump = eng::Key::Space;
  eng::Key Keycode_Inventory = eng::Key::I;
  eng::Key Keycode_Horn = eng::Key::H;
  eng::Key Keycode_Map = eng::Key::M;

  // This frame's controls of the game scene; nothing pressed and no axes without a game manager.
  static const PlayerInput& Controls();

  bool SaveCharacterLocationInPeriod = true;

  // The text name of a key code ("E", "LeftShift"): the last element of its binding path.
  static std::string KeyName(eng::Key key);

  void Awake() override;
  void Start() override;
};

}  // namespace VeltramSystem
