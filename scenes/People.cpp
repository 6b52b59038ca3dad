/*
 * Assembles the city's people, and the points they use, from plain settings. Each person starts as
 * a tagged root object, then gets colliders, an animator, a voice and a behaviour, then loot if
 * its template is registered, and then the visible body. A held prop comes after the body, because
 * it hangs from the body's arm. Looks are worked out from a seed, so the same seed gives the same
 * clothes again. Melee enemies and civilians who can turn hostile share one setup function for the
 * fighting behaviour.
 */
#include "scenes/People.h"

#include <memory>

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/CivilianController.h"
#include "Game/VeltramSystem/Scripts/EnemyNPCAnimatorController.h"
#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "Game/VeltramSystem/Scripts/ShooterEnemyController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/HeroGuns.h"
#include "scenes/HumanoidBody.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// Path from a person's root to the right forearm. The builders attach the humanoid body before
// using it, since the path leads through that body.
const char* kHand = "Body/Rig/Hips/Spine/UpperArm_R/LowerArm_R";

eng::ClipPtr clip(const char* name) { return eng::ClipLibrary::global().get(name); }
// Names that give no clip are left out, so the result can be shorter than the list of names, or
// empty.
std::vector<eng::ClipPtr> clips(std::initializer_list<const char*> names) {
  std::vector<eng::ClipPtr> out;
  for (const char* n : names)
    if (auto c = clip(n)) out.push_back(c);
  return out;
}

// Hashes seed and salt into an index, so a seed repeats its choice for one salt and can choose
// differently for another. The arithmetic is unsigned, so overflow wraps in a defined way. With
// seed 0 and salt 1, h is 40503, h >> 13 is 4, the xor gives 40499, and a list of three yields
// index 2. The list must not be empty, as its size is the divisor.
glm::vec4 pick(const std::vector<glm::vec4>& list, int seed, int salt) {
  unsigned h = unsigned(seed) * 2654435761u + unsigned(salt) * 40503u;
  h ^= h >> 13;
  return list[h % list.size()];
}

// The three look functions all draw from this list with salt 3, so one seed means the same skin on
// an enemy, a shooter or a civilian.
const std::vector<glm::vec4> kSkins = {{0.87f, 0.68f, 0.55f, 1}, {0.70f, 0.50f, 0.36f, 1}, {0.48f, 0.33f, 0.23f, 1},
                                       {0.93f, 0.78f, 0.66f, 1}, {0.60f, 0.42f, 0.30f, 1}};
const std::vector<glm::vec4> kHair = {{0.18f, 0.12f, 0.08f, 1}, {0.08f, 0.07f, 0.07f, 1}, {0.55f, 0.38f, 0.18f, 1},
                                      {0.75f, 0.62f, 0.35f, 1}, {0.45f, 0.45f, 0.45f, 1}};

HumanoidLook enemyLook(int seed) {
  HumanoidLook l;
  l.shirt = pick({{0.10f, 0.10f, 0.11f, 1}, {0.55f, 0.06f, 0.07f, 1}, {0.14f, 0.13f, 0.15f, 1}}, seed, 1);
  l.trousers = pick({{0.08f, 0.08f, 0.09f, 1}, {0.35f, 0.05f, 0.06f, 1}}, seed, 2);
  l.skin = pick(kSkins, seed, 3);
  l.hair = {0.06f, 0.05f, 0.05f, 1};
  l.shoes = {0.05f, 0.05f, 0.05f, 1};
  return l;
}

HumanoidLook shooterLook(int seed) {
  HumanoidLook l;
  l.shirt = pick({{0.33f, 0.37f, 0.20f, 1}, {0.28f, 0.31f, 0.17f, 1}}, seed, 1);
  l.trousers = {0.20f, 0.19f, 0.15f, 1};
  l.skin = pick(kSkins, seed, 3);
  l.hair = {0.07f, 0.06f, 0.05f, 1};
  l.shoes = {0.12f, 0.09f, 0.06f, 1};
  return l;
}

// Salts 1 to 5 keep the parts apart: with one shared salt, lists of equal length, such as skin and
// hair, would always change together.
HumanoidLook civilianLook(int seed) {
  HumanoidLook l;
  l.shirt = pick({{0.20f, 0.45f, 0.80f, 1}, {0.92f, 0.90f, 0.85f, 1}, {0.95f, 0.75f, 0.20f, 1}, {0.35f, 0.65f, 0.35f, 1},
                  {0.85f, 0.45f, 0.60f, 1}, {0.40f, 0.75f, 0.80f, 1}, {0.90f, 0.50f, 0.25f, 1}, {0.60f, 0.50f, 0.80f, 1}},
                 seed, 1);
  l.trousers = pick({{0.20f, 0.28f, 0.48f, 1}, {0.70f, 0.62f, 0.48f, 1}, {0.42f, 0.42f, 0.45f, 1}, {0.30f, 0.22f, 0.16f, 1}},
                    seed, 2);
  l.skin = pick(kSkins, seed, 3);
  l.hair = pick(kHair, seed, 4);
  l.shoes = pick({{0.10f, 0.09f, 0.09f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.35f, 0.20f, 0.12f, 1}}, seed, 5);
  return l;
}

// One material serves both guns and bats; the glossiness is set only when the lookup by name finds
// none.
std::shared_ptr<eng::Material> propMaterial() {
  if (auto m = eng::Material::findShared("PeopleProps")) return m;
  auto m = eng::Material::shared("PeopleProps");
  m->setFloat("_Glossiness", 0.5f);
  return m;
}

// Something held in the right hand: built along the forearm's -y, which points ahead when the
// arm is raised.
void holdInHand(eng::Object& person, const char* name, bool bat) {
  eng::Object* hand = person.find(kHand);
  if (!hand) return;
  // Each mesh is built on first use and then shared by everyone who holds that prop; the reference
  // below picks which of the two to fill.
  static std::shared_ptr<eng::Mesh> gun, club;
  auto& mesh = bat ? club : gun;
  if (!mesh) {
    eng::MeshBuilder b;
    auto box = eng::Mesh::box(glm::vec3(1.0f));
    auto tube = eng::Mesh::cylinder(0.5f, 1.0f, 8);
    if (bat) {
      // Unit tubes stretched to size: the shaft, 0.62 long about y -0.58, ends at -0.89, and the
      // thicker end, 0.18 long about -0.95, begins at -0.86, so they overlap by 0.03 and show no
      // gap.
      b.add(*tube, {0, -0.58f, 0.02f}, {1, 0, 0, 0}, {0.05f, 0.62f, 0.05f}, {0.55f, 0.38f, 0.20f, 1});
      b.add(*tube, {0, -0.95f, 0.02f}, {1, 0, 0, 0}, {0.075f, 0.18f, 0.075f}, {0.55f, 0.38f, 0.20f, 1});
    } else {
      b.add(*box, {0, -0.30f, 0.03f}, {1, 0, 0, 0}, {0.04f, 0.07f, 0.09f}, {0.08f, 0.08f, 0.09f, 1});  // grip
      b.add(*box, {0, -0.36f, 0.0f}, {1, 0, 0, 0}, {0.045f, 0.22f, 0.05f}, {0.12f, 0.12f, 0.13f, 1}); // slide
    }
    mesh = b.build(bat ? "PeopleBat" : "PeopleGun");
  }
  eng::Object* prop = person.scene().createObject(name, hand);
  prop->setLayer(person.layer());
  prop->addComponent<eng::MeshRenderer>(mesh, propMaterial())->cullDistance = 150.0f;
}

eng::Object* person(eng::Scene& scene, const std::string& name, const char* tag, glm::vec3 at, float yaw) {
  eng::Object* o = scene.createObject(name);
  o->setTag(tag);
  o->setLayer(Layers::Character);
  o->transform().setPosition(at);
  o->transform().setEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

eng::AudioSource* voice(eng::Object& o) {
  auto* a = o.addComponent<eng::AudioSource>();
  a->setPlayOnAwake(false);
  a->setSpatialBlend(1.0f);
  a->setMinDistance(2.0f);
  a->setMaxDistance(45.0f);
  a->setLabel(o.name());
  return a;
}

// The volume the hero walks into to talk to someone or to have them in reach of his bat.
void reachVolume(eng::Object& o) { o.addComponent<eng::SphereCollider>(2.0f, glm::vec3(0, 0.9f, 0))->setTrigger(true); }

// Only speed and stopping distance differ between people. The radius of 0.35 is a little wider
// than the 0.3 of the body capsule.
eng::NavMeshAgent* agentFor(eng::Object& o, float speed, float stopping) {
  auto* a = o.addComponent<eng::NavMeshAgent>();
  a->speed = speed;
  a->stoppingDistance = stopping;
  a->radius = 0.35f;
  a->acceleration = 10.0f;
  a->angularSpeed = 120.0f;
  a->avoidance = eng::NavAvoidance::Low;
  return a;
}

// The template is looked up while the person is built, so Loot_Cash has to be registered earlier;
// otherwise the person gets no GainScript.
void loot(eng::Object& o) {
  if (const eng::Template* cash = eng::Templates::find("Loot_Cash")) o.addComponent<GainScript>()->gainables = {*cash};
}

// The melee behaviour with its scene links; on a civilian it waits switched off.
MeleeEnemyController* meleeBehaviour(eng::Object& o, eng::NavMeshAgent* agent, eng::Animator* anim,
                                     eng::Collider* body, eng::AudioSource* source, bool enabled) {
  // Health, speed, damage and range are not set here; callers set the ones they need on the
  // returned pointer.
  auto* m = o.addComponent<MeleeEnemyController>();
  m->setEnabled(enabled);
  m->Name = o.name();
  m->agent = agent;
  m->anim = anim;
  m->cold = body;
  m->AudioSource = source;
  m->status = Status::Idle;
  m->BloodParticle = BloodTemplate();
  m->Audio_Attacks = clips({"bat_hit"});
  m->Audio_Realize = clips({"voice_alert_1", "voice_alert_2"});
  m->Audio_Die = clips({"death_1", "death_2"});
  m->Audio_GetDamage = clips({"hurt_1", "hurt_2", "hurt_3"});
  return m;
}

}  // namespace

const std::vector<std::string>& CivilianLines() {
  static const std::vector<std::string> lines = {
      "Nice day for a walk, isn't it?",
      "Watch yourself near the harbour, the gangs hang around there.",
      "I'm late for work again.",
      "Have you seen the fountain in the park? Lovely.",
      "The car park's no place to be after dark.",
      "Sorry, I don't have any change.",
  };
  return lines;
}

// Wraps the shared bullet template: the base recipe runs first, then the mass and the blood effect
// are set on the finished object, each only if its component is there. The static keeps the
// returned reference valid for as long as the program runs.
const eng::Template& EnemyBulletTemplate() {
  static const eng::Template t = [](eng::Object& o) {
    BulletTemplate()(o);
    if (auto* body = o.getComponent<eng::RigidBody>()) body->setMass(1.0f);
    if (auto* script = o.getComponent<BulletScript>()) script->BloodParticle = BloodTemplate();  // on the hero
  };
  return t;
}

eng::Object* BuildMeleeEnemy(eng::Scene& scene, const MeleeEnemySettings& s) {
  eng::Object* o = person(scene, s.name, "Enemy", s.position, s.yaw);
  // A centre at 0.9, half the height of 1.8, puts the capsule's foot at the object's origin, so
  // the position in the settings is a point on the ground.
  auto* body = o->addComponent<eng::CapsuleCollider>(0.3f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
  reachVolume(*o);
  auto* agent = agentFor(*o, s.speed, s.stoppingDistance);
  auto* anim = o->addComponent<eng::Animator>(EnemyNPCAnimatorController(s.withBat));
  auto* m = meleeBehaviour(*o, agent, anim, body, voice(*o), true);
  m->Health = s.health;
  m->damagePower = s.damagePower;
  m->RealizeRange = s.realizeRange;
  m->speed = s.speed;
  // Patrolling follows from the data: an empty list of points gives an enemy that isn't a
  // patroller.
  m->isPatroller = !s.patrolPoints.empty();
  for (eng::Object* p : s.patrolPoints) m->Patrolling_Points.emplace_back(p);
  loot(*o);
  AttachHumanoidBody(*o, enemyLook(s.lookSeed));
  if (s.withBat) holdInHand(*o, "Bat", true);
  return o;
}

eng::Object* BuildShooter(eng::Scene& scene, const ShooterSettings& s) {
  eng::Object* o = person(scene, s.name, "Enemy", s.position, s.yaw);
  auto* body = o->addComponent<eng::CapsuleCollider>(0.3f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
  reachVolume(*o);
  auto* anim = o->addComponent<eng::Animator>(ShooterAnimatorController());
  // Hangs from the root, not the hand, so arm animation doesn't move it. At 0.75 ahead it lies
  // outside the shooter's own capsule, whose radius is 0.3.
  eng::Object* muzzle = scene.createObject("bulletStartPoint", o);
  muzzle->transform().setLocalPosition({0.12f, 1.42f, 0.75f});
  auto* sh = o->addComponent<ShooterEnemyController>();
  sh->Name = s.name;
  sh->Health = s.health;
  sh->damagePower = s.damagePower;
  sh->Range = s.range;
  sh->anim = anim;
  sh->status = Status::Idle;
  sh->Charactercollider = body;
  sh->AudioSource = voice(*o);
  sh->bulletStartPoint = muzzle;
  sh->bulletPrefab = EnemyBulletTemplate();
  sh->BloodParticle = BloodTemplate();
  sh->Audio_Attacks = clips({"gunshot_pistol"});
  sh->Audio_Realize = clips({"voice_alert_1", "voice_alert_2"});
  sh->Audio_Die = clips({"death_1", "death_2"});
  sh->Audio_GetDamage = clips({"hurt_1", "hurt_2", "hurt_3"});
  loot(*o);
  AttachHumanoidBody(*o, shooterLook(s.lookSeed));
  holdInHand(*o, "Gun", false);
  return o;
}

eng::Object* BuildCivilian(eng::Scene& scene, const CivilianSettings& s) {
  eng::Object* o = person(scene, s.name, "Character", s.position, s.yaw);
  auto* body = o->addComponent<eng::CapsuleCollider>(0.3f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
  if (s.talks) reachVolume(*o);
  eng::NavMeshAgent* agent = s.walks ? agentFor(*o, 1.15f, 1.0f) : nullptr;
  auto* anim = o->addComponent<eng::Animator>(CivilianAnimatorController());
  eng::AudioSource* source = voice(*o);
  if (!s.voiceClip.empty()) source->setClip(clip(s.voiceClip.c_str()));
  // The civilian comes first: weapons hurt the first Human they find on the object, which must
  // not be the melee behaviour waiting switched off behind it.
  auto* c = o->addComponent<CivilianController>();
  c->Name = s.name;
  c->Health = s.health;
  c->Conversations = s.conversations.empty() ? CivilianLines() : s.conversations;
  c->audioSource = source;
  c->audioclipPain = clips({"hurt_1", "hurt_2", "hurt_3"});
  c->audioclipDie = clips({"death_1", "death_2"});
  c->BloodParticle = BloodTemplate();
  c->EnemyNPCAnimatorController = EnemyNPCAnimatorController(false);
  if (s.canTurnHostile) {
    // Works on the civilian's own animator, capsule and voice rather than on second copies, and
    // starts disabled. Speed and damage keep the component's defaults.
    MeleeEnemyController* m = meleeBehaviour(*o, agent, anim, body, source, false);
    m->Health = 60;
    m->RealizeRange = 25.0f;
  }
  loot(*o);
  AttachHumanoidBody(*o, civilianLook(s.lookSeed));
  return o;
}

eng::Object* BuildCityPoints(eng::Scene& scene, const std::string& name, const std::vector<glm::vec3>& spawns,
                             const std::vector<glm::vec3>& targets, const std::string& spawnPrefix,
                             const std::string& targetPrefix) {
  eng::Object* o = scene.createObject(name);
  auto* m = o->addComponent<CityPointsManager>();
  for (size_t i = 0; i < spawns.size(); ++i) {
    // Names count from 1 while the lists count from 0: spawns[0] becomes the prefix followed by 1.
    // The points are children of the manager's object, listed in the order given.
    eng::Object* p = scene.createObject(spawnPrefix + std::to_string(i + 1), o);
    p->transform().setPosition(spawns[i]);
    m->SpawnPoints.emplace_back(p);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    eng::Object* p = scene.createObject(targetPrefix + std::to_string(i + 1), o);
    p->transform().setPosition(targets[i]);
    m->TargetPoints.emplace_back(p);
  }
  return o;
}

}  // namespace Scenes
