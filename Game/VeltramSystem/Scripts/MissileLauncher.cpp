/*
 * Turns a fire request into one missile: the checks come first, then the launch point, the sound,
 * the new object and its push.
 */
#include "Game/VeltramSystem/Scripts/MissileLauncher.h"

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<MissileLauncher> kLauncherOps{{"Fire_Missile", &MissileLauncher::Fire_Missile}};
static const eng::OperationRegistrar<HelicopterGunController, MissileLauncher> kHeliGunOps{};
static const eng::OperationRegistrar<AirplaneGunController, MissileLauncher> kPlaneGunOps{};

void MissileLauncher::Fire_Missile() {
  if (FiringPoints_Missiles.size() < 2 || !FiringPoints_Missiles[0] || !FiringPoints_Missiles[1] || !Bullet_Missile) return;
  float now = eng::Time::time();
  // The test is strict: with a 0.5 s interval and a last shot at 10.0, a call at exactly 10.5 is
  // still refused.
  if (!(now > LastTime_Missile_Fire + Missile_Firing_Interval)) return;
  LastTime_Missile_Fire = now;
  // Raised before use, so from 0 the first shot leaves point 1 and the next (2 % 2) point 0.
  Missile_Firing_Point_Index += 1;
  if (AudioManager* audio = AudioManager::instance)
    if (audio->audioSource && AudioClip_Missile_Fire) audio->audioSource->playOneShot(AudioClip_Missile_Fire);

  eng::Transform& point = FiringPoints_Missiles[size_t(Missile_Firing_Point_Index % 2)]->transform();
  // The aim comes from the assigned camera, else the shared one, else the launch point's own
  // forward.
  eng::Object* cam = playerCamera ? playerCamera.get() : AdvancedTPSCamera::Instance ? &AdvancedTPSCamera::Instance->object() : nullptr;
  glm::vec3 aim = cam ? cam->transform().forward() : point.forward();
  eng::Object* missile = scene().instantiate(Bullet_Missile, point.position(), eng::lookRotation(aim));
  if (!missile) return;
  // The launch point's orientation wins over the aim for the missile's looks.
  missile->transform().setRotation(point.rotation());
  // The push follows the aim, not the rotation just set; the body may sit on a child object.
  if (auto* body = missile->getComponentInChildren<eng::RigidBody>()) body->addForce(aim * kLaunchImpulse, eng::ForceMode::Impulse);
}

}  // namespace VeltramSystem
