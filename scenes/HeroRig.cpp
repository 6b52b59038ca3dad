#include "scenes/HeroRig.h"

#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "scenes/MenuArt.h"

namespace Scenes {

using namespace VeltramSystem;

std::shared_ptr<eng::AnimatorController> HeroAnimatorController() {
  static std::shared_ptr<eng::AnimatorController> shared;
  if (shared) return shared;
  auto c = std::make_shared<eng::AnimatorController>("Hero");
  c->addFloat("Speed").addFloat("MotionSpeed", 1.0f).addBool("Grounded", true).addBool("FreeFall").addBool("Swim");
  c->addTrigger("Jump").addTrigger("SuperJump").addTrigger("GetHit").addTrigger("Die");
  c->addTrigger("ShootingModeOn").addTrigger("ShootingModeOff");
  c->addTrigger("Ride").addTrigger("GoOut");
  auto& base = c->layer(0);
  base.addState("Idle", 2.0f, true);
  base.addState("Walk", 1.0f, true);
  base.addState("Sprint", 0.7f, true);
  base.addState("Jump", 0.5f);
  base.addState("FreeFall", 1.0f, true);
  base.addState("Swim", 1.2f, true);
  base.addState("Hit", 0.25f);
  base.addState("Die", 1.5f);
  base.addState("Ride", 1.0f, true);  // astride the motorbike until the dismount
  // A lethal hit sets GetHit and Die together: Hit goes first so that Die, taken next, is final.
  base.addAnyStateTransition("Hit").whenTrigger("GetHit");
  base.addAnyStateTransition("Die").whenTrigger("Die");
  base.addTransition("Hit", "Idle").afterExitTime(1.0f);
  base.addAnyStateTransition("Ride").whenTrigger("Ride");
  base.addTransition("Ride", "Idle").whenTrigger("GoOut");
  for (const char* ground : {"Idle", "Walk", "Sprint"}) {
    base.addTransition(ground, "Swim").whenBool("Swim", true);
    base.addTransition(ground, "Jump").whenTrigger("Jump");
    base.addTransition(ground, "Jump").whenTrigger("SuperJump");
    base.addTransition(ground, "FreeFall").whenBool("FreeFall", true);
  }
  base.addTransition("Idle", "Walk").whenGreater("Speed", 0.1f);
  base.addTransition("Walk", "Idle").whenLess("Speed", 0.1f);
  base.addTransition("Walk", "Sprint").whenGreater("Speed", 3.5f);
  base.addTransition("Sprint", "Walk").whenLess("Speed", 3.5f);
  base.addTransition("Jump", "FreeFall").afterExitTime(1.0f);
  base.addTransition("FreeFall", "Idle").whenBool("FreeFall", false);
  base.addTransition("Swim", "Idle").whenBool("Swim", false);
  base.addTransition("Swim", "Jump").whenTrigger("SuperJump");
  c->addLayer("Upper Body", 0.0f);
  c->addLayer("Gun", 0.0f);  // layer 2: arms raised while a gun is held
  shared = c;
  return shared;
}

eng::Object* BuildHero(eng::Scene& scene, const HeroSettings& s) {
  eng::Object* hero = scene.createObject("Hero");
  hero->setTag("Player");
  hero->setLayer(Layers::Player);
  hero->transform().setPosition(s.position);
  hero->transform().setEulerAngles({0.0f, s.yaw, 0.0f});

  auto* capsule = hero->addComponent<eng::CharacterController>(0.28f, 1.8f, glm::vec3(0.0f, 0.93f, 0.0f));
  capsule->slopeLimit = 45.0f;
  capsule->stepOffset = 0.3f;
  auto* animator = hero->addComponent<eng::Animator>();
  animator->setController(HeroAnimatorController());

  // The camera root is the hero's first child and carries the on-foot camera viewpoints (the
  // tutorial removes them from there).
  eng::Object* cameraRoot = scene.createObject("PlayerCameraRoot", hero);
  cameraRoot->transform().setLocalPosition({0.0f, 1.375f, 0.0f});
  // The first (on-foot) viewpoint sits a little lower than a vehicle's default, so the walking
  // hero's feet stay clear of the bottom of the screen.
  cameraRoot->addComponent<VehicleCameraSettings>()->heights[0] = 1.4f;
  eng::Object* body = scene.createObject("Body", hero);

  auto* tpc = hero->addComponent<ThirdPersonController>();
  tpc->GroundLayers = Layers::GroundMask;

  auto* h = hero->addComponent<HeroController>();
  h->Speed = s.speed;
  h->SprintSpeed = s.sprintSpeed;
  h->bodyVisual = body;
  h->playerCameraRoot = cameraRoot;
  // The faces of the profile wizard, by the index it stores, for the HUD's profile.
  for (int i = 0; i < kAvatarCount; ++i) h->ProfileImage.push_back(MenuPicture("avatar_" + std::to_string(i)));

  auto source = [&](const char* name, const char* clip, bool loop) {
    eng::Object* o = scene.createObject(name, hero);
    auto* a = o->addComponent<eng::AudioSource>();
    a->setClip(std::string_view(clip));
    a->setLoop(loop);
    a->setPlayOnAwake(false);
    return a;
  };
  h->audioSourceSwim = source("Audio_Swim", "swim", true);
  h->audioSourceRealize = source("Audio_Realize", "hurt_1", false);
  h->audioSourceLanding = source("Audio_Landing", "footstep_1", false);
  return hero;
}

eng::Object* BuildGameManager(eng::Scene& scene, ControllerType scheme) {
  eng::Object* o = scene.createObject("GameManager");
  auto* gm = o->addComponent<GameManager>();
  gm->controllerType = scheme;
  return o;
}

eng::Object* BuildAudioManager(eng::Scene& scene) {
  eng::Object* o = scene.createObject("AudioManager");
  auto* am = o->addComponent<AudioManager>();
  auto* effects = o->addComponent<eng::AudioSource>();
  effects->setPlayOnAwake(false);
  effects->setLabel("audioSource");
  eng::Object* swim = scene.createObject("audioSource_Swimming", o);
  auto* swimSource = swim->addComponent<eng::AudioSource>();
  swimSource->setClip(std::string_view("swim"));
  swimSource->setPlayOnAwake(false);
  am->audioSource = effects;
  am->audioSource_Swimming = swimSource;
  am->AssignDefaultClips();
  return o;
}

eng::Object* BuildMainCamera(eng::Scene& scene, const glm::vec3& position, float yaw) {
  eng::Object* o = scene.createObject("MainCamera");
  o->setTag("MainCamera");
  o->transform().setPosition(position);
  o->transform().setEulerAngles({10.0f, yaw, 0.0f});
  o->addComponent<eng::AudioListener>();
  auto* cam = o->addComponent<AdvancedTPSCamera>();
  // Streets, floors and walls block the view; so do parked vehicles (the ridden one never blocks
  // its own view). People and the hero's capsule do not.
  cam->collisionLayers = Layers::mask(Layers::Default) | Layers::mask(Layers::Ground) | Layers::mask(Layers::Vehicle);
  // The view target is left unset: the hero is built after the camera, so the camera takes the
  // hero's camera root (HeroController::playerCameraRoot) when the scene starts.
  return o;
}

}  // namespace Scenes
