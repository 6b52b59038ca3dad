#pragma once
// What the helicopter's and the airplane's launchers share (the two are the same component under
// two names): at most one missile per interval, alternately from two launch points, along the
// camera's view. It is fired one way only: the hero's attack (mouse, pad trigger, the touch hit
// button) reaches Fire_Missile through the aircraft being flown, so the pause menu, the inventory
// and the hero's own state hold it back as they hold back every other attack.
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


protected:
  MissileLauncher() = default;
};

}  // namespace VeltramSystem
