#pragma once
// What the helicopter and the airplane share: boarding and leaving through the vehicles'
// contract (GetOn toggles; the in-use flag lags 0.1 s behind and takes the launcher and the touch
// hit button with it), the missile launcher the hero fires through, the ground contact, and the
// wreck (the hero aboard dies, the explosion, removal 0.1 s later). Each aircraft adds its own
// steps at boarding, leaving and wrecking, and its own rule for the impact that breaks it.
#include <vector>

#include "Game/VeltramSystem/Scripts/CollisionLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class Collider;
class Object;
class Slider;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class HeroController;
class MissileLauncher;

class AircraftController : public eng::Behaviour {
public:
  bool canFire = true;  // whether the launcher is switched on while flown
  bool isInUse = false;
  eng::Ref<eng::Object> playerGetOutPoint;
  // Touching something tagged "Ground". Cleared when the last such contact ends, not when any
  // contact ends: a plane rolling on the runway that scrapes a wall is still on the ground.
  bool IsOnGround = false;
  CollisionLog collisions;  // for the state report

  void GetOn();
  void Leave();
  eng::Sequence StarttoUse(bool decision);
  // The hero's attack while flying: fires the launcher when this aircraft may fire, is flown and
  // its launcher is switched on.
  void Fire_Missile();
  void Explode();
  bool exploded() const { return exploded_; }

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

protected:
  // The keyboard's throttle: the jump action held moves `slider` up by `up`, else the sprint
  // action held moves it down by `down`. Returns whether either was held.
  static bool NudgeSlider(eng::Slider* slider, float up, float down);

private:
  virtual MissileLauncher* launcher() const = 0;
  virtual eng::Object* panel() const = 0;  // the HUD's flight panel of this kind of aircraft
  virtual const eng::Template& explosion() const = 0;
  // Boarding after the hero is seated, before the flight panel shows.
  virtual void startUp(HeroController& hero) = 0;
  // Leaving after the hero is put down, before the in-use sequence.
  virtual void shutDown() = 0;
  // Wrecked: stop smoke and sounds.
  virtual void stopEffects() = 0;
  // Whether this impact breaks the aircraft; `wasOnGround` is the ground contact before it.
  virtual bool breaks(const eng::Collision& collision, bool wasOnGround) const = 0;
  // The last ground contact has just ended.
  virtual void leftGround() {}

  void board();
  eng::Transform& exitPoint();
  std::vector<eng::Ref<eng::Collider>> groundTouches_;
  bool exploded_ = false;
};

}  // namespace VeltramSystem
