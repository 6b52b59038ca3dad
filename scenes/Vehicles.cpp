/*
 * Assembles the rideable cars, bikes and boats from plain objects and gives water surfaces their
 * moving ripples. The builders start from root, which makes the body, the trigger volume and the
 * camera settings, then add solid boxes, looks, sounds and a controller whose references are
 * filled in here. Parts are placed in the root's frame, and the ride height and draught constants
 * tie that frame to the ground or the water. MakeDrivable holds the car's driving parts
 * separately, so it can also serve an object not made by root. AddCityVehicles places the city's
 * own set from its layout.
 */
#include "scenes/Vehicles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/DestroyYourSelf.h"
#include "Game/VeltramSystem/Scripts/KeepUpright.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/BoatController.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/Buoyancy.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/DeepWater.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterEffect.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterSplashScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "scenes/CityLayout.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// Walks the world's objects and returns the first live one with this name, or null. Names need not
// be unique, and objects on their way out are skipped so that a caller never gets one about to
// vanish.
eng::Object* findObject(const std::string& name) {
  for (const auto& o : eng::World::current().objects())
    if (o && !o->isDestroying() && o->name() == name) return o.get();
  return nullptr;
}

// `local` is in the parent's frame, so the part follows the parent's position and rotation.
eng::Object* child(eng::Object& parent, const std::string& name, glm::vec3 local) {
  eng::Object* o = parent.scene().createObject(name, &parent);
  o->transform().setLocalPosition(local);
  return o;
}

// The solid shape sits on its own child, apart from the root's trigger box, and gets the tag and
// layer here because child sets neither.
void solidBox(eng::Object& parent, const char* name, glm::vec3 center, glm::vec3 size, const char* tag) {
  eng::Object* o = child(parent, name, center);
  o->setTag(tag);
  o->setLayer(Layers::Vehicle);
  o->addComponent<eng::BoxCollider>(size);
}

eng::AudioSource* sound(eng::Object& o, const char* clip, const char* label, float volume = 0.8f) {
  auto* s = o.addComponent<eng::AudioSource>();
  s->setClip(clip);
  s->setLoop(true);
  // Loops but stays silent until something starts it, so parked vehicles make no noise.
  s->setPlayOnAwake(false);
  s->setVolume(volume);
  // Fully positional; without this the two distances below would have no effect.
  s->setSpatialBlend(1.0f);
  s->setMinDistance(4.0f);
  s->setMaxDistance(120.0f);
  s->setLabel(label);
  return s;
}

// The vehicle's root: tag, layer, pose, body, and the trigger volume the hero walks into.
eng::Object* root(eng::Scene& scene, const std::string& name, const char* tag, glm::vec3 at, glm::quat rotation,
                  glm::vec3 volume, glm::vec3 volumeCenter) {
  eng::Object* o = scene.createObject(name);
  o->setTag(tag);
  o->setLayer(Layers::Vehicle);
  // The pose is set before the RigidBody is added, so the body is created where the vehicle
  // stands.
  o->transform().setPosition(at);
  o->transform().setRotation(rotation);
  o->addComponent<eng::RigidBody>();
  // A trigger, so the hero can walk into it. It is larger than the solid boxes: on a car 3.2 wide
  // against a chassis of 1.8, which leaves 0.7 to stand in on either side.
  o->addComponent<eng::BoxCollider>(volume, volumeCenter)->setTrigger(true);
  o->addComponent<VehicleCameraSettings>();
  return o;
}

eng::WheelCollider* wheel(eng::Object& parent, const char* name, glm::vec3 at, float radius, float travel, float spring,
                          float damper) {
  eng::Object* o = child(parent, name, at);
  auto* w = o->addComponent<eng::WheelCollider>();
  w->radius = radius;
  w->suspensionDistance = travel;
  w->spring = spring;
  w->damper = damper;
  w->setEnabled(false);  // parked: the body rests without them and may sleep
  return w;
}

// A sibling of the wheel's collider object, not its child, so spinning or steering the visible
// wheel leaves the collider's pose alone.
eng::Object* visibleWheel(eng::Object& parent, const char* name, glm::vec3 at, float radius, float width) {
  eng::Object* o = child(parent, name, at);
  AddWheelLook(*o, radius, width);
  return o;
}

void smoke(eng::ParticleSystem& p) {
  p.playOnAwake = false;
  p.rateOverTime = 14.0f;
  p.startLifetime = {0.8f, 1.4f};
  p.startSpeed = {0.4f, 0.9f};
  p.startSize = {0.12f, 0.22f};
  p.startColor = {{0.55f, 0.55f, 0.57f, 0.45f}, {0.40f, 0.40f, 0.42f, 0.35f}};
  p.endColor = {1, 1, 1, 0};
  p.endSize = 4.0f;
  p.angle = 15.0f;
  p.radius = 0.03f;
  p.force = {0.0f, 0.4f, 0.0f};
  // Puffs stay where they were released instead of being dragged along with the bike.
  p.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
}

void registerSplash() {
  // Templates are shared by name, so the first boat registers the splash and later ones find it
  // here.
  if (eng::Templates::find("Water_Splash")) return;
  eng::Templates::add("Water_Splash", [](eng::Object& o) {
    o.setName("Water_Splash");
    auto* p = o.addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.3f;
    // No steady stream: the droplets come from the one burst of 40 at the start.
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 40, 1, 0.01f}};
    p->shape = eng::ParticleSystem::Shape::Hemisphere;
    p->radius = 0.6f;
    p->startLifetime = {0.6f, 1.1f};
    p->startSpeed = {2.0f, 5.0f};
    p->startSize = {0.15f, 0.35f};
    p->startColor = {{0.92f, 0.96f, 1.0f, 0.85f}, {0.75f, 0.86f, 0.95f, 0.7f}};
    p->endColor = {1, 1, 1, 0};
    p->gravityModifier = 1.0f;
    p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    o.transform().setRotation(eng::angleAxis(-90.0f, {1, 0, 0}));  // throws upwards
    auto* s = o.addComponent<eng::AudioSource>();
    s->setPlayOnAwake(false);
    s->setSpatialBlend(1.0f);
    s->setMinDistance(4.0f);
    s->setLabel("audioSource");
    auto* splash = o.addComponent<WaterSplashScript>();
    splash->audioSource = s;
    // Without the clip the list stays empty and the splash is still built.
    if (eng::ClipPtr clip = eng::ClipLibrary::global().get("splash")) splash->audioClip_Splashes = {clip};
    // Outlasts the droplets, which live 1.1 s at most, so none is cut off in the air.
    o.addComponent<DestroyYourSelf>()->DestroyTime = 2.0f;
  });
}

}  // namespace

// Where a scene builder's spot marker stands (the fallback when the builder left none).
glm::vec3 VehicleSpot(const char* spot, glm::vec3 fallback) {
  eng::Object* m = findObject(spot);
  // Takes the marker's world position but not its rotation; callers give the heading themselves.
  return m ? m->transform().position() : fallback;
}

// Light ripples on a dark ground, tiling: crossing waves whose crests run in bands, so that the
// scrolling shows as the surface moving.
static std::shared_ptr<eng::Texture> ripplesTexture() {
  // Made on the first call and kept, so the surfaces share one texture and differ in their
  // material.
  static std::shared_ptr<eng::Texture> t;
  if (t) return t;
  constexpr int n = 64;
  constexpr float tau = 6.2831853f;
  std::vector<std::uint8_t> px;
  px.reserve(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Runs from 0 to 63/64 and never reaches 1, because that column or row is the first one of
      // the next tile.
      float u = float(x) / n, v = float(y) / n;
      // Whole numbers of waves, 2 across and 3 along, with whole waves inside the bends too, so
      // the values meet at the tile's edges. The 0.35 and 0.25 set how far the crests bend and may
      // be fractions.
      float a = std::sin(tau * (2.0f * u + 0.35f * std::sin(tau * v)));
      float b = std::sin(tau * (3.0f * v + 0.25f * std::sin(tau * 2.0f * u)));
      // Cubing thins the crests: a mean of 1 stays 1 while 0.5 drops to 0.125. Troughs are cut to
      // 0 first.
      float crest = std::pow(std::max(0.0f, 0.5f * (a + b)), 3.0f);
      // Darkest at 0.6, where one wave peaks as the other bottoms out. Two peaks together add up
      // to 1.45, which the clamp holds at 1; without it the cast would overflow the byte.
      auto level = std::uint8_t(std::clamp(0.6f + 0.35f * (0.5f + 0.5f * a * b) + 0.5f * crest, 0.0f, 1.0f) * 255.0f);
      px.insert(px.end(), {level, level, level, 255});
    }
  t = eng::Texture::fromRGBA(n, n, std::move(px), "WaterRipples");
  // The texture is scaled to repeat and then scrolled, so it is read beyond 0..1.
  t->setWrap(eng::Texture::Wrap::Repeat);
  // Smaller levels keep the many repeats from shimmering on distant water.
  t->setFilter(eng::Texture::Filter::Mipmapped);
  return t;
}

// The surface gets its own copy of the water material (the texture repeats every kRippleMetres
// of this surface) with the ripples WaterEffect scrolls.
void AddFlowingWater(const std::string& name) {
  constexpr float kRippleMetres = 7.0f;
  // The name given is that of the water, not of the surface: "Harbour_Water" looks for
  // "Harbour_Water_Surface".
  eng::Object* surface = findObject(name + "_Surface");
  // A missing surface is passed over quietly. An existing WaterEffect marks one already done, so a
  // repeated call does not clone the material again.
  if (!surface || surface->getComponent<WaterEffect>()) return;
  if (auto* r = surface->getComponent<eng::MeshRenderer>(); r && r->sharedMaterial()) {
    // Changing the shared material itself would put ripples and this surface's scale on whatever
    // else uses it.
    auto m = r->sharedMaterial()->clone(name + "_Flowing");
    m->setMainTexture(ripplesTexture());
    glm::vec3 size = surface->transform().localScale();
    // Takes the local scale as the size in metres: 70 by 35 gives 10 by 5 repeats. Below 7 m it
    // stays at one whole tile.
    m->setMainTextureScale({std::max(1.0f, size.x / kRippleMetres), std::max(1.0f, size.z / kRippleMetres)});
    r->setSharedMaterial(m);
  }
  surface->addComponent<WaterEffect>()->scrollSpeed = 0.08f;
}

// Adds the driving parts to an object that already stands in place. It makes neither a RigidBody
// nor solid boxes; for BuildCar those come from root and solidBox beforehand.
CarController* MakeDrivable(eng::Object& o, const DrivableCar& d) {
  // Keeps camera settings the object already has, such as those added by root.
  if (!o.getComponent<VehicleCameraSettings>()) o.addComponent<VehicleCameraSettings>();
  auto* car = o.addComponent<CarController>();
  // The heights below depend on where the object's origin is. With it at ride height, as in
  // BuildCar, the terms cancel and leave 0.1 for the colliders and 0.005 for the visible wheels;
  // with it on the ground both rise by kCarRideHeight.
  const float r = 0.34f, x = d.track, z = d.axle;
  // Wheel centres and visible wheels for a body resting with its origin at `originHeight`.
  const float y = 0.1f + kCarRideHeight - d.originHeight, rest = 0.005f + kCarRideHeight - d.originHeight;
  car->frontLeftWheelCollider = wheel(o, "WheelCollider_FL", {-x, y, z}, r, 0.2f, 35000.0f, 4500.0f);
  car->frontRightWheelCollider = wheel(o, "WheelCollider_FR", {x, y, z}, r, 0.2f, 35000.0f, 4500.0f);
  car->rearRightWheelCollider = wheel(o, "WheelCollider_RR", {x, y, -z}, r, 0.2f, 35000.0f, 4500.0f);
  car->rearLeftWheelCollider = wheel(o, "WheelCollider_RL", {-x, y, -z}, r, 0.2f, 35000.0f, 4500.0f);
  // With this off the controller's four wheel transforms are not set here.
  if (d.visibleWheels) {
    // The visible wheels sit 0.095 below the collider centres, about half of the 0.2 suspension
    // travel, where a loaded wheel would be.
    car->frontLeftWheelTransform = visibleWheel(o, "Wheel_FL", {-x, rest, z}, r, 0.24f);
    car->frontRightWheelTransform = visibleWheel(o, "Wheel_FR", {x, rest, z}, r, 0.24f);
    car->rearRightWheelTransform = visibleWheel(o, "Wheel_RR", {x, rest, -z}, r, 0.24f);
    car->rearLeftWheelTransform = visibleWheel(o, "Wheel_RL", {-x, rest, -z}, r, 0.24f);
  }
  // Road tyres: the controller sets the stiffness, the curves' shape is the tyre's own.
  for (auto* w : {car->frontLeftWheelCollider.get(), car->frontRightWheelCollider.get(),
                  car->rearRightWheelCollider.get(), car->rearLeftWheelCollider.get()})
    w->forwardFriction = {0.4f, 1.5f, 0.8f, 1.1f, 1.0f};
  car->playerGetOutPoint = d.exit;
  // Ahead of the middle by 35% of the length: 1.54 m on a saloon 4.4 m long. Engine and horn both
  // sound from here.
  eng::Object* bonnet = child(o, "Engine", {0, 0.6f + kCarRideHeight - d.originHeight, d.length * 0.35f});
  car->engineSound = sound(*bonnet, "engine_car", "engineSound");
  car->audioSourceHorn = sound(*bonnet, "horn", "audioSourceHorn", 1.0f);
  o.addComponent<DeepWater>();
  return car;
}

eng::Object* BuildCar(eng::Scene& scene, const std::string& name, glm::vec3 ground, float yaw, const CarPaint& paint,
                      float pitch) {
  // Pitch is applied first, about the car's own side axis, and the heading after it; swapped, a
  // turned car would tip sideways. A positive pitch lowers the nose. The ride height is rotated by
  // q as well, so on a ramp the car is lifted square to the slope.
  glm::quat q = eng::angleAxis(yaw, {0, 1, 0}) * eng::angleAxis(pitch, {1, 0, 0});
  const bool hatch = paint.style == CarStyle::Hatchback;
  const float len = hatch ? 3.9f : 4.4f, axle = hatch ? 1.25f : 1.35f;
  // The volumes clear the ground by a few centimetres: a parked vehicle then touches nothing and
  // costs the physics step next to nothing.
  eng::Object* o = root(scene, name, "Car", ground + q * glm::vec3(0, kCarRideHeight, 0), q, {3.2f, 2.15f, len + 1.0f},
                        {0.0f, 0.825f, 0.0f});
  // Spans 0.06 to 0.80 above the origin, and the cabin starts at 0.74, so the two boxes overlap
  // and leave no gap.
  solidBox(*o, "Chassis", {0, 0.43f, 0}, {1.8f, 0.74f, len}, "Car");
  solidBox(*o, "Cabin", {0, 1.05f, hatch ? -0.25f : -0.15f}, {1.5f, 0.62f, 2.2f}, "Car");
  AddCarBodyLook(*child(*o, "Body", {0, 0, 0}), paint);

  // originHeight must equal the lift given to root above, or the wheels end up too high or too
  // low. The exit point undoes that lift to land 5 cm above the ground, 2 m to the left. track is
  // not given, so its default applies.
  MakeDrivable(*o, {.axle = axle,
                    .originHeight = kCarRideHeight,
                    .length = len,
                    .exit = child(*o, "playerGetOutPoint", {-2.0f, -kCarRideHeight + 0.05f, 0.0f}),
                    .visibleWheels = true});
  return o;
}

eng::Object* BuildBike(eng::Scene& scene, const std::string& name, glm::vec3 ground, float yaw,
                       const glm::vec4& paint) {
  glm::quat q = eng::angleAxis(yaw, {0, 1, 0});
  eng::Object* o =
      root(scene, name, "Bike", ground + glm::vec3(0, kBikeRideHeight, 0), q, {1.8f, 1.75f, 2.8f}, {0.0f, 0.625f, 0.0f});
  o->getComponent<eng::RigidBody>()->setMass(180.0f);
  o->getComponent<eng::RigidBody>()->setAngularDrag(1.0f);
  solidBox(*o, "Frame", {0, 0.3f, 0}, {0.35f, 0.5f, 1.3f}, "Bike");
  // Parked, the bike stands on this; riding, the suspension holds it 6 cm clear of the road.
  solidBox(*o, "Stand", {0, -0.2f, 0}, {0.6f, 0.1f, 0.9f}, "Bike");
  o->addComponent<KeepUpright>();

  auto* bike = o->addComponent<BikeController>();
  const float r = 0.31f;
  bike->frontWheelCollider = wheel(*o, "WheelCollider_Front", {0, 0.1f, 0.7f}, r, 0.15f, 20000.0f, 2000.0f);
  bike->rearWheelCollider = wheel(*o, "WheelCollider_Rear", {0, 0.1f, -0.7f}, r, 0.15f, 20000.0f, 2000.0f);
  bike->frontWheelTransform = visibleWheel(*o, "Wheel_Front", {0, 0, 0.7f}, r, 0.12f);
  bike->rearWheelTransform = visibleWheel(*o, "Wheel_Rear", {0, 0, -0.7f}, r, 0.14f);
  // The look has a node of its own so that it can lean while the colliders and wheels, children of
  // the root, stay put.
  eng::Object* body = child(*o, "BodyVisual", {0, 0, 0});
  AddBikeLook(*body, paint);
  bike->bodyVisual = body;
  // The rider sits under the seat node, so he leans with the body; his feet hang by the pegs.
  eng::Object* seat = child(*body, "Seat", {0, 0.62f, -0.22f});
  // 0.62 of seat less 0.86 puts the rider's origin 0.24 below the bike's.
  bike->playerGetInPoint = child(*seat, "playerGetInPoint", {0, -0.86f, 0});
  // Hangs from the root rather than the leaning body, so it stays 1.3 m to the left and 5 cm above
  // the ground at ride height.
  bike->playerGetOutPoint = child(*o, "playerGetOutPoint", {-1.3f, -kBikeRideHeight + 0.05f, 0.0f});
  eng::Object* exhaust = child(*o, "Exhaust", {0.14f, 0.2f, -0.68f});
  // Turned about so the smoke leaves towards the rear.
  exhaust->transform().setLocalRotation(eng::angleAxis(180.0f, {0, 1, 0}));
  smoke(*exhaust->addComponent<eng::ParticleSystem>());
  bike->smokeParticles = {exhaust->getComponent<eng::ParticleSystem>()};
  eng::Object* engine = child(*o, "Engine", {0, 0.3f, 0.05f});
  bike->engineSound = sound(*engine, "engine_bike", "engineSound");
  bike->audioSource_Horn = sound(*engine, "horn", "audioSource_Horn", 1.0f);
  o->addComponent<DeepWater>();
  return o;
}

eng::Object* BuildBoat(eng::Scene& scene, const std::string& name, glm::vec3 surface, float yaw, const glm::vec4& paint,
                       glm::vec3 exitPoint) {
  // Has to come before the template is looked up further down, or the first boat would go without
  // a splash.
  registerSplash();
  glm::quat q = eng::angleAxis(yaw, {0, 1, 0});
  // `surface` is a point at water level. The root goes down by the draught, so local heights,
  // exitPoint's included, count from there and not from the waterline.
  eng::Object* o =
      root(scene, name, "Boat", surface - glm::vec3(0, kBoatDraught, 0), q, {4.2f, 2.6f, 7.0f}, {0.0f, 0.8f, 0.0f});
  auto* rb = o->getComponent<eng::RigidBody>();
  rb->setMass(600.0f);
  rb->setAngularDrag(1.5f);
  // Below the hull box's centre at 0.45 and slightly behind its middle, which steadies the boat
  // against rolling over.
  rb->setCenterOfMass({0.0f, 0.2f, -0.3f});
  solidBox(*o, "Hull", {0, 0.45f, -0.2f}, {2.2f, 0.9f, 5.6f}, "Boat");
  AddBoatLook(*child(*o, "HullLook", {0, 0, 0}), paint);
  auto* boat = o->addComponent<BoatController>();
  for (const char* side : {"Propeller_Left", "Propeller_Right"}) {
    // "Propeller_" is ten characters long, so index 10 is the L or R. Renaming these objects means
    // changing this test.
    bool left = side[10] == 'L';
    eng::Object* p = child(*o, side, {left ? -0.5f : 0.5f, 0.25f, -2.75f});
    AddPropellerLook(*p);
    (left ? boat->Propeller_Left : boat->Propeller_Right) = p;
  }
  // Given by the caller, because the side to step off on depends on where the dock is.
  boat->playerGetOutPoint = child(*o, "playerGetOutPoint", exitPoint);
  boat->driverSpot = child(*o, "DriverSpot", {0, 0.93f, -0.4f});  // on the deck behind the console
  boat->engineSound = sound(*child(*o, "Engine", {0, 0.8f, -2.6f}), "engine_boat", "engineSound");

  auto* floats = o->addComponent<Buoyancy>();
  // One point near each corner of the hull. Their middle is at z = -0.2, the same as the hull
  // box's, so the lift is balanced fore and aft about the box.
  floats->floatPoints = {{-0.9f, 0.0f, 2.0f}, {0.9f, 0.0f, 2.0f}, {-0.9f, 0.0f, -2.4f}, {0.9f, 0.0f, -2.4f}};
  if (const eng::Template* t = eng::Templates::find("Water_Splash")) floats->splash = *t;
  // Spray off the bow at speed, and a wake of foam left lying on the water behind.
  eng::Object* bow = child(*o, "BowSpray", {0, 0.3f, 2.9f});
  // Tilts the spray 60 degrees up from straight ahead.
  bow->transform().setLocalRotation(eng::angleAxis(-60.0f, {1, 0, 0}));
  auto* spray = bow->addComponent<eng::ParticleSystem>();
  // Silent at first: unlike the wake, it emits by time and would spray even from a moored boat.
  spray->playOnAwake = false;
  spray->rateOverTime = 40.0f;
  spray->startLifetime = {0.4f, 0.8f};
  spray->startSpeed = {2.0f, 4.0f};
  spray->startSize = {0.12f, 0.3f};
  spray->startColor = {{0.95f, 0.97f, 1.0f, 0.8f}, {0.8f, 0.9f, 0.97f, 0.6f}};
  spray->endColor = {1, 1, 1, 0};
  spray->gravityModifier = 1.0f;
  spray->angle = 40.0f;
  spray->radius = 0.6f;
  spray->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  floats->bowSpray = spray;
  eng::Object* stern = child(*o, "Wake", {0, 0.17f, -3.0f});
  stern->transform().setLocalRotation(eng::angleAxis(180.0f, {0, 1, 0}));
  auto* wake = stern->addComponent<eng::ParticleSystem>();
  wake->rateOverTime = 0.0f;
  // Emits by distance travelled, about 30 puffs over 10 m, so a boat lying still leaves no foam
  // and the wake needs no switching.
  wake->rateOverDistance = 3.0f;
  wake->startLifetime = {2.5f, 3.5f};
  wake->startSpeed = {0.2f, 0.6f};
  wake->startSize = {0.8f, 1.4f};
  wake->startColor = {{0.95f, 0.97f, 1.0f, 0.7f}, {0.85f, 0.92f, 0.97f, 0.5f}};
  wake->endColor = {1, 1, 1, 0};
  wake->endSize = 3.0f;
  wake->angle = 30.0f;
  wake->radius = 0.5f;
  // Lays the puffs flat on the water instead of turning them to the camera.
  wake->renderMode = eng::ParticleSystem::RenderMode::Horizontal;
  // Foam already laid stays behind as the boat moves on; in local space it would travel with the
  // stern.
  wake->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  return o;
}

void AddCityVehicles(eng::Scene& scene) {
  const CityLayout L = MakeCityLayout();
  // Without a marker the car stands 12 m along z from the hero's start and the bike below 20 m, so
  // they stay clear of each other.
  BuildCar(scene, "Car_Street", VehicleSpot("Spot_Car", L.heroStart + glm::vec3(0, 0, 12)), 0.0f,
           {CarStyle::Saloon, {0.72f, 0.12f, 0.10f, 1}});
  const CarPark& c = L.carPark;
  // The rectangle is flat: its x is world x and its y is world z, while the height comes from
  // lowerTop.
  BuildCar(scene, "Car_CarPark", {c.lower.min.x + 8.0f, c.lowerTop, c.lower.min.y + 12.0f}, 90.0f,
           {CarStyle::Hatchback, {0.16f, 0.42f, 0.66f, 1}});
  BuildBike(scene, "Bike_City", VehicleSpot("Spot_Bike", L.heroStart + glm::vec3(0, 0, 20)), 0.0f,
            {0.10f, 0.10f, 0.12f, 1});
  // A harbour without piers gets no boat, as there would be nothing to moor at or step onto.
  if (!L.harbour.piers.empty()) {
    const Rect& p = L.harbour.piers.back();
    // Off the last pier's +x edge, halfway along it. The hull is 1.1 to a side, so 1.5 leaves a
    // gap of 0.4.
    glm::vec3 spot{p.max.x + 1.5f, L.settings.waterLevel, p.center().y};
    // The pier's deck is at kerb height, on the boat's west side.
    float deck = L.settings.kerbHeight - (L.settings.waterLevel - kBoatDraught) + 0.05f;
    // The exit is in the boat's frame: 1.9 to the west passes the 1.5 gap and lands 0.4 inside the
    // pier's edge. Its height is measured from the sunken root; a kerb at 0.2, water at -1 and a
    // draught of 0.3 would give 0.2 + 1.3 + 0.05 = 1.55.
    BuildBoat(scene, "Boat_Harbour", spot, 0.0f, {0.62f, 0.12f, 0.10f, 1}, {-1.9f, deck, 0.0f});
  }
  AddFlowingWater("Harbour_Water");
}

}  // namespace Scenes
