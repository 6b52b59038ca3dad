/*
 * Registers the "map" report section, which reads the map manager and the top-down camera reached
 * through it, and leaves the key out when there is no manager.
 */
#include "Game/Scripts/ScriptedPlay/MapSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/Minimap.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace ScriptedPlay {

using VeltramSystem::MapAndRadarManager;

void InstallMapSections() {
  StateReport::addSection("map", [](Json& state) {
    MapAndRadarManager* m = MapAndRadarManager::Instance;
    if (!m) return;
    eng::Object* camObject = m->TopDownCameraForMap.get();
    // Each step of this chain may be null, and the next one then yields null as well. A camera
    // object without a Minimap therefore still reports its position and active state, while
    // "orthoSize" is null.
    auto* minimap = camObject ? camObject->getComponent<VeltramSystem::Minimap>() : nullptr;
    eng::Camera* cam = minimap ? minimap->topDownCamera.get() : nullptr;
    state["map"] = {{"open", m->mapOpen()},
                    {"orthoSize", cam ? Json(cam->orthographicSize) : Json(nullptr)},
                    {"cameraActive", camObject && camObject->activeInHierarchy()},
                    {"cameraPosition", camObject ? StateReport::vec(camObject->transform().position()) : Json(nullptr)},
                    {"showRadarOnUI", m->ShowRadarOnUI},
                    {"buttonShown", m->ButtonMap && m->ButtonMap->activeInHierarchy()}};
  });
}

}  // namespace ScriptedPlay
