#pragma once
// Flies the jet in an arcade way: the HUD's engine slider sets a target speed, the speed eases
// toward it, and above 10 m/s the body simply moves along its heading at that speed. The
// directional input yaws the plane and sets its pitch and bank through smoothed tilts. Below a
// floor height the plane is held up while flown. A hard impact while airborne blows it up,
// killing the hero if he is aboard. The controller is switched on only while boarded.
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/AircraftController.h"
#include "engine/audio/AudioClip.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class AirplaneGunController;
class HeliRotorController;

class AirplaneController final : public AircraftController {
public:
  static constexpr float kCrashSpeed = 20.0f;     // m/s of relative speed that breaks it in the air
  static constexpr float kFlyingSpeed = 10.0f;    // above it the heading sets the velocity
  static constexpr float kControlSpeed = 5.0f;    // below this target speed the controls are dead
  static constexpr float kKeyboardEngineRate = 50.0f;  // slider units per second (jump / sprint)
  // A plane that has not risen or sunk more than this (m) since its wheels left the ground is
  // still rolling on it, not landing on it: a jolt (a wall struck while rolling) lifts it off
  // the runway by a few centimetres for a moment.
  static constexpr float kHop = 0.5f;
  static constexpr float kGravity = 9.81f;

  eng::Ref<eng::RigidBody> Rigidbody;
  float Speed = 5.0f;
  float CacheTopSpeed = 0.0f;
  float RotationSpeed = 100.0f;
  float TiltAmount = 30.0f;
  float Smooth = 5.0f;
  float tiltAroundZ = 0.0f;
  float tiltAroundX = 0.0f;
  std::vector<eng::Ref<eng::ParticleSystem>> CurrentSmokeParticle;
  eng::Template BodyExplosionParticle;
  glm::vec2 hMove{0.0f};
  float minYPos = 2.0f;
  eng::ClipPtr EngineSound_Jet_clip;
  eng::ClipPtr EngineStart_Jet_clip;
  eng::Ref<eng::AudioSource> EngineSound_source;
  eng::Ref<eng::AudioSource> EngineStarter_source;
  float last_rpm = 0.0f;
  eng::Ref<AirplaneGunController> airplaneGunController;
  // Looks: the nose propeller spins with the speed; the ailerons, elevator and rudder follow
  // the stick.
  eng::Ref<HeliRotorController> propeller;
  eng::Ref<eng::Object> aileronLeft, aileronRight, elevator, rudder;
  static constexpr float kSurfaceAngle = 20.0f;  // degrees at full input

  void EngineLevel(int power);
  void StopSounds();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

private:
  MissileLauncher* launcher() const override;
  eng::Object* panel() const override;
  const eng::Template& explosion() const override { return BodyExplosionParticle; }
  void startUp(HeroController& hero) override;
  void shutDown() override;
  void stopEffects() override;
  bool breaks(const eng::Collision& collision, bool wasOnGround) const override;
  void leftGround() override;
  float climbSinceGround() const;
  void readInput(float dt);
  void moveSurfaces();
  float sliderMax() const;
  float leftGroundAtY_ = 0.0f;
  float climb_ = 1e9f;  // the most it rose or sank since it left the ground (never on it: far)
};

}  // namespace VeltramSystem
