/*
 * Builds the missile and three sizes of explosion as templates, functions that dress an empty
 * object with components. Each template is a function-local static, made on first request and
 * returned by the same reference afterwards. The three explosions share one recipe and differ in
 * name, scale and blast damage. The missile joins a shared mesh, physics, MissileScript and a
 * trail, and names the missile explosion as its prefab.
 */
#include "scenes/Explosion.h"

#include <string>

#include "Game/VeltramSystem/Scripts/DestroyYourSelf.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/MissileScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// The material is shared by name. Looking it up first means the gloss is set only when it is
// created here, so one made earlier under this name keeps its own settings.
std::shared_ptr<eng::Material> propsMaterial() {
  if (auto m = eng::Material::findShared("ItemProps")) return m;
  auto m = eng::Material::shared("ItemProps");
  m->setFloat("_Glossiness", 0.45f);
  return m;
}

// Built once and shared by all missiles. The model points along +Z: the upright cylinder is turned
// 90 degrees about X, so its 1.4 length runs from z = -0.7 to 0.7, and the stretched nose ball
// ends at 0.7 + 0.5 × 0.3 = 0.85. The two thin crossed boxes at the tail form four fins.
std::shared_ptr<eng::Mesh> missileMesh() {
  static std::shared_ptr<eng::Mesh> mesh = [] {
    static auto tube = eng::Mesh::cylinder(0.5f, 1.0f, 10);
    static auto box = eng::Mesh::box(glm::vec3(1.0f));
    static auto ball = eng::Mesh::sphere(0.5f, 10, 6);
    const glm::quat alongZ = eng::angleAxis(90.0f, {1, 0, 0});
    eng::MeshBuilder b;
    b.add(*tube, {0, 0, 0}, alongZ, {0.16f, 1.4f, 0.16f}, {0.85f, 0.86f, 0.84f, 1});
    b.add(*ball, {0, 0, 0.7f}, {1, 0, 0, 0}, {0.16f, 0.16f, 0.3f}, {0.75f, 0.16f, 0.12f, 1});
    b.add(*box, {0, 0, -0.6f}, {1, 0, 0, 0}, {0.5f, 0.03f, 0.2f}, {0.3f, 0.32f, 0.34f, 1});
    b.add(*box, {0, 0, -0.6f}, {1, 0, 0, 0}, {0.03f, 0.5f, 0.2f}, {0.3f, 0.32f, 0.34f, 1});
    return b.build("Missile");
  }();
  return mesh;
}

// Each system gets its own child object, so one parent can carry several. World space leaves
// emitted particles where they are when the parent moves on.
eng::ParticleSystem* particles(eng::Object& parent, const char* name) {
  eng::Object* o = parent.scene().createObject(name, &parent);
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  return p;
}

// Smoke and flame hang under one Trail object just behind the tail, so the script can handle both
// through a single pointer.
void missileTrail(eng::Object& missile, MissileScript& script) {
  eng::Object* trail = missile.scene().createObject("Trail", &missile);
  trail->transform().setLocalPosition({0, 0, -0.8f});
  auto* smoke = particles(*trail, "Smoke");
  smoke->rateOverTime = 0.0f;
  // Emission by distance keeps the smoke evenly spaced at any speed. At 90 m/s it makes 225 puffs
  // a second, and with lifetimes up to 2 s at most about 450 are alive, under the limit of 600.
  smoke->rateOverDistance = 2.5f;
  smoke->maxParticles = 600;
  smoke->startLifetime = {1.2f, 2.0f};
  smoke->startSpeed = {0.1f, 0.5f};
  smoke->startSize = {0.35f, 0.6f};
  smoke->endSize = 4.0f;
  smoke->startColor = {{0.82f, 0.82f, 0.80f, 0.7f}, {0.62f, 0.62f, 0.60f, 0.6f}};
  smoke->endColor = {1, 1, 1, 0};
  smoke->shape = eng::ParticleSystem::Shape::Sphere;
  smoke->radius = 0.08f;
  auto* flame = particles(*trail, "Flame");
  // The flame is emitted by time, so unlike the smoke it burns even when the missile isn't moving.
  flame->rateOverTime = 60.0f;
  flame->startLifetime = {0.05f, 0.1f};
  flame->startSpeed = {0.5f, 1.0f};
  flame->startSize = {0.25f, 0.4f};
  flame->startColor = {{1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f}};
  flame->endSize = 0.3f;
  flame->shape = eng::ParticleSystem::Shape::Point;
  script.particleFollowing = trail;
}

// One fireball: a burst of flame, rolling smoke, debris flung out and falling, and a flash.
void explosion(eng::Object& o, const char* name, float scale, int blastDamage) {
  // The scale enlarges radii, speeds, particle sizes and counts together: at 2.0 the fire burst
  // has 80 particles and the debris 60, against 40 and 30 at 1.0. Debris size and lifetimes don't
  // scale.
  o.setName(name);
  auto* fire = particles(o, "Fire");
  fire->looping = false;
  fire->duration = 0.3f;
  fire->rateOverTime = 0.0f;
  fire->bursts = {{0.0f, int(40 * scale), 1, 0.01f}};
  fire->shape = eng::ParticleSystem::Shape::Sphere;
  fire->radius = 0.6f * scale;
  fire->startLifetime = {0.4f, 0.9f};
  fire->startSpeed = {2.0f * scale, 6.0f * scale};
  fire->startSize = {1.2f * scale, 2.4f * scale};
  fire->endSize = 2.0f;
  fire->drag = 3.0f;
  fire->startColor = {{1.0f, 0.86f, 0.42f, 1.0f}, {1.0f, 0.42f, 0.08f, 1.0f}};
  fire->endColor = {0.6f, 0.15f, 0.05f, 0.0f};
  auto* smoke = particles(o, "Smoke");
  smoke->looping = false;
  smoke->duration = 1.2f;
  smoke->rateOverTime = 30.0f * scale;
  smoke->shape = eng::ParticleSystem::Shape::Hemisphere;
  smoke->radius = 1.0f * scale;
  smoke->startLifetime = {2.0f, 3.5f};
  // Only the upper speed scales, so a scale below 0.4 would put it under the fixed minimum of 1.
  smoke->startSpeed = {1.0f, 2.5f * scale};
  smoke->startSize = {1.5f * scale, 3.0f * scale};
  smoke->endSize = 2.5f;
  smoke->drag = 0.8f;
  // A steady upward push makes the smoke rise after its first speed is spent through drag.
  smoke->force = {0.0f, 1.2f, 0.0f};
  smoke->startColor = {{0.22f, 0.21f, 0.20f, 0.85f}, {0.38f, 0.36f, 0.34f, 0.75f}};
  smoke->endColor = {1, 1, 1, 0};
  auto* debris = particles(o, "Debris");
  debris->looping = false;
  debris->duration = 0.2f;
  debris->rateOverTime = 0.0f;
  debris->bursts = {{0.0f, int(30 * scale), 1, 0.01f}};
  debris->shape = eng::ParticleSystem::Shape::Hemisphere;
  debris->radius = 0.3f;
  debris->startLifetime = {1.0f, 2.0f};
  debris->startSpeed = {6.0f * scale, 14.0f * scale};
  debris->startSize = {0.08f, 0.2f};
  // Gravity acts on the debris only; fire and smoke leave it at its default.
  debris->gravityModifier = 1.0f;
  debris->renderMode = eng::ParticleSystem::RenderMode::Stretched;
  debris->lengthScale = 1.0f;
  debris->velocityScale = 0.04f;
  debris->startColor = {{1.0f, 0.7f, 0.3f, 1.0f}, {0.25f, 0.22f, 0.2f, 1.0f}};
  eng::Object* flashObject = o.scene().createObject("Flash", &o);
  flashObject->transform().setLocalPosition({0, 1.5f, 0});
  auto* light = flashObject->addComponent<eng::Light>(eng::Light::Type::Point);
  light->color = {1.0f, 0.62f, 0.25f, 1.0f};
  light->intensity = 4.0f;
  light->range = 18.0f * scale;
  auto* sound = o.addComponent<eng::AudioSource>();
  sound->setClip("explosion");
  // The sound doesn't start by itself; the source goes to ExplosionScript below, together with the
  // flash light.
  sound->setPlayOnAwake(false);
  sound->setSpatialBlend(1.0f);
  sound->setMinDistance(15.0f);
  sound->setMaxDistance(400.0f);
  auto* script = o.addComponent<ExplosionScript>();
  script->audioSource = sound;
  script->flash = light;
  script->blastDamage = blastDamage;
  // Must outlast the slowest effect: smoke is emitted for 1.2 s and lives up to 3.5 s, so the last
  // puff is gone by 4.7 s. A shorter time would cut the smoke off with its object.
  o.addComponent<DestroyYourSelf>()->DestroyTime = 5.0f;
}

}  // namespace

const eng::Template& MissileExplosionTemplate() {
  // Zero blast damage keeps this an effect only, so a hit isn't counted twice on top of the
  // missile's own damage.
  static const eng::Template t = [](eng::Object& o) { explosion(o, "MissileExplosion", 1.0f, 0); };
  return t;
}

const eng::Template& CarExplosionTemplate() {
  static const eng::Template t = [](eng::Object& o) { explosion(o, "CarExplosion", 1.4f, 0); };
  return t;
}

const eng::Template& AircraftExplosionTemplate() {
  // The only one of the three with blast damage of its own.
  static const eng::Template t = [](eng::Object& o) { explosion(o, "AircraftExplosion", 2.0f, 25); };
  return t;
}

const eng::Template& MissileTemplate() {
  static const eng::Template t = [](eng::Object& o) {
    o.setName("Missile");
    auto* r = o.addComponent<eng::MeshRenderer>(missileMesh(), propsMaterial());
    r->cullDistance = 300.0f;
    auto* collider = o.addComponent<eng::SphereCollider>(0.2f);
    collider->setEnabled(false);  // armed 0.1 s after launch, clear of the aircraft
    auto* body = o.addComponent<eng::RigidBody>();
    body->setMass(1.0f);
    // Needed because the missile is fast and its collider small: at 90 m/s a 0.02 s step, for
    // example, moves it 1.8 m, far more than the collider's 0.4 m diameter, so discrete checks
    // could pass through a thin wall.
    body->setCollisionDetection(eng::CollisionDetection::Continuous);
    auto* m = o.addComponent<MissileScript>();
    m->explosionPrefab = MissileExplosionTemplate();
    m->damagePower = 25;
    // The script gets the disabled collider because nothing else here turns it on.
    m->newCollider = collider;
    m->newRigidbody = body;
    missileTrail(o, *m);
  };
  return t;
}

}  // namespace Scenes
