/*
 * Fills an empty scene with a complete drivable-looking town, entirely in code. buildCity passes
 * one scene through a fixed series of add functions, which place objects on a shared street grid
 * using the meshes and materials from art(). Random choices come from the global eng::Random, so
 * adding, removing or reordering draws changes the town a given seed produces. Tallies are kept in
 * a system owned by the scene, where cityCounts reads them back later. The cameras must be added
 * before the rain, because the rain emitter follows the object addCameras returns.
 */
#include "app/demo/DemoCity.h"

#include <cmath>

#include "app/demo/DemoArt.h"
#include "app/demo/DemoBehaviours.h"
#include "app/demo/DemoOverlay.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace demo {

namespace {

// The street grid: blocks of 30 m with 12 m roads between them.
constexpr int kBlocks = 10;
constexpr float kBlock = 30.0f;
constexpr float kRoad = 12.0f;
// One grid step is 30 + 12 = 42 m, so kHalf is 10 * 42 / 2 = 210 m. Traffic and walkers also use
// kHalf as their wrap limit.
constexpr float kPitch = kBlock + kRoad;
constexpr float kHalf = kBlocks * kPitch * 0.5f;

// What the builder made, kept by the scene it built.
struct CountsOfScene : eng::SceneSystem {
  explicit CountsOfScene(eng::Scene&) {}
  CityCounts counts;
};
// Returns a reference into the scene's own system, so the add functions increment the stored
// tallies directly and two built scenes never mix their numbers.
CityCounts& counts(eng::Scene& s) { return s.system<CountsOfScene>().counts; }

// Each grid step starts with its road, then the block. For i = 0 the road covers -210 to -198 and
// the block -198 to -168, so the centre is -183; for i = 9 it is 195.
float blockCenter(int i) { return -kHalf + kRoad * 0.5f + kBlock * 0.5f + float(i) * kPitch + kRoad * 0.5f; }
// Accepts i from 0 to kBlocks inclusive. Road 0 is centred at -204, road 5 at 6 and the closing
// road 10 at 216, just outside kHalf.
float roadCenter(int i) { return -kHalf + kRoad * 0.5f + float(i) * kPitch; }

// The position is local to the parent, so children such as heads, bulbs and roof boxes are given
// as offsets. Colour goes into the renderer's tint, which lets many objects share one material
// without changing it.
eng::Object* addRenderer(eng::Scene& s, const char* name, const std::shared_ptr<eng::Mesh>& mesh,
                         const std::shared_ptr<eng::Material>& mat, glm::vec3 pos, glm::vec4 tint = glm::vec4(1),
                         eng::Object* parent = nullptr) {
  eng::Object* o = s.createObject(name, parent);
  o->transform().setLocalPosition(pos);
  auto* r = o->addComponent<eng::MeshRenderer>(mesh, mat);
  r->tint = tint;
  return o;
}

// A small prop: left out of the radar and not drawn beyond `distance`.
void detail(eng::Object* o, float distance) {
  // The object must already have a MeshRenderer, since the lookup below is used without a null
  // check; everything made by addRenderer qualifies.
  o->setLayer(DemoArt::kDetailLayer);
  o->getComponent<eng::MeshRenderer>()->cullDistance = distance;
}

glm::vec4 buildingColor() {
  static const glm::vec4 palette[] = {{0.95f, 0.92f, 0.86f, 1}, {0.82f, 0.72f, 0.62f, 1}, {0.70f, 0.74f, 0.80f, 1},
                                      {0.90f, 0.80f, 0.68f, 1}, {0.62f, 0.64f, 0.66f, 1}, {0.86f, 0.62f, 0.52f, 1},
                                      {0.74f, 0.80f, 0.74f, 1}};
  // The palette has seven entries, so the bound here must be changed together with the table.
  glm::vec4 c = palette[eng::Random::range(0, 7)];
  // Brightness varies per building while alpha stays 1. The brightest channel, 0.95 * 1.05 =
  // 0.9975, still stays under 1.
  float k = eng::Random::range(0.9f, 1.05f);
  return glm::vec4(glm::vec3(c) * k, 1);
}

// Adds one smoke emitter, plus a flame emitter when fire is set, so the particle system tally
// grows by one or two.
void addSmoke(eng::Scene& s, glm::vec3 at, bool fire) {
  eng::Object* o = s.createObject(fire ? "Smoke_Fire" : "Smoke");
  o->transform().setPosition(at);
  o->transform().setEulerAngles({-90, 0, 0});  // the cone points up
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->rateOverTime = 10;
  p->startLifetime = {5, 7};
  p->startSpeed = {1.5f, 2.5f};
  p->startSize = {2.0f, 3.5f};
  p->startRotation = {0, 360};
  p->startColor = eng::MinMaxColor{{0.35f, 0.35f, 0.36f, 0.55f}, {0.55f, 0.55f, 0.56f, 0.45f}};
  p->endColor = {1.2f, 1.2f, 1.2f, 0.0f};
  p->endSize = 3.5f;
  p->angle = 12;
  p->radius = 0.8f;
  p->force = {1.2f, 0.2f, 0.4f};
  // Headroom over the steady load: 10 particles a second living at most 7 s gives about 70 alive.
  p->maxParticles = 200;
  ++counts(s).particleSystems;
  if (!fire) return;
  // As a child of the smoke object, the flame inherits its position and its upward rotation, so
  // neither is set again.
  eng::Object* f = s.createObject("Fire", o);
  auto* q = f->addComponent<eng::ParticleSystem>();
  q->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  q->rateOverTime = 40;
  q->startLifetime = {0.5f, 0.9f};
  q->startSpeed = {1.0f, 2.5f};
  q->startSize = {1.0f, 1.8f};
  q->startColor = eng::MinMaxColor{{1.0f, 0.55f, 0.15f, 0.9f}, {1.0f, 0.8f, 0.3f, 0.8f}};
  q->endColor = {1.0f, 0.4f, 0.2f, 0.0f};
  q->endSize = 0.3f;
  q->angle = 15;
  q->radius = 0.7f;
  auto mat = eng::Material::create(eng::Material::Shader::Particles, "Fire");
  mat->setBlendMode(eng::Material::BlendMode::Additive);
  mat->setMainTexture(nullptr);
  q->material = mat;
  ++counts(s).particleSystems;
}

// Light, sky, fog.
void addLightSkyAndFog(eng::Scene& s, const DemoArt& a, const CityOptions& opt) {
  eng::RenderSettings& rs = eng::RenderSettings::of(s);
  // A new sky material is made for each build, so the night exposure set below cannot carry over
  // into a day scene.
  rs.skybox = eng::Material::createSky("DemoSky");
  rs.fog = true;
  rs.fogMode = eng::RenderSettings::FogMode::ExponentialSquared;
  rs.fogDensity = opt.night ? 0.0045f : 0.0032f;
  rs.fogFromSky = true;
  eng::Object* sunObj = s.createObject("Sun");
  sunObj->transform().setEulerAngles({42, -35, 0});
  auto* sun = sunObj->addComponent<eng::Light>(eng::Light::Type::Directional);
  sun->shadows = true;
  sun->color = {1.0f, 0.95f, 0.86f, 1};
  sun->intensity = opt.night ? 0.04f : 0.95f;
  rs.sun = sun;
  if (opt.night) {
    rs.skybox->setFloat("_Exposure", 0.12f);
    rs.ambientLight = {0.16f, 0.18f, 0.28f, 1};
    a.buildingMat->enableKeyword("_EMISSION");
    a.buildingMat->setTexture("_EmissionMap", a.windowsLit);
    a.buildingMat->setColor("_EmissionColor", {0.9f, 0.9f, 0.9f, 1});
  } else {
    rs.ambientLight = {0.78f, 0.84f, 0.95f, 1};
    // The building material is shared by the whole process, so the day branch must undo what a
    // night build switched on. Without this, loading DemoNight and then Demo would leave the
    // windows lit by day.
    a.buildingMat->disableKeyword("_EMISSION");
    a.buildingMat->setTexture("_EmissionMap", nullptr);
  }
}

// Ground and roads in tiles of one shared mesh each: instanced, so a lamp lights (and the
// renderer shades with it) only the tiles it reaches.
void addGroundAndRoads(eng::Scene& s, const DemoArt& a) {
  eng::Object* ground = s.createObject("Ground");
  // 16 by 16 tiles of 100 m cover -800 to 800 m on both axes, far beyond the town's 210 m, so the
  // ground runs on past the last road.
  for (int gx = -8; gx < 8; ++gx)
    for (int gz = -8; gz < 8; ++gz)
      addRenderer(s, "GroundTile", a.ground, a.groundMat, {(float(gx) + 0.5f) * 100.0f, -0.02f, (float(gz) + 0.5f) * 100.0f},
                  glm::vec4(1), ground)->getComponent<eng::MeshRenderer>()->castShadows = false;
  {
    // Street segments of one block's length, u across the road, v along it (a dash per 12 m).
    auto segment = eng::Mesh::box({kRoad, 0.04f, kPitch}, 1.0f / kRoad);
    segment->setName("RoadSegment");
    eng::Object* roads = s.createObject("Roads");
    // Eleven roads each way close the grid on both sides: 11 * 10 * 2 = 220 segments.
    for (int i = 0; i <= kBlocks; ++i)
      for (int j = 0; j < kBlocks; ++j) {
        // c is the road's fixed coordinate and t the middle of the segment along it. Segments run
        // from one crossing's centre to the next: for j = 0, t is -183 and the segment covers -204
        // to -162.
        float c = roadCenter(i), t = roadCenter(j) + kPitch * 0.5f;
        for (int dir = 0; dir < 2; ++dir) {
          // Roads of both directions overlap at the crossings. Raising the second direction by 5
          // mm keeps their surfaces from lying in the same plane and flickering.
          eng::Object* o = addRenderer(s, "Road", segment, a.roadMat, dir == 0 ? glm::vec3(c, 0, t) : glm::vec3(t, 0.005f, c),
                                       glm::vec4(1), roads);
          // The segment mesh is long in Z, so roads running along X need a quarter turn.
          if (dir == 1) o->transform().setLocalEulerAngles({0, 90, 0});
          o->getComponent<eng::MeshRenderer>()->castShadows = false;
        }
      }
  }
}

// Blocks: sidewalk slab, three buildings and a small park per block.
void addBlocks(eng::Scene& s, const DemoArt& a) {
  eng::Object* city = s.createObject("City");
  for (int bx = 0; bx < kBlocks; ++bx)
    for (int bz = 0; bz < kBlocks; ++bz) {
      glm::vec3 c{blockCenter(bx), 0, blockCenter(bz)};
      addRenderer(s, "Sidewalk", a.sidewalk, a.plainMat, c + glm::vec3(0, 0.1f, 0), {0.72f, 0.72f, 0.70f, 1}, city);
      // Picks which of the four lots becomes the park, leaving three buildings: 300 over the 100
      // blocks, with two trees in each park.
      int park = eng::Random::range(0, 4);
      float dc = std::hypot(c.x, c.z);
      for (int lot = 0; lot < 4; ++lot) {
        // Bit 0 of lot picks the X side and bit 1 the Z side, so lot 2 sits at (-7, +7) from the
        // block centre.
        glm::vec3 lc = c + glm::vec3((lot & 1) ? 7.0f : -7.0f, 0.2f, (lot & 2) ? 7.0f : -7.0f);
        if (lot == park) {
          for (int t = 0; t < 2; ++t) {
            glm::vec3 tp = lc + glm::vec3(eng::Random::range(-3.5f, 3.5f), 0, eng::Random::range(-3.5f, 3.5f));
            eng::Object* tree = addRenderer(s, "Tree", a.tree, a.plainMat, tp, glm::vec4(glm::vec3(eng::Random::range(0.85f, 1.1f)), 1), city);
            float sc = eng::Random::range(0.8f, 1.3f);
            tree->transform().setLocalScale(glm::vec3(sc));
            tree->transform().setLocalEulerAngles({0, eng::Random::range(0.0f, 360.0f), 0});
            detail(tree, 320);
            ++counts(s).trees;
          }
          continue;
        }
        // Taller towers towards the middle of town.
        float centrality = std::max(0.0f, 1.0f - dc / (kHalf * 1.1f));
        // Picks a row of kFloors. At the innermost block, 21 m out, centrality is about 0.91 and
        // adds 2.47, giving 2 to 5 before the clamp, so 5 to 14 floors; the clamp keeps 5 from
        // running past the table. At the far corner, 276 m out, centrality is 0 and the result is
        // 0 to 2, so 2 to 5 floors.
        int hi = std::clamp(int(eng::Random::range(0.0f, 2.6f) + centrality * centrality * 3.0f), 0, 4);
        int fi = eng::Random::range(0, 2);
        eng::Object* b = addRenderer(s, "Building", a.building[fi][hi], a.buildingMat, lc, buildingColor(), city);
        // Quarter turns vary the facades while keeping walls parallel to the streets.
        b->transform().setLocalEulerAngles({0, 90.0f * float(eng::Random::range(0, 4)), 0});
        ++counts(s).buildings;
        if (eng::Random::range(0, 3) == 0) {
          // Roof height in the building's own space, as the box is its child: 14 floors * 3.5 m =
          // 49 m, with the box placed at 49.8.
          float top = float(DemoArt::kFloors[hi]) * DemoArt::kFloor;
          addRenderer(s, "RoofBox", a.roofTop, a.plainMat, {eng::Random::range(-2.0f, 2.0f), top + 0.8f, eng::Random::range(-2.0f, 2.0f)},
                      {0.6f, 0.6f, 0.62f, 1}, b);
        }
      }
    }
}

// Street lamps with point lights along two avenues.
void addStreetLamps(eng::Scene& s, const DemoArt& a, const CityOptions& opt) {
  for (int i = 0; i < 16; ++i) {
    // Lamps 0 to 7 line road 4 and 8 to 15 line road 6, each standing 4 m past the edge of a
    // crossing with roads 2 to 9.
    float z = roadCenter(2 + (i % 8)) + kRoad * 0.5f + 4.0f;
    // The offset of 6.5 m puts the pole half a metre beyond the 6 m half-width of the road.
    float x = roadCenter(i < 8 ? 4 : 6) + (i < 8 ? -6.5f : 6.5f);
    eng::Object* lamp = addRenderer(s, "Lamp", a.lampPole, a.plainMat, {x, 0.2f, z});
    // Turns the lamp's local +Z, where bulb and light hang 1.45 m out, towards the road from
    // either side.
    lamp->transform().setLocalEulerAngles({0, i < 8 ? 90.0f : -90.0f, 0});
    detail(lamp, 220);
    eng::Object* bulb = addRenderer(s, "Bulb", a.lampBulb, a.glowMat, {0, 5.85f, 1.45f}, glm::vec4(1), lamp);
    bulb->getComponent<eng::MeshRenderer>()->castShadows = false;
    detail(bulb, 260);
    eng::Object* lo = s.createObject("LampLight", lamp);
    lo->transform().setLocalPosition({0, 5.4f, 1.45f});
    auto* l = lo->addComponent<eng::Light>(eng::Light::Type::Point);
    l->color = {1.0f, 0.8f, 0.5f, 1};
    l->intensity = opt.night ? 2.2f : 0.6f;
    l->range = 16.0f;
    ++counts(s).lamps;
  }
}

// Cars in the lanes of the roads, driving and wrapping around town.
void addTraffic(eng::Scene& s, const DemoArt& a) {
  for (int i = 0; i < 30; ++i) {
    bool alongZ = i % 2 == 0;
    // Draws from the inner roads only, leaving the outermost ones empty.
    int road = eng::Random::range(1, kBlocks);
    float lane = (eng::Random::range(0, 2) == 0 ? -1.0f : 1.0f) * 3.0f;
    float t = eng::Random::range(-kHalf, kHalf);
    glm::vec3 p = alongZ ? glm::vec3(roadCenter(road) + lane, 0.02f, t) : glm::vec3(t, 0.02f, roadCenter(road) + lane);
    static const glm::vec4 paints[] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.25f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1},
                                       {0.15f, 0.15f, 0.16f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
    eng::Object* car = addRenderer(s, "Car", a.car, a.plainMat, p, paints[eng::Random::range(0, 6)]);
    // Heading follows from the lane so that opposite lanes drive in opposite directions: on a Z
    // road lane +3 faces +Z, on an X road it faces -X. Changing one sign alone would send cars
    // against their lane.
    float yaw = alongZ ? (lane > 0 ? 0.0f : 180.0f) : (lane > 0 ? 270.0f : 90.0f);
    car->transform().setEulerAngles({0, yaw, 0});
    car->setTag("Car");
    auto* m = car->addComponent<Mover>();
    m->speed = eng::Random::range(6.0f, 12.0f);
    // Matches the range of t above, so cars start inside the limit and wrap at the edge of the
    // town.
    m->limit = kHalf;
    ++counts(s).cars;
  }
  // A wrecked car on fire, smoking.
  {
    // The wreck gets no Mover and is not added to the car tally; only its smoke and fire are
    // counted.
    glm::vec3 wreck{roadCenter(5) + 3.0f, 0.02f, blockCenter(3)};
    eng::Object* car = addRenderer(s, "Wreck", a.car, a.plainMat, wreck, {0.12f, 0.11f, 0.1f, 1});
    car->transform().setEulerAngles({0, 30, 8});
    addSmoke(s, wreck + glm::vec3(0, 1.0f, 0), true);
  }
  // Three columns over lots at fixed heights of 45, 35 and 25 m, whatever height the building
  // below was given.
  for (int i = 0; i < 3; ++i) addSmoke(s, {blockCenter(2 + i * 3) + 7, 45.0f - 10.0f * float(i), blockCenter(7 - i * 2) - 7}, false);
}

// People on the sidewalks.
void addPeople(eng::Scene& s, const DemoArt& a) {
  for (int i = 0; i < 50; ++i) {
    int bx = eng::Random::range(0, kBlocks), bz = eng::Random::range(0, kBlocks);
    glm::vec3 c{blockCenter(bx), 0.2f, blockCenter(bz)};
    bool alongZ = eng::Random::range(0, 2) == 0;
    // Walkers keep 13.8 m from the block centre, between a 12.5 m wide building on a lot, which
    // ends at 7 + 6.25 = 13.25 m, and the block edge at 15 m.
    float side = eng::Random::range(0, 2) == 0 ? -13.8f : 13.8f;
    glm::vec3 p = c + (alongZ ? glm::vec3(side, 0, eng::Random::range(-13.0f, 13.0f)) : glm::vec3(eng::Random::range(-13.0f, 13.0f), 0, side));
    static const glm::vec4 shirts[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.9f, 0.85f, 1},
                                       {0.25f, 0.6f, 0.3f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.9f, 0.6f, 0.2f, 1}};
    eng::Object* person = addRenderer(s, "Person", a.personBody, a.plainMat, p + glm::vec3(0, 0.72f, 0), shirts[eng::Random::range(0, 6)]);
    person->setTag("Character");
    detail(person, 170);
    // The head is a child of the body and moves with it, so it needs no Mover.
    detail(addRenderer(s, "Head", a.personHead, a.plainMat, {0, 0.9f, 0}, {0.86f, 0.68f, 0.55f, 1}, person), 140);
    // The heading runs along the chosen side, so a walker stays on its sidewalk line and crosses
    // the roads between blocks.
    person->transform().setEulerAngles({0, alongZ ? (eng::Random::range(0, 2) ? 0.0f : 180.0f) : (eng::Random::range(0, 2) ? 90.0f : 270.0f), 0});
    auto* m = person->addComponent<Mover>();
    m->speed = eng::Random::range(0.8f, 1.6f);
    m->limit = kHalf;
    ++counts(s).people;
  }
}

// A fountain in the central square: a transparent pool and bursts of spray.
void addFountain(eng::Scene& s, const DemoArt& a) {
  {
    // Road 5 crosses road 5 at (6, 6), the crossing nearest the origin.
    glm::vec3 f{roadCenter(5), 0.0f, roadCenter(5)};
    addRenderer(s, "Fountain", a.fountain, a.plainMat, f);
    eng::Object* pool = addRenderer(s, "Pool", eng::Mesh::cylinder(2.9f, 0.1f, 24), a.waterMat, f + glm::vec3(0, 0.66f, 0));
    pool->getComponent<eng::MeshRenderer>()->castShadows = false;
    eng::Object* spray = s.createObject("Spray");
    spray->transform().setPosition(f + glm::vec3(0, 1.6f, 0));
    spray->transform().setEulerAngles({-90, 0, 0});
    auto* p = spray->addComponent<eng::ParticleSystem>();
    p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    p->duration = 0.5f;
    p->rateOverTime = 60;
    p->bursts = {{0.0f, 25, 1, 0.01f}};
    p->startLifetime = {1.2f, 1.6f};
    p->startSpeed = {5.5f, 7.0f};
    p->startSize = {0.15f, 0.3f};
    p->startColor = glm::vec4(0.8f, 0.9f, 1.0f, 0.7f);
    p->endColor = {1, 1, 1, 0.2f};
    p->gravityModifier = 1.0f;
    p->angle = 14;
    p->radius = 0.15f;
    ++counts(s).particleSystems;
  }
}

// Cameras: the orbiting main camera and a top-down radar drawing into a texture.
eng::Object* addCameras(eng::Scene& s) {
  eng::Object* camObj = s.createObject("Main Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<eng::Camera>();
  cam->fieldOfView = 55;
  cam->farClipPlane = 1200;
  auto* orbit = camObj->addComponent<Orbit>();
  // Set these before the LateUpdate call below, or the first placement would use Orbit's default
  // radius and height.
  orbit->center = {0, 4, 0};
  orbit->radius = 125;
  orbit->height = 38;
  orbit->LateUpdate();  // placed before the first frame draws

  eng::Object* radarObj = s.createObject("RadarCamera");
  radarObj->transform().setPosition({0, 300, 0});
  radarObj->transform().setEulerAngles({90, 0, 0});
  auto* radar = radarObj->addComponent<eng::Camera>();
  radar->orthographic = true;
  radar->orthographicSize = 140;
  radar->nearClipPlane = 1;
  radar->farClipPlane = 600;
  radar->depth = -1;
  radar->clearFlags = eng::Camera::ClearFlags::SolidColor;
  radar->backgroundColor = {0.1f, 0.14f, 0.12f, 1};
  radar->applyFog = false;
  // Clears bit 8 only, so trees, lamps, people and their heads are left out while buildings and
  // cars still show.
  radar->cullingMask = ~(1u << DemoArt::kDetailLayer);
  radar->targetTexture = eng::Texture::renderTarget(256, 256, "RadarTexture");
  // The overlay shares ownership of the texture the radar camera renders into, and it skips the
  // radar picture while this pointer is null.
  s.system<Overlay>().radar = radar->targetTexture;
  return camObj;
}

// Rain over the camera.
void addRain(eng::Scene& s, eng::Object* camera, const CityOptions& opt) {
  if (!opt.rain) return;
  eng::Object* rain = s.createObject("Rain");
  rain->transform().setEulerAngles({90, 0, 0});  // the box emits along +Z: downwards
  // The emitter travels with the camera, so a 160 m square of rain is enough to surround the view
  // instead of covering the town.
  auto* f = rain->addComponent<Follow>();
  f->target = camera;
  f->offset = {0, 60, 0};
  auto* p = rain->addComponent<eng::ParticleSystem>();
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->shape = eng::ParticleSystem::Shape::Box;
  p->boxSize = {160, 160, 1};
  p->rateOverTime = opt.night ? 2500.0f : 1500.0f;
  // At 20 to 24 m/s a drop covers 64 to 76.8 m in its life, enough to pass the camera 60 m below
  // the emitter.
  p->startLifetime = 3.2f;
  p->startSpeed = {20, 24};
  p->startSize = 0.05f;
  p->startColor = glm::vec4(0.75f, 0.8f, 0.9f, 0.45f);
  p->renderMode = eng::ParticleSystem::RenderMode::Stretched;
  p->lengthScale = 1.0f;
  p->velocityScale = 0.05f;
  // Must stay above rate times lifetime: 2500 * 3.2 = 8000 drops at night, 4800 by day.
  p->maxParticles = 9000;
  ++counts(s).particleSystems;
}

}  // namespace

std::string CityCounts::text() const {
  return std::to_string(buildings) + " buildings, " + std::to_string(cars) + " cars, " + std::to_string(people) +
         " people, " + std::to_string(trees) + " trees, " + std::to_string(lamps) + " lamps, " +
         std::to_string(particleSystems) + " particle systems";
}

CityCounts cityCounts(const eng::Scene& scene) {
  // Only looks the system up, as the scene is const; null means nothing was tallied here and gives
  // zero counts.
  const CountsOfScene* held = scene.findSystem<CountsOfScene>();
  return held ? held->counts : CityCounts{};
}

void buildCity(eng::Scene& s, const CityOptions& opt) {
  const DemoArt& a = art();
  addLightSkyAndFog(s, a, opt);
  addGroundAndRoads(s, a);
  addBlocks(s, a);
  addStreetLamps(s, a, opt);
  addTraffic(s, a);
  addPeople(s, a);
  addFountain(s, a);
  eng::Object* camera = addCameras(s);
  addRain(s, camera, opt);
}

void registerDemoScenes(eng::SceneManager& scenes) {
  scenes.add("Demo", [](eng::Scene& s) { buildCity(s, CityOptions{}); });
  // The values fill night and rain in declaration order, so a field inserted before them in
  // CityOptions would shift their meaning.
  scenes.add("DemoNight", [](eng::Scene& s) { buildCity(s, CityOptions{true, true}); });
}

}  // namespace demo
