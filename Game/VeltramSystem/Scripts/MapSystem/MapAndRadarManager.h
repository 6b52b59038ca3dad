#pragma once
// The scene's shared references for the radar, the big map and the target arrow (the hero and
// the player's camera), and the map toggle: the map input or the map button opens the big map
// (its camera on, the radar hidden, the pointer free) and closes it again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class MapAndRadarManager : public eng::Behaviour {
public:
  static MapAndRadarManager* Instance;

  eng::Ref<eng::Object> Actor;        // the hero
  eng::Ref<eng::Object> ActorCamera;  // the player's camera (the main camera when not set)
  bool ShowMapButtonOnUI = true;
  bool ShowRadarOnUI = true;
  eng::Key KeyCode_Map = eng::Key::M;  // the map input itself is bound by the game manager
  eng::Ref<eng::Object> ButtonMap;
  eng::Ref<eng::Object> Panel_Map;  // the big map ("Panel_BigMap")
  eng::Ref<eng::Object> Panel_Radar;
  eng::Ref<eng::Object> TopDownCameraForMap;

  void Click_Show_Map();
  bool mapOpen() const;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace VeltramSystem
