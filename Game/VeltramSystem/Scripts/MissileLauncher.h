#pragma once
// What the helicopter's and the airplane's launchers share (the two are the same component under
// two names): at most one missile per interval, alternately from two launch points, along the
// camera's view. On keyboard the launcher itself fires while the left mouse button is held; the
// hero's attack (and the touch hit button) reach Fire_Missile through the aircraft.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class MissileLauncher : public eng::Behaviour {
public:
  static constexpr float kLaunchImpulse = 90.0f;  // N·s along the camera's forward direction

  eng::Template Bullet_Missile;
  std::vector<eng::Ref<eng::Object>> FiringPoints_Missiles;
  float LastTime_Missile_Fire = 0.0f;
  float Missile_Firing_Interval = 0.5f;
  int Missile_Firing_Point_Index = 0;
  eng::ClipPtr AudioClip_Missile_Fire;
  eng::Ref<eng::Object> playerCamera;

  // Does nothing before the interval has passed since the last shot (or with fewer than two
  // launch points); whether the launcher is switched on is the caller's test.
  void Fire_Missile();

  void Awake() override;
  void Update() override;

protected:
  MissileLauncher() = default;
};

}  // namespace VeltramSystem
