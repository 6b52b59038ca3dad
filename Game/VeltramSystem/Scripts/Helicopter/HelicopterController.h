#pragma once
// Flies the helicopter with forces on its body. The HUD's motor slider sets both the engine
// force and the height where the lift fades out, so the slider chooses a hover altitude; the
// directional input turns the helicopter, pushes it forward and tilts it for show. A hard impact
// blows it up, killing the hero if he is aboard. Boarding and leaving follow the vehicles'
// contract (AircraftController).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Game/VeltramSystem/Scripts/AircraftController.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class HeliRotorController;
class HelicopterGunController;

class HelicopterController final : public AircraftController {
public:
  static HelicopterController* Instance;  // the one created last
  static constexpr float kCrashSpeed = 15.0f;      // m/s of relative speed that breaks it
  static constexpr float kDamping = 1.0f;          // linear damping while flown
  static constexpr float kKeyboardMotorUp = 1.0f;  // slider units per physics step (jump held)
  static constexpr float kKeyboardMotorDown = 2.0f;  // (sprint held)

  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::RigidBody> HelicopterModel;
  eng::Ref<HeliRotorController> MainRotorController;
  eng::Ref<HeliRotorController> SubRotorController;
  eng::Ref<HeliRotorController> rotorEngine;
  float TurnForce = 3.0f;
  float ForwardForce = 10.0f;
  float ForwardTiltForce = 20.0f;
  float TurnTiltForce = 30.0f;
  float EffectiveHeight = 100.0f;
  float Speed = 20.0f;
  float turnTiltForcePercent = 1.5f;
  eng::Ref<eng::ParticleSystem> Particle_Motor_Left;
  eng::Ref<eng::ParticleSystem> Particle_Motor_Right;
  eng::Ref<HelicopterGunController> helicopterGunController;
  glm::vec2 hMove{0.0f};
  glm::vec2 hTilt{0.0f};
  float hTurn = 0.0f;
  eng::Template HelicopterExplosionParticle;

  float EngineForce() const { return _engineForce; }
  void EngineForce(float e);

  // The lift per unit mass at world height `h`: the engine force fading linearly to nothing at
  // the effective height (none at all when that height is 0 or below).
  static float LiftAt(float engineForce, float effectiveHeight, float h);
  // The level direction the helicopter heads in: its nose's, with the pitch and bank left out.
  static glm::vec3 Heading(const glm::quat& rotation);
  // The turn factor of input (x turn, y forward): turning while moving forward is shaped.
  float TurnFactor(glm::vec2 move) const;

  void MotorUpdate(float power);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

private:
  MissileLauncher* launcher() const override;
  eng::Object* panel() const override;
  const eng::Template& explosion() const override { return HelicopterExplosionParticle; }
  void startUp(HeroController& hero) override;
  void shutDown() override;
  void stopEffects() override;
  bool breaks(const eng::Collision& collision, bool wasOnGround) const override;
  void readInput();
  float _engineForce = 0.0f;
};

}  // namespace VeltramSystem
