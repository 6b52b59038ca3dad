#pragma once
// The game scene's manager: the control scheme and the keys of the gameplay buttons, which it
// gives to the scene's PlayerInputSampler. One per game scene, reachable through
// GameManager::Instance.
#include <string>

#include "Game/VeltramSystem/Scripts/ControllerType.h"
#include "Game/VeltramSystem/Scripts/GameplayKeys.h"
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

  // Scene settings, from the gameplay keys' defaults; their names end the binding paths and
  // appear in the prompts.
  eng::Key Keycode_Interact = GameplayKeys{}.interact;
  eng::Key Keycode_WeaponDraw = GameplayKeys{}.weaponDraw;
  eng::Key Keycode_Sprint = GameplayKeys{}.sprint;
  eng::Key Keycode_Jump = GameplayKeys{}.jump;
  eng::Key Keycode_Inventory = GameplayKeys{}.inventory;
  eng::Key Keycode_Horn = GameplayKeys{}.horn;
  eng::Key Keycode_Map = GameplayKeys{}.map;
  // The settings above, as the scene's sampler binds them.
  GameplayKeys Keys() const {
    return {Keycode_Interact, Keycode_WeaponDraw, Keycode_Sprint, Keycode_Jump, Keycode_Inventory, Keycode_Horn,
            Keycode_Map};
  }

  // This frame's controls of the game scene; nothing pressed and no axes without a game manager.
  static const PlayerInput& Controls();

  bool SaveCharacterLocationInPeriod = true;

  // The text name of a key code ("E", "LeftShift"): the last element of its binding path.
  static std::string KeyName(eng::Key key);

  void Awake() override;
  void Start() override;
};

}  // namespace VeltramSystem
