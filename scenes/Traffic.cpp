#include "scenes/Traffic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/SavedState.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Store.h"
#include "scenes/CityLayout.h"
#include "scenes/Explosion.h"
#include "scenes/Vehicles.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// The glm constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn{1, 0, 0, 0};
const glm::vec4 kGlass{0.14f, 0.19f, 0.25f, 1};
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1};
const glm::vec4 kChrome{0.7f, 0.72f, 0.74f, 1};
const glm::vec4 kLamp{1.0f, 0.95f, 0.8f, 1};
const glm::vec4 kTail{0.75f, 0.08f, 0.06f, 1};

const glm::vec4 kPaints[] = {
    {0.72f, 0.10f, 0.09f, 1}, {0.12f, 0.28f, 0.62f, 1}, {0.93f, 0.93f, 0.9f, 1}, {0.1f, 0.1f, 0.11f, 1},
    {0.95f, 0.74f, 0.12f, 1}, {0.2f, 0.5f, 0.28f, 1},   {0.55f, 0.56f, 0.58f, 1}, {0.9f, 0.45f, 0.1f, 1},
    {0.36f, 0.18f, 0.45f, 1}, {0.5f, 0.75f, 0.85f, 1},
};

// Looks for the shared material first, so the gloss is set only when it is made and a later change
// to it survives the next car. Paint is not set here: it comes in with the mesh parts.
std::shared_ptr<eng::Material> carMaterial() {
  if (auto m = eng::Material::findShared("Vehicles")) return m;
  auto m = eng::Material::shared("Vehicles");
  m->setFloat("_Glossiness", 0.55f);
  return m;
}

// One mesh per paint: a saloon 4.4 m long, origin on the ground under its middle.
std::shared_ptr<eng::Mesh> carMesh(const glm::vec4& paint) {
  // The key is red, green and blue only: two paints that differ just in alpha get the same mesh.
  // slot refers to the map entry itself, so the assignment at the end fills the cache.
  static std::map<std::tuple<float, float, float>, std::shared_ptr<eng::Mesh>> cache;
  auto& slot = cache[{paint.r, paint.g, paint.b}];
  if (slot) return slot;
  // Both shapes are one unit in size, so the scale given to each part below is its size in metres.
  static auto cube = eng::Mesh::box(glm::vec3(1.0f));
  static auto tube = eng::Mesh::cylinder(0.5f, 1.0f, 12);
  const glm::quat alongX = eng::angleAxis(90.0f, {0, 0, 1});
  eng::MeshBuilder b;
  b.add(*cube, {0, 0.62f, 0}, kNoTurn, {1.9f, 0.6f, 4.4f}, paint);               // body
  b.add(*cube, {0, 1.17f, -0.25f}, kNoTurn, {1.7f, 0.52f, 2.3f}, paint);         // cabin
  // Slightly wider than the cabin, 1.72 against 1.7, so the glass stands 1 cm proud on each side
  // instead of sharing a plane with the paint. It is 0.3 m shorter, which leaves painted pillars
  // at both ends.
  b.add(*cube, {0, 1.15f, -0.25f}, kNoTurn, {1.72f, 0.4f, 2.0f}, kGlass);        // side windows
  b.add(*cube, {0, 1.12f, 0.93f}, eng::angleAxis(-35.0f, {1, 0, 0}), {1.6f, 0.05f, 0.6f}, kGlass);  // windscreen
  b.add(*cube, {0, 0.4f, 2.21f}, kNoTurn, {1.8f, 0.18f, 0.06f}, kChrome);        // bumpers
  b.add(*cube, {0, 0.4f, -2.21f}, kNoTurn, {1.8f, 0.18f, 0.06f}, kChrome);
  for (float x : {-0.65f, 0.65f}) {
    b.add(*cube, {x, 0.68f, 2.21f}, kNoTurn, {0.32f, 0.14f, 0.04f}, kLamp);
    b.add(*cube, {x, 0.72f, -2.21f}, kNoTurn, {0.32f, 0.12f, 0.04f}, kTail);
  }
  // The cylinder is turned so that its axis runs across the car. A diameter of 0.68 gives a radius
  // of 0.34, the same as the height of the centre, so the wheels just touch the ground at y = 0.
  // The outer faces reach x = 0.88 + 0.12 = 1.0, a little beyond the 0.95 of the body.
  for (float x : {-0.88f, 0.88f})
    for (float z : {-1.4f, 1.4f}) b.add(*tube, {x, 0.34f, z}, alongX, {0.68f, 0.24f, 0.68f}, kTyre);
  slot = b.build("TrafficCar");
  return slot;
}

eng::Object* waypoint(eng::Scene& scene, const std::string& name, const glm::vec3& at, eng::Object* parent = nullptr) {
  eng::Object* o = scene.createObject(name, parent);
  o->transform().setPosition(at);
  return o;
}

// Where the hero may stand as the scene starts: its start point and the place he was saved at.
std::vector<glm::vec3> heroStarts(const CityLayout& L) {
  std::vector<glm::vec3> at{L.heroStart};
  eng::Store& store = eng::Store::global();
  if (store.hasKey(SaveKeys::LastLocation))
    if (auto saved = SavedState::ParseLocation(store.getString(SaveKeys::LastLocation))) at.push_back(*saved);
  return at;
}

// A car's start on the stretch of street from a to b: its middle, unless the hero may start near
// there (a car made on top of him throws him about and kills him); then the first point along the
// stretch clear of him, or none.
std::optional<glm::vec3> clearStart(const glm::vec3& a, const glm::vec3& b, const std::vector<glm::vec3>& hero) {
  for (float t : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
    const glm::vec3 p = a + (b - a) * t;
    bool clear = std::all_of(hero.begin(), hero.end(), [&](const glm::vec3& h) {
      return glm::length(glm::vec2(p.x - h.x, p.z - h.z)) >= kTrafficClearOfHero;
    });
    if (clear) return p;
  }
  return std::nullopt;
}

}  // namespace

eng::Object* BuildTrafficCar(eng::Scene& scene, const TrafficCarDesc& d) {
  eng::Object* o = scene.createObject(d.name);
  o->setTag("Car");
  o->setLayer(Layers::Vehicle);
  o->transform().setPosition(d.position);
  o->transform().setRotation(eng::angleAxis(d.yaw, {0, 1, 0}));
  auto* look = o->addComponent<eng::MeshRenderer>(carMesh(d.color), carMaterial());
  look->cullDistance = 350.0f;
  const glm::vec3 size{2 * kTrafficHalfWidth, 1.35f, 2 * kTrafficHalfLength};
  {
    // Slices along the car (one by default), each its own tagged child: the root's own collider
    // is the volume the hero boards by.
    int n = std::max(1, d.colliders);
    for (int i = 0; i < n; ++i) {
      float len = size.z / float(n);
      eng::Object* c = scene.createObject("Collider_" + std::to_string(i), o);
      c->setTag("Car");
      c->setLayer(Layers::Vehicle);
      c->transform().setLocalPosition({0, 0.2f + size.y * 0.5f, -size.z * 0.5f + len * (float(i) + 0.5f)});
      c->addComponent<eng::BoxCollider>(glm::vec3(size.x, size.y, len));
    }
  }
  // Moved by its agent: a kinematic body pushes what it meets and is hit by bullets and missiles.
  o->addComponent<eng::RigidBody>()->setKinematic(true);
  o->addComponent<eng::BoxCollider>(glm::vec3(3.2f, 2.15f, size.z + 1.0f), glm::vec3(0, 1.16f, 0))->setTrigger(true);
  auto* agent = o->addComponent<eng::NavMeshAgent>();
  agent->speed = kTrafficSpeed;
  agent->acceleration = 8.0f;
  agent->angularSpeed = 0.0f;  // CarAI turns the body
  agent->updateRotation = false;
  agent->stoppingDistance = kTrafficStopping;
  agent->radius = 1.0f;
  agent->height = 1.6f;
  auto* ai = o->addComponent<CarAI>();
  ai->agent = agent;
  ai->Health = d.health;
  ai->ExplosinParticle = CarExplosionTemplate();
  for (eng::Object* w : d.waypoints) ai->waypoints.emplace_back(w);
  eng::Object* out = scene.createObject("playerGetOutPoint", o);
  out->transform().setLocalPosition({-2.0f, 0.05f, 0.0f});
  MakeDrivable(*o, {.axle = 1.4f, .track = 0.88f, .originHeight = 0.0f, .length = size.z, .exit = out});
  // The car's own controller: taking the car switches the traffic side off for good.
  auto* car = o->getComponent<CarController>();
  car->trafficCar = ai;
  car->navAgent = agent;
  return o;
}

// The second component of q holds the world z, so the z streets are compared with q.y. Height is
// ignored, a point exactly on the kerb line counts as street, and a point outside the city bounds
// does not, even in line with a street.
bool OnCityStreet(const CityLayout& L, const glm::vec3& p) {
  glm::vec2 q{p.x, p.z};
  if (!L.city.contains(q)) return false;
  const float half = L.settings.streetWidth * 0.5f;
  for (float x : L.streetX)
    if (std::abs(q.x - x) <= half) return true;
  for (float z : L.streetZ)
    if (std::abs(q.y - z) <= half) return true;
  return false;
}

std::vector<eng::Object*> AddCityTraffic(eng::Scene& scene, const CityLayout& L) {
  std::vector<eng::Object*> cars;
  eng::Object* root = scene.createObject("Traffic");
  // Both ways share the centre line: cars meeting head on steer round each other by their radii,
  // which keeps both on the asphalt (a lane to one side would push one of them onto the kerb).
  const float lane = 0.0f;
  int n = 0;
  const std::vector<glm::vec3> hero = heroStarts(L);
  // A street: its crossings as waypoints, and a car between every other pair of crossings (two
  // or three per street).
  auto street = [&](bool alongZ, float line, const std::vector<float>& crossings) {
    std::vector<eng::Object*> points;
    eng::Object* group = scene.createObject(std::string("Street_") + (alongZ ? "X" : "Z") + std::to_string(int(line)), root);
    for (float c : crossings) {
      glm::vec3 at = alongZ ? glm::vec3(line + lane, 0.0f, c) : glm::vec3(c, 0.0f, line - lane);
      points.push_back(waypoint(scene, "WP_" + std::to_string(points.size()), at, group));
    }
    for (size_t k = 1; k + 1 < crossings.size() + 1; k += 2) {
      glm::vec3 at = points[k - 1]->transform().position();
      glm::vec3 next = points[std::min(k, points.size() - 1)]->transform().position();
      std::optional<glm::vec3> start = clearStart(at, next, hero);
      if (!start) continue;
      float yaw = alongZ ? 0.0f : 90.0f;
      TrafficCarDesc d;
      d.name = "TrafficCar_" + std::to_string(n);
      d.position = *start;
      d.yaw = yaw;
      d.color = kPaints[size_t(n) % std::size(kPaints)];
      d.waypoints = points;
      cars.push_back(BuildTrafficCar(scene, d));
      ++n;
    }
  };
  // Not down a street where the hero's car and motorbike stand parked at the kerb: a traffic car
  // holds for a parked car ahead, and one that never moves would hold it for good.
  std::vector<glm::vec3> parked;
  for (const char* name : {"Spot_Car", "Spot_Bike"})
    if (eng::Object* m = eng::World::current().find(name)) parked.push_back(m->transform().position());
  auto clear = [&](bool alongZ, float line) {
    for (const glm::vec3& p : parked)
      if (std::abs((alongZ ? p.x : p.z) - line) <= L.settings.streetWidth * 0.5f) return false;
    return true;
  };
  for (float x : L.streetX)
    if (clear(true, x)) street(true, x, L.streetZ);
  for (float z : L.streetZ)
    if (clear(false, z)) street(false, z, L.streetX);
  return cars;
}

void AddTrafficFixtures(eng::Scene& scene) {
  auto car = [&](const char* name, glm::vec3 at, float yaw, glm::vec4 color, std::vector<eng::Object*> wps = {}, int colliders = 1) {
    TrafficCarDesc d;
    d.name = name;
    d.position = at;
    d.yaw = yaw;
    d.color = color;
    d.waypoints = std::move(wps);
    d.colliders = colliders;
    return BuildTrafficCar(scene, d);
  };
  // 12 m ahead of Heli_Test, where its first missiles come down.
  glm::vec3 heli = VehicleSpot("Spot_Heli_Test", {-100.0f, 0.0f, -150.0f});
  car("TrafficCar_A", heli + glm::vec3(0.0f, 0.0f, 12.0f), 90.0f, kPaints[0]);
  car("TrafficCar_5col", {-70.0f, 0.0f, -60.0f}, 0.0f, kPaints[1], {}, 5);
  car("TrafficCar_NoWP", {-70.0f, 0.0f, -80.0f}, 0.0f, kPaints[5]);
  glm::vec3 wpStart{-90.0f, 0.0f, 40.0f};
  eng::Object* a = waypoint(scene, "WP_A", wpStart + glm::vec3(0, 0, 40.0f));
  eng::Object* b = waypoint(scene, "WP_B", wpStart + glm::vec3(0, 0, -40.0f));
  car("TrafficCar_WP", wpStart, 0.0f, kPaints[4], {a, b});
  glm::vec3 ray = VehicleSpot("Spot_TrafficCar_Ray", {123.0f, 0.02f, 60.0f});
  eng::Object* ahead = waypoint(scene, "WP_Ray", ray + glm::vec3(0, 0, 200.0f));
  car("TrafficCar_Ray", ray, 0.0f, kPaints[2], {ahead});
}

}  // namespace Scenes
