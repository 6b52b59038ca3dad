#pragma once
// The radar and the big map of a game scene: the map manager, the radar (its camera drawing
// into the HUD's radar background, icons under its Root) and the big map's top-down camera
// drawing into the map panel ("Panel_BigMap"), with the hero's arrow and the objective's mark on
// it. Wires the HUD's map button, the map panel's close and zoom buttons. Call after the HUD and
// the hero exist.
#include <string>

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct MapRadarSetup {
  bool showRadar = true;
  bool showMapButton = true;
  float radarDistance = 100.0f;
  float mapHeight = 400.0f;  // of the map camera above the ground
  float mapSize = 100.0f;    // the map camera's orthographic size at start
};

eng::Object* AddMapAndRadar(eng::Scene& scene, const MapRadarSetup& setup = {});

// Marks an object on the radar with the icon of its kind ("Cash", "Enemy", "Vehicle", "Mark").
void AddRadarItem(eng::Object& object, const std::string& kind);

}  // namespace Scenes
