/*
 * Assembles the helicopter and the airplane from scaled boxes, tubes and balls, then wires rigid
 * body, rotors, sounds, exhaust and missile launcher into the flight controller of each. The mesh
 * builders work in the aircraft's local space, with the nose towards +Z, and the colliders, exit
 * points and launch points repeat those measurements, so a change to a body has to be carried over
 * to them. The placing functions at the end look up named spots, so the geometry that sets those
 * markers has to exist first.
 */
#include "scenes/Aircraft.h"

#include <memory>

#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/CityLayout.h"
#include "scenes/Explosion.h"
#include "scenes/StaticGeometry.h"
#include "scenes/Vehicles.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// The glm constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn{1, 0, 0, 0};
const glm::vec4 kGlass{0.18f, 0.26f, 0.34f, 1};
const glm::vec4 kDark{0.12f, 0.13f, 0.14f, 1};
const glm::vec4 kMetal{0.45f, 0.47f, 0.5f, 1};

// Looks the material up before creating it, so the gloss is set once and later aircraft share the
// same instance.
std::shared_ptr<eng::Material> vehicleMaterial() {
  if (auto m = eng::Material::findShared("Vehicles")) return m;
  auto m = eng::Material::shared("Vehicles");
  m->setFloat("_Glossiness", 0.55f);
  return m;
}

// Built on first use and kept. Its sides are 1 m, so the scale given to the mesh builder is the
// size of the part in metres.
const eng::Mesh& cube() {
  static auto m = eng::Mesh::box(glm::vec3(1.0f));
  return *m;
}
const eng::Mesh& tube() {
  static auto m = eng::Mesh::cylinder(0.5f, 1.0f, 14);
  return *m;
}
const eng::Mesh& ball() {
  static auto m = eng::Mesh::sphere(0.5f, 14, 10);
  return *m;
}
const glm::quat kAlongZ = eng::angleAxis(90.0f, {1, 0, 0});
const glm::quat kAlongX = eng::angleAxis(90.0f, {0, 0, 1});

// The position is local to the parent. With a null mesh the object gets no renderer, which is how
// marker() makes its bare points.
eng::Object* part(eng::Object& parent, const char* name, const glm::vec3& at, std::shared_ptr<eng::Mesh> mesh) {
  eng::Object* o = parent.scene().createObject(name, &parent);
  o->transform().setLocalPosition(at);
  if (mesh) o->addComponent<eng::MeshRenderer>(std::move(mesh), vehicleMaterial());
  return o;
}

eng::Object* marker(eng::Object& parent, const char* name, const glm::vec3& at) { return part(parent, name, at, nullptr); }

// The emitter points along dir and stays silent until something plays it. At 25 particles a second
// living 1.1 s at most, about 28 are alive at once.
eng::ParticleSystem* exhaust(eng::Object& parent, const char* name, const glm::vec3& at, const glm::vec3& dir) {
  eng::Object* o = marker(parent, name, at);
  o->transform().setLocalRotation(eng::lookRotation(dir));
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->rateOverTime = 25.0f;
  p->startLifetime = {0.6f, 1.1f};
  p->startSpeed = {1.5f, 3.0f};
  p->startSize = {0.25f, 0.45f};
  p->endSize = 3.0f;
  p->angle = 8.0f;
  p->radius = 0.1f;
  p->startColor = {{0.35f, 0.35f, 0.36f, 0.45f}, {0.5f, 0.5f, 0.5f, 0.35f}};
  p->endColor = {1, 1, 1, 0};
  // Released puffs stay where they are in the world and form a trail, instead of being carried
  // along with the aircraft.
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  return p;
}

// Leaves the source stopped, for the controller that receives it to start. It loops, so a sound
// meant to play once has to turn that off afterwards.
eng::AudioSource* engineSource(eng::Object& o, const char* clip) {
  auto* s = o.addComponent<eng::AudioSource>();
  s->setClip(clip);
  s->setLoop(true);
  s->setPlayOnAwake(false);
  s->setSpatialBlend(1.0f);
  s->setMinDistance(12.0f);
  s->setMaxDistance(500.0f);
  return s;
}

// A template because it fills fields by name: a launcher type works here if it has these missile
// fields and can be enabled and disabled.
template <class Launcher>
Launcher* launcher(eng::Object& o, const glm::vec3& left, const glm::vec3& right) {
  auto* gun = o.addComponent<Launcher>();
  gun->Bullet_Missile = MissileTemplate();
  gun->Missile_Firing_Interval = 0.5f;
  gun->AudioClip_Missile_Fire = eng::ClipLibrary::global().get("missile");
  // The launch points are children of the aircraft, so they turn and bank with it.
  gun->FiringPoints_Missiles = {marker(o, "FP_0", left), marker(o, "FP_1", right)};
  gun->setEnabled(false);  // switched on while flown
  return gun;
}

// --- Helicopter

std::shared_ptr<eng::Mesh> heliBodyMesh(const glm::vec4& paint) {
  // The origin lies at ground level: skid tubes 0.12 m thick centred at height 0.08 reach down to
  // 0.02.
  eng::MeshBuilder b;
  b.add(ball(), {0, 1.75f, 0.3f}, kNoTurn, {2.3f, 2.0f, 4.4f}, paint);           // cabin
  b.add(ball(), {0, 1.95f, 1.55f}, kNoTurn, {1.7f, 1.35f, 1.9f}, kGlass);        // canopy
  b.add(tube(), {0, 2.0f, -3.2f}, kAlongZ, {0.45f, 4.6f, 0.45f}, paint);          // tail boom
  b.add(cube(), {0, 2.7f, -5.3f}, kNoTurn, {0.12f, 1.5f, 0.9f}, paint);           // fin
  b.add(cube(), {0, 2.05f, -4.6f}, kNoTurn, {1.8f, 0.08f, 0.5f}, paint);          // stabiliser
  b.add(tube(), {0, 2.85f, 0.2f}, kNoTurn, {0.35f, 0.5f, 0.35f}, kDark);          // mast
  for (float x : {-1.0f, 1.0f}) {
    b.add(tube(), {x, 0.08f, 0.3f}, kAlongZ, {0.12f, 4.0f, 0.12f}, kDark);        // skids
    for (float z : {-0.6f, 1.2f}) b.add(cube(), {x * 0.85f, 0.45f, z}, kNoTurn, {0.08f, 0.75f, 0.08f}, kDark);
  }
  for (float x : {-1.22f, 1.22f}) b.add(cube(), {x, 1.2f, -0.9f}, kNoTurn, {0.25f, 0.5f, 0.6f}, kMetal);  // pods
  return b.build("Helicopter");
}

// Two crossed bars make four blades lying flat in the XZ plane, so the rotor's natural axis is Y.
// The mesh name carries the length in tenths: 10.5 gives "Rotor_105".
std::shared_ptr<eng::Mesh> rotorMesh(float length, float chord) {
  eng::MeshBuilder b;
  b.add(cube(), {0, 0, 0}, kNoTurn, {length, 0.05f, chord}, kDark);
  b.add(cube(), {0, 0, 0}, kNoTurn, {chord, 0.05f, length}, kDark);
  b.add(tube(), {0, 0, 0}, kNoTurn, {0.3f, 0.15f, 0.3f}, kMetal);
  return b.build("Rotor_" + std::to_string(int(length * 10)));
}

// --- Airplane

std::shared_ptr<eng::Mesh> planeBodyMesh(const glm::vec4& paint) {
  // Negative: the wheels touch the ground 2.1 m below the origin.
  const float d = -kAirplaneRideHeight;  // wheel bottoms
  eng::MeshBuilder b;
  b.add(tube(), {0, 0, 0}, kAlongZ, {1.5f, 9.0f, 1.6f}, paint);                 // fuselage
  b.add(ball(), {0, 0, 4.5f}, kNoTurn, {1.5f, 1.6f, 1.8f}, paint);              // nose
  b.add(ball(), {0, 0.55f, 2.2f}, kNoTurn, {1.0f, 0.8f, 2.4f}, kGlass);         // canopy
  b.add(ball(), {0, 0.1f, -4.4f}, kNoTurn, {1.0f, 1.1f, 1.6f}, paint);          // tail cone
  b.add(cube(), {0, -0.25f, 0.4f}, kNoTurn, {11.5f, 0.18f, 2.2f}, paint);       // wings
  b.add(cube(), {0, 0.2f, -4.6f}, kNoTurn, {4.2f, 0.12f, 1.1f}, paint);         // tailplane
  b.add(cube(), {0, 1.1f, -4.7f}, kNoTurn, {0.14f, 1.9f, 1.3f}, paint);         // fin
  for (glm::vec3 w : {glm::vec3(-1.4f, 0, 0.2f), glm::vec3(1.4f, 0, 0.2f), glm::vec3(0, 0, 3.4f)}) {
    // With d at -2.1 the strut is centred at -0.9 and 1.6 m long, from -0.1 inside the fuselage
    // down to -1.7, just above the wheel's centre at -1.8.
    b.add(cube(), {w.x, (d + 0.3f) * 0.5f, w.z}, kNoTurn, {0.12f, -d - 0.5f, 0.12f}, kDark);  // struts
    // The wheel is 0.6 m across and centred 0.3 m above d, so its lowest point is exactly d.
    b.add(tube(), {w.x, d + 0.3f, w.z}, kAlongX, {0.6f, 0.22f, 0.6f}, kDark);               // wheels
  }
  for (float x : {-3.2f, 3.2f}) b.add(tube(), {x, -0.55f, 0.6f}, kAlongZ, {0.35f, 1.6f, 0.35f}, kMetal);  // pylons
  return b.build("Airplane");
}

// The offset shifts the box off its own origin, which then acts as the hinge: 0.5 m deep with an
// offset of -0.25 puts the front edge at the pivot and the rest behind it.
std::shared_ptr<eng::Mesh> surfaceMesh(const glm::vec3& size, const glm::vec3& offset, const glm::vec4& paint) {
  eng::MeshBuilder b;
  b.add(cube(), offset, kNoTurn, size, paint);
  return b.build("Surface");
}

}  // namespace

eng::Object* BuildHelicopter(eng::Scene& scene, const std::string& name, const glm::vec3& at, float yaw,
                             const AircraftOptions& options) {
  eng::Object* o = scene.createObject(name);
  o->setTag("Helicopter");
  o->setLayer(Layers::Vehicle);
  o->transform().setPosition(at);
  o->transform().setRotation(eng::angleAxis(yaw, {0, 1, 0}));
  o->addComponent<eng::MeshRenderer>(heliBodyMesh({0.16f, 0.33f, 0.52f, 1}), vehicleMaterial());
  o->addComponent<eng::BoxCollider>(glm::vec3(2.2f, 1.9f, 4.2f), glm::vec3(0, 1.75f, 0.3f));  // cabin
  o->addComponent<eng::BoxCollider>(glm::vec3(0.9f, 0.9f, 4.8f), glm::vec3(0, 2.1f, -3.3f));  // tail
  o->addComponent<eng::BoxCollider>(glm::vec3(2.2f, 0.2f, 4.0f), glm::vec3(0, 0.1f, 0.3f));   // skids
  // Reaches 1.9 m past the cabin collider on each side. As a trigger it detects whoever stands
  // near without blocking them.
  auto* reach = o->addComponent<eng::BoxCollider>(glm::vec3(6.0f, 3.5f, 10.0f), glm::vec3(0, 1.6f, -0.8f));
  reach->setTrigger(true);
  auto* body = o->addComponent<eng::RigidBody>();
  body->setMass(1000.0f);
  body->setAngularDrag(1.5f);  // a turn settles instead of spinning up
  body->setInterpolation(eng::Interpolation::Interpolate);

  eng::Object* mainRotor = part(*o, "MainRotor", {0, 3.15f, 0.2f}, rotorMesh(10.5f, 0.35f));
  auto* main = mainRotor->addComponent<HeliRotorController>();
  main->RotateAxis = HeliRotorController::Axis::Y;
  eng::Object* tailRotor = part(*o, "TailRotor", {0.2f, 2.7f, -5.55f}, rotorMesh(1.7f, 0.16f));
  // The rotor mesh lies flat, so a quarter turn about Z stands it upright, facing sideways.
  tailRotor->transform().setLocalRotation(eng::angleAxis(90.0f, {0, 0, 1}));
  auto* tail = tailRotor->addComponent<HeliRotorController>();
  tail->RotateAxis = HeliRotorController::Axis::X;
  tail->InverceRotate = true;

  auto* heli = o->addComponent<HelicopterController>();
  heli->canFire = options.canFire;
  // Takes the rigid body, not a mesh or an object, in spite of the name.
  heli->HelicopterModel = body;
  heli->MainRotorController = main;
  heli->SubRotorController = tail;
  // The main rotor's component fills this field as well as MainRotorController, so disabling it
  // below affects both.
  heli->rotorEngine = main;
  main->setEnabled(false);  // spun while flown
  heli->audioSource = engineSource(*o, "engine_heli");
  heli->Particle_Motor_Left = exhaust(*o, "Exhaust_Left", {-1.25f, 1.2f, -1.3f}, {0, 0, -1});
  heli->Particle_Motor_Right = exhaust(*o, "Exhaust_Right", {1.25f, 1.2f, -1.3f}, {0, 0, -1});
  heli->helicopterGunController = launcher<HelicopterGunController>(*o, {-1.25f, 1.0f, 0.2f}, {1.25f, 1.0f, 0.2f});
  heli->HelicopterExplosionParticle = AircraftExplosionTemplate();
  // 3.2 m to the side, 0.2 m outside the trigger volume, whose half width is 3 m.
  heli->playerGetOutPoint = marker(*o, "playerGetOutPoint", {-3.2f, 0.1f, 0.5f});
  auto* view = o->addComponent<VehicleCameraSettings>();
  view->distances = {16.0f, 10.0f, 26.0f};
  view->heights = {3.5f, 2.5f, 7.0f};
  return o;
}

eng::Object* BuildAirplane(eng::Scene& scene, const std::string& name, const glm::vec3& ground, float yaw,
                           const AircraftOptions& options) {
  const glm::vec4 paint{0.86f, 0.86f, 0.84f, 1};
  const float d = -kAirplaneRideHeight;
  eng::Object* o = scene.createObject(name);
  o->setTag("Airplane");
  o->setLayer(Layers::Vehicle);
  // The caller gives the ground point and the origin goes one ride height above it: ground at 0.03
  // puts the origin at 2.13 and the wheels back at 0.03.
  o->transform().setPosition(ground + glm::vec3(0, kAirplaneRideHeight, 0));
  o->transform().setRotation(eng::angleAxis(yaw, {0, 1, 0}));
  o->addComponent<eng::MeshRenderer>(planeBodyMesh(paint), vehicleMaterial());
  o->addComponent<eng::BoxCollider>(glm::vec3(1.5f, 1.6f, 10.5f), glm::vec3(0, 0, 0));      // fuselage
  o->addComponent<eng::BoxCollider>(glm::vec3(11.5f, 0.2f, 2.2f), glm::vec3(0, -0.25f, 0.4f));  // wings
  // One flat box stands in for all three wheels. It is 0.25 m thick with its underside at d, and
  // runs from z -0.2 to 3.8, under the main wheels at 0.2 and the nose wheel at 3.4.
  o->addComponent<eng::BoxCollider>(glm::vec3(3.2f, 0.25f, 4.0f), glm::vec3(0, d + 0.125f, 1.8f));  // wheels
  auto* reach = o->addComponent<eng::BoxCollider>(glm::vec3(14.0f, 4.5f, 13.0f), glm::vec3(0, -0.3f, 0));
  reach->setTrigger(true);
  auto* body = o->addComponent<eng::RigidBody>();
  body->setMass(1500.0f);
  body->setAngularDrag(3.0f);
  body->setInterpolation(eng::Interpolation::Interpolate);

  auto* plane = o->addComponent<AirplaneController>();
  plane->canFire = options.canFire;
  // Used by the airplane alone; BuildHelicopter reads only canFire from the options.
  plane->minYPos = options.minYPos;
  plane->Rigidbody = body;
  auto& clips = eng::ClipLibrary::global();
  plane->EngineSound_Jet_clip = clips.get("engine_plane");
  plane->EngineStart_Jet_clip = clips.get("engine_jet_start");
  plane->EngineSound_source = engineSource(*o, "engine_plane");
  plane->EngineStarter_source = engineSource(*o, "engine_jet_start");
  // engineSource() makes every source loop, but the starter sound is to run once.
  plane->EngineStarter_source->setLoop(false);
  plane->CurrentSmokeParticle = {exhaust(*o, "Smoke_Left", {-0.4f, 0.0f, -5.3f}, {0, 0, -1}),
                                 exhaust(*o, "Smoke_Right", {0.4f, 0.0f, -5.3f}, {0, 0, -1})};
  plane->airplaneGunController = launcher<AirplaneGunController>(*o, {-3.2f, -0.9f, 1.6f}, {3.2f, -0.9f, 1.6f});
  plane->BodyExplosionParticle = AircraftExplosionTemplate();
  // Behind the wing and clear of the tailplane, so a rider stepping out in flight is not swept.
  plane->playerGetOutPoint = marker(*o, "playerGetOutPoint", {-3.0f, d + 0.1f, -3.0f});
  // The nose ends at z 5.4, so the propeller turns 5 cm in front of it.
  eng::Object* prop = part(*o, "Propeller", {0, 0, 5.45f}, rotorMesh(2.4f, 0.18f));
  // Stands the flat rotor across the flight direction. Its own Y axis then points along the
  // fuselage, which is why it spins about Y.
  prop->transform().setLocalRotation(eng::angleAxis(90.0f, {1, 0, 0}));
  auto* spin = prop->addComponent<HeliRotorController>();
  spin->RotateAxis = HeliRotorController::Axis::Y;
  plane->propeller = spin;
  const glm::vec4 edge{0.7f, 0.18f, 0.15f, 1};
  // Each control surface is placed with its hinge on the rear edge of the part that carries it:
  // the wing is centred at z 0.4 and 2.2 m deep, so it ends at -0.7. If a wing, tailplane or fin
  // moves, its surfaces have to move too.
  plane->aileronLeft = part(*o, "Aileron_Left", {-4.3f, -0.25f, -0.7f}, surfaceMesh({2.4f, 0.1f, 0.5f}, {0, 0, -0.25f}, edge));
  plane->aileronRight = part(*o, "Aileron_Right", {4.3f, -0.25f, -0.7f}, surfaceMesh({2.4f, 0.1f, 0.5f}, {0, 0, -0.25f}, edge));
  plane->elevator = part(*o, "Elevator", {0, 0.2f, -5.15f}, surfaceMesh({4.0f, 0.08f, 0.45f}, {0, 0, -0.22f}, edge));
  plane->rudder = part(*o, "Rudder", {0, 1.2f, -5.35f}, surfaceMesh({0.1f, 1.6f, 0.5f}, {0, 0, -0.25f}, edge));
  plane->setEnabled(false);  // switched on while boarded
  auto* view = o->addComponent<VehicleCameraSettings>();
  view->distances = {20.0f, 13.0f, 32.0f};
  view->heights = {4.0f, 2.5f, 8.0f};
  return o;
}

// Runs after the city geometry is built, because the helicopter stands on the "Spot_Helicopter"
// marker that the car park sets.
void AddCityAircraft(eng::Scene& scene, const CityLayout& layout) {
  const Airfield& a = layout.airfield;
  StaticGeometry& geo = StaticGeometry::of(scene);
  glm::vec2 c = a.runway.center(), size = a.runway.size();
  // The strip's top is at 0.02, just above the ground at 0, and the markings lie at 0.03, so none
  // of the layers share a depth.
  eng::Object* strip = geo.box({.name = "Runway", .center = {c.x, -0.05f, c.y}, .size = {size.x, 0.14f, size.y},
                                .material = CityMaterial::Ground, .color = {0.3f, 0.31f, 0.32f, 1}, .castShadows = false,
                                .tag = "Ground", .nav = false});
  MergedMesh marks;
  const glm::vec4 white{0.93f, 0.93f, 0.9f, 1};
  // Centre line dashes 15 m long on a 30 m pitch, beginning 30 m in from the end so that they
  // clear the threshold bars.
  for (float x = a.runway.min.x + 30.0f; x < a.runway.max.x - 30.0f; x += 30.0f) marks.quad({x, 0.03f, c.y}, {0, 1, 0}, {15.0f, 0.9f}, white);
  for (float z : {a.runway.min.y + 2.0f, a.runway.max.y - 2.0f}) marks.quad({c.x, 0.03f, z}, {0, 1, 0}, {size.x - 4.0f, 0.5f}, white);
  for (float x : {a.runway.min.x + 6.0f, a.runway.max.x - 6.0f})
    for (float z = a.runway.min.y + 5.0f; z < a.runway.max.y - 4.0f; z += 3.0f) marks.quad({x, 0.03f, z}, {0, 1, 0}, {8.0f, 1.6f}, white);
  geo.visual("Runway_Marks", marks, CityMaterial::Markings, strip, false);
  BuildAirplane(scene, "Airplane", a.planeStart, a.planeYaw);
  BuildHelicopter(scene, "Helicopter", VehicleSpot("Spot_Helicopter", a.planeStart + glm::vec3(0, 0, 40.0f)), 180.0f);
}

// Sets up an armed and an unarmed aircraft of each kind; the unarmed one is placed relative to the
// spot of the armed one, so moving a spot moves the pair.
void AddAircraftFixtures(eng::Scene& scene) {
  glm::vec3 heli = VehicleSpot("Spot_Heli_Test", {-100.0f, 0.0f, -150.0f});
  BuildHelicopter(scene, "Heli_Test", heli, 0.0f);
  BuildHelicopter(scene, "Heli_NoGun", heli + glm::vec3(-30.0f, 0.0f, 0.0f), 0.0f, {.canFire = false});
  glm::vec3 plane = VehicleSpot("Spot_Plane_Test", {-320.0f, 0.03f, -90.0f});
  BuildAirplane(scene, "Plane_Test", plane, 0.0f);
  // Beside the runway's start, on the plain.
  BuildAirplane(scene, "Plane_NoGun", plane + glm::vec3(-40.0f, -0.03f, 0.0f), 0.0f, {.canFire = false});
}

}  // namespace Scenes
