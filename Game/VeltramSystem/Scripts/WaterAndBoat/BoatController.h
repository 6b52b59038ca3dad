#pragma once
// A motor boat moved with plain forces: thrust along its heading, a heading that turns while it
// moves, spin damped while it is nearly still, and a floor 0.75 m below the water it touches that
// keeps it from sinking (ridden or not). Its buoyancy is the hull's Buoyancy component.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AudioSource;
class Collider;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class BoatController : public eng::Behaviour {
 public:
  float speed = 1000.0f;
  float turnSpeed = 50.0f;  // degrees per second at full turn input
  float drag = 1.0f;
  float returnSpeed = 2.0f;
  eng::RigidBody* rb = nullptr;
  bool isInUse = false;
  eng::Ref<eng::Object> waterInTouch;
  eng::Ref<eng::AudioSource> engineSound;
  float minPitch = 0.5f;
  float maxPitch = 1.5f;
  float pitchChangeSpeed = 0.1f;
  eng::Ref<eng::Object> playerGetOutPoint;
  // Where the driver stands at the helm: an open boat shows him there, facing the bow.
  eng::Ref<eng::Object> driverSpot;
  eng::Ref<eng::Object> Propeller_Left, Propeller_Right;
  float moveInput = 0.0f;
  float turnInput = 0.0f;

  // The hull sits no deeper than this below the water node.
  static constexpr float kFloorDepth = 0.75f;
  // Below this speed (m/s) the boat does not turn; its spin decays instead.
  static constexpr float kTurnSpeed = 1.5f;

  void GetOn();
  void Leave();
  eng::Sequence StarttoUse(bool decision);
  float PitchTarget(float move) const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void board();
};

}  // namespace VeltramSystem
