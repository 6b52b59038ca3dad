/*
 * Toggles the big map and keeps the radar, the map's camera and the pointer in step with it. Start
 * settles the player's camera and which widgets show; after that the map input and the registered
 * Click_Show_Map operation share one toggle, which reads its state from the panel itself instead
 * of a separate flag.
 */
#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"

#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace VeltramSystem {

MapAndRadarManager* MapAndRadarManager::Instance = nullptr;

static const eng::OperationRegistrar<MapAndRadarManager> kMapOps{
    {"Click_Show_Map", &MapAndRadarManager::Click_Show_Map},
};

void MapAndRadarManager::Awake() { publishInstance(Instance); }

void MapAndRadarManager::Start() {
  if (!ActorCamera)
    if (eng::Camera* main = eng::Camera::main()) ActorCamera = &main->object();
  if (Panel_Radar) Panel_Radar->setActive(ShowRadarOnUI);
  if (ButtonMap) ButtonMap->setActive(ShowMapButtonOnUI);
}

void MapAndRadarManager::Update() {
  if (GameManager::Controls().map.pressed) Click_Show_Map();
}

bool MapAndRadarManager::mapOpen() const { return Panel_Map && Panel_Map->activeInHierarchy(); }

void MapAndRadarManager::Click_Show_Map() {
  // The state before the toggle: the map and its camera take the opposite, while the radar takes
  // it as is and so returns when the map closes.
  const bool open = Panel_Map && Panel_Map->activeSelf();
  if (Panel_Map) Panel_Map->setActive(!open);
  if (TopDownCameraForMap) TopDownCameraForMap->setActive(!open);
  if (ShowRadarOnUI && Panel_Radar) Panel_Radar->setActive(open);
  if (open) {
    // Back to play: the keyboard-and-mouse scheme captures the pointer again.
    GameManager* gm = GameManager::Instance;
    // With no game manager the scheme counts as keyboard and mouse.
    if (!gm || gm->controllerType == ControllerType::KeyboardMouse) {
      eng::Input::setCursorLocked(true);
      eng::Input::setCursorVisible(false);
    }
  } else {
    // On either scheme the open map keeps the pointer inside the window, shown.
    eng::Input::setCursorLock(eng::CursorLock::Confined);
    eng::Input::setCursorVisible(true);
  }
}

}  // namespace VeltramSystem
