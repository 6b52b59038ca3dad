#pragma once
// On each gun model: fires physical bullets at FiringRate from a magazine that a reload refills
// from the inventory's spare ammunition. The shot that empties the magazine fires normally; the
// next pull starts the reload (3.5 s). Hiding the gun cancels a running reload; the spare
// cartridges are taken only when a reload completes, so a cancelled one loses none.
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class Object;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class FireScript : public eng::Behaviour {
public:
  static constexpr float kBulletSpeed = 150.0f;
  static constexpr float kReloadFirstWait = 2.0f;
  static constexpr float kReloadSecondWait = 1.5f;
  static constexpr float kAimReach = 300.0f;  // how far the crosshair's ray looks for a target

  eng::Ref<eng::Object> firingPoint;
  eng::Template bullet;
  eng::Ref<eng::ParticleSystem> muzzle;
  float FiringRate = 0.2f;
  float LastShootingTime = 0.0f;
  eng::ClipPtr firingSoundEffect;
  eng::ClipPtr emptySoundEffect;
  eng::ClipPtr reloadSoundEffect;
  int damagePower = 10;
  int Capacity = 12;
  int CurrentAmmoAmount = 12;
  bool Reloading = false;
  WeaponType weapontype = WeaponType::Pistol;

  void OnEnable() override;
  void Fire();

  // The bullet's direction by the hero's movement input: along the barrel while strafing or
  // backing up (|x| >= 0.1 or y <= -0.1), else toward the crosshair (TowardCrosshair).
  static bool FiresAlongBarrel(const glm::vec2& movementInput);
  // From the muzzle to what the screen-centre ray of the camera meets first (the hero and
  // trigger volumes aside), or to a point far along it. Parallel to the ray, the shots passed
  // beside the crosshair by the muzzle's offset from the camera and missed a person under it.
  static glm::vec3 TowardCrosshair(const glm::vec3& muzzle, const eng::Transform& camera);
  // The last bullet this gun fired (none once it is gone).
  eng::Ref<eng::Object> lastBullet;

private:
  eng::Sequence reload();
  void playOnShared(const eng::ClipPtr& clip);
  void showMagazine();
};

}  // namespace VeltramSystem
