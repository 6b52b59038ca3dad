/*
 * Assembles a standing enemy target from a capsule, an animator, the TrainingDummy script and a
 * humanoid body in the given shirt colour. It uses the hero's animator controller. A child object
 * carries a second, larger collider, so being near the dummy and touching its body can be told
 * apart.
 */
#include "scenes/TrainingDummy.h"

#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/TrainingDummy.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "scenes/HeroGuns.h"
#include "scenes/HeroRig.h"
#include "scenes/HumanoidBody.h"

namespace Scenes {

using namespace VeltramSystem;

eng::Object* BuildTrainingDummy(eng::Scene& scene, const std::string& name, const glm::vec3& position, float yaw,
                                int health, const glm::vec4& shirt) {
  eng::Object* o = scene.createObject(name);
  o->setTag("Enemy");
  o->setLayer(Layers::Character);
  o->transform().setPosition(position);
  o->transform().setEulerAngles({0.0f, yaw, 0.0f});
  // The centre at 0.9 is half the height of 1.8, so the capsule stands on the object's origin.
  o->addComponent<eng::CapsuleCollider>(0.3f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
  o->addComponent<eng::Animator>()->setController(HeroAnimatorController());
  auto* d = o->addComponent<TrainingDummy>();
  d->Health = health;
  d->BloodParticle = BloodTemplate();
  // Loot is optional: without a registered Loot_Cash template the dummy gets no GainScript at all.
  if (const eng::Template* loot = eng::Templates::find("Loot_Cash")) o->addComponent<GainScript>()->gainables = {*loot};
  // The volume the hero walks into to have the dummy in reach of his bat.
  eng::Object* reach = scene.createObject("Reach", o);
  reach->setTag("Enemy");
  // Shares the Enemy tag with the body but not its Character layer, and as a trigger the 2 m
  // sphere does not block movement.
  reach->setLayer(Layers::IgnoreRaycast);
  reach->addComponent<eng::SphereCollider>(2.0f, glm::vec3(0.0f, 0.9f, 0.0f))->setTrigger(true);
  AttachHumanoidBody(*o, shirt);
  return o;
}

}  // namespace Scenes
