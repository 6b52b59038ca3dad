#pragma once
// Flies the jet in an arcade way: the HUD's engine slider sets a target speed, the speed eases
// toward it, and above 10 m/s the body simply moves along its heading at that speed. The
// directional input yaws the plane and sets its pitch and bank through smoothed tilts. Below a
// floor height the plane is held up while flown. A hard impact while airborne blows it up,
// killing the hero if he is aboard. The controller is switched on only while boarded.
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "Game/VeltramSystem/Scripts/CollisionLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class AudioSource;
class Object;
class ParticleSystem;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class AirplaneGunController;
class HeliRotorController;

class AirplaneController : public eng::Behaviour {
public:
  static constexpr float kCrashSpeed = 20.0f;     // m/s of relative speed that breaks it in the air
  static constexpr float kFlyingSpeed = 10.0f;    // above it the heading sets the velocity
  static constexpr float kControlSpeed = 5.0f;    // below this target speed the controls are dead
  static constexpr float kKeyboardEngineRate = 50.0f;  // slider units per second (jump / sprint)
  static constexpr float kGravity = 9.81f;

  bool canFire = true;
  eng::Ref<eng::RigidBody> Rigidbody;
  float Speed = 5.0f;
  float CacheTopSpeed = 0.0f;
  float RotationSpeed = 100.0f;
  float TiltAmount = 30.0f;
  float Smooth = 5.0f;
  float tiltAroundZ = 0.0f;
  float tiltAroundX = 0.0f;
  std::vector<eng::Ref<eng::ParticleSystem>> CurrentSmokeParticle;
  bool IsOnGround = false;
  eng::Template BodyExplosionParticle;
  glm::vec2 hMove{0.0f};
  bool isInUse = false;
  float minYPos = 2.0f;
  eng::ClipPtr EngineSound_Jet_clip;
  eng::ClipPtr EngineStart_Jet_clip;
  eng::Ref<eng::AudioSource> EngineSound_source;
  eng::Ref<eng::AudioSource> EngineStarter_source;
  float last_rpm = 0.0f;
  eng::Ref<eng::Object> playerGetOutPoint;
  eng::Ref<AirplaneGunController> airplaneGunController;
  // Looks: the nose propeller spins with the speed; the ailerons, elevator and rudder follow
  // the stick.
  eng::Ref<HeliRotorController> propeller;
  eng::Ref<eng::Object> aileronLeft, aileronRight, elevator, rudder;
  static constexpr float kSurfaceAngle = 20.0f;  // degrees at full input

  void GetOn();
  void Leave();
  eng::Sequence StarttoUse(bool decision);
  void EngineLevel(int power);
  void StopSounds();
  // The hero's attack while flying (see the helicopter's).
  void Fire_Missile();
  void Explode();
  bool exploded() const { return exploded_; }
  CollisionLog collisions;  // for the state report

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

private:
  void board();
  void readInput(float dt);
  void moveSurfaces();
  float sliderMax() const;
  eng::Object* panel() const;
  bool exploded_ = false;
};

}  // namespace VeltramSystem
