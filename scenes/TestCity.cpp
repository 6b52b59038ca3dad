// The test city: a gridded plain with one named fixture per behaviour a script or test sets up
// (ledges, a low ceiling, a wall, water, a road, a slope, a runway, a block), the objects every
// game scene has, and marked spots where later fixtures (vehicles, people) go. Positions are the
// fixtures' own; scripts read them from the scene instead of hard-coding them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/Managers/StreetLamps.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "scenes/Aircraft.h"
#include "scenes/CityLayout.h"
#include "scenes/CityScene.h"
#include "scenes/DayNight.h"
#include "scenes/GameScenes.h"
#include "scenes/ItemFixtures.h"
#include "scenes/PeopleFixtures.h"
#include "scenes/LaunchSettings.h"
#include "scenes/MapRadar.h"
#include "scenes/Missions.h"
#include "scenes/Pointer.h"
#include "scenes/StaticGeometry.h"
#include "scenes/TestHooks.h"
#include "scenes/Traffic.h"
#include "scenes/TutorialSetup.h"
#include "scenes/VehicleFixtures.h"

namespace Scenes {

namespace Layers = VeltramSystem::Layers;

namespace TestCityPlan {
// Drop heights of the two ledges: walked off at 2 m/s they land at 13.40 and 12.91 m/s (gravity
// -15 at 60 frames/s gives landing speeds in steps of 0.25 m/s; each height sits mid-step).
inline constexpr float kLedgeKillHeight = 6.15f;
inline constexpr float kLedgeSafeHeight = 5.65f;
// Start marks stand this far above a surface, so a saved position seeded there finds it below.
inline constexpr float kSeedLift = 0.05f;
// The hero's capsule top above the floor he stands on (the capsule settles its skin width,
// 2 cm, above the floor: 1 cm lower than where the rig places it).
inline constexpr float kCapsuleTop = 1.82f;
}  // namespace TestCityPlan

namespace {

const glm::vec4 kFloor{0.80f, 0.80f, 0.78f, 1};
const glm::vec4 kRoad{0.27f, 0.28f, 0.30f, 1};
const glm::vec4 kKill{0.80f, 0.28f, 0.22f, 1};
const glm::vec4 kSafe{0.32f, 0.66f, 0.34f, 1};
const glm::vec4 kWall{0.62f, 0.60f, 0.70f, 1};
const glm::vec4 kConcrete{0.62f, 0.62f, 0.60f, 1};
const glm::vec4 kTile{0.62f, 0.80f, 0.86f, 1};
const glm::vec4 kWood{0.50f, 0.36f, 0.22f, 1};

class TestCityBuilder {
public:
  explicit TestCityBuilder(eng::Scene& scene) : scene_(scene), geo_(StaticGeometry::of(scene)) {}

  void build() {
    // Characters and traffic stay near the start: only that part is baked for them.
    geo_.setNavBounds({-140.0f, -165.0f}, {140.0f, 275.0f});
    ground();
    ledges();
    lowCeiling();
    wallBehind();
    pool();
    shallowWater();
    lake();
    road();
    runway();
    heliArea();
    spots();
  }

private:
  void solid(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color,
             const std::string& tag = "", int layer = Layers::Ground) {
    geo_.box({.name = name, .center = (lo + hi) * 0.5f, .size = hi - lo, .material = CityMaterial::Props, .color = color,
              .layer = layer, .tag = tag});
  }

  // One "Ground" object over the whole area, its colliders leaving holes for the sunken pool and
  // lake; drawn as a gridded floor.
  void ground() {
    const Rect area{{-1000.0f, -1000.0f}, {1000.0f, 1000.0f}};
    std::vector<Rect> holes = {poolHole(), lakeHole()};
    std::vector<float> xs{area.min.x, area.max.x}, zs{area.min.y, area.max.y};
    for (const Rect& h : holes) {
      xs.insert(xs.end(), {h.min.x, h.max.x});
      zs.insert(zs.end(), {h.min.y, h.max.y});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    eng::Object* ground = scene_.createObject("Ground");
    ground->setTag("Ground");
    ground->setLayer(Layers::Ground);
    MergedMesh floor;
    const float depth = 8.0f;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      for (size_t j = 0; j + 1 < zs.size(); ++j) {
        Rect cell{{xs[i], zs[j]}, {xs[i + 1], zs[j + 1]}};
        if (cell.size().x <= 0.0f || cell.size().y <= 0.0f) continue;
        bool hole = false;
        for (const Rect& h : holes) hole = hole || h.contains(cell.center());
        if (hole) continue;
        glm::vec3 center{cell.center().x, -depth * 0.5f, cell.center().y};
        glm::vec3 size{cell.size().x, depth, cell.size().y};
        ground->addComponent<eng::BoxCollider>(size, center);
        geo_.addNavBox(center, size);
        floor.tiledBox(center, size, kFloor, 0.1f);
      }
    geo_.visual("Ground_Look", floor, CityMaterial::TestGrid, ground);
  }

  void ledges() {
    using namespace TestCityPlan;
    // Each platform's +Z edge is the drop; the start marks stand just inside it, facing off.
    struct L { const char* name; float x, h; glm::vec4 color; };
    for (L l : {L{"Ledge_Kill", -40.0f, kLedgeKillHeight, kKill}, L{"Ledge_Safe", -55.0f, kLedgeSafeHeight, kSafe}}) {
      solid(l.name, {l.x - 4.0f, 0.0f, 16.0f}, {l.x + 4.0f, l.h, 24.0f}, l.color);
      geo_.marker(std::string(l.name) + "_Start", {l.x, l.h + kSeedLift, 24.0f - 0.35f}, 0.0f);
    }
  }

  void lowCeiling() {
    // A slab just clear of the standing hero's head, on a layer that is never ground.
    float under = TestCityPlan::kCapsuleTop + 0.05f;
    geo_.box({.name = "LowCeiling", .center = {-25.0f, under + 0.15f, -20.0f}, .size = {4.0f, 0.3f, 4.0f},
              .material = CityMaterial::Props, .color = kWall, .layer = kObstacleLayer});
    for (float dx : {-1.85f, 1.85f})  // two posts carry it, clear of the hero underneath
      geo_.box({.name = "LowCeiling_Post", .center = {-25.0f + dx, under * 0.5f, -21.85f}, .size = {0.3f, under, 0.3f},
                .material = CityMaterial::Props, .color = kWall, .layer = kObstacleLayer});
    geo_.marker("LowCeiling_Start", {-25.0f, 0.0f, -20.0f}, 0.0f);
  }

  void wallBehind() {
    geo_.marker("Wall_Behind_Start", {25.0f, 0.0f, -20.0f}, 0.0f);
    geo_.box({.name = "Wall_Behind", .center = {25.0f, 1.5f, -23.25f}, .size = {6.0f, 3.0f, 0.5f},
              .material = CityMaterial::Props, .color = kWall, .layer = Layers::Default});
  }

  static Rect poolHole() { return {{95.0f, -40.0f}, {105.0f, -30.0f}}; }
  static Rect lakeHole() { return {{-250.0f, 150.0f}, {-150.0f, 250.0f}}; }

  void pool() {
    const Rect h = poolHole();
    const float surface = -0.3f, floorTop = -3.0f;
    solid("Water_Pool_Floor", {h.min.x, floorTop - 1.0f, h.min.y}, {h.max.x, floorTop, h.max.y}, kTile, "Ground");
    // The ramp runs down into the pool along its west side: drive or walk in from the north end.
    geo_.ramp({.name = "Water_Pool_Ramp", .from = {h.min.x + 2.0f, 0.0f, h.min.y}, .to = {h.min.x + 2.0f, floorTop, h.max.y},
               .width = 4.0f, .thickness = 0.5f, .material = CityMaterial::Props, .color = kConcrete, .tag = "Ground"});
    geo_.water({.name = "Water_Pool", .surfaceCenter = {h.center().x, surface, h.center().y}, .size = h.size(), .depth = 3.0f});
    geo_.marker("Water_Pool_Start", {h.min.x + 2.0f, 0.0f, h.min.y - 1.0f}, 0.0f);
  }

  void shallowWater() {
    // Two volumes overlapping by 2 m along z over the flat floor; walking +Z crosses A, both, B.
    const float surface = 0.6f, depth = 1.0f;
    geo_.water({.name = "Water_A", .surfaceCenter = {45.0f, surface, 45.0f}, .size = {10.0f, 10.0f}, .depth = depth});
    geo_.water({.name = "Water_B", .surfaceCenter = {45.0f, surface, 53.0f}, .size = {10.0f, 10.0f}, .depth = depth});
    MergedMesh tiles;
    tiles.quad({45.0f, 0.01f, 49.0f}, {0, 1, 0}, {10.0f, 18.0f}, kTile);
    geo_.visual("Water_AB_Floor", tiles, CityMaterial::Props, nullptr, false);
    geo_.marker("Water_AB_Start", {45.0f, 0.0f, 36.0f}, 0.0f);
  }

  void lake() {
    const Rect h = lakeHole();
    const float surface = -0.5f, floorTop = -4.0f;
    solid("Water_Lake_Floor", {h.min.x, floorTop - 1.0f, h.min.y}, {h.max.x, floorTop, h.max.y}, {0.50f, 0.46f, 0.36f, 1}, "Ground");
    geo_.water({.name = "Water_Lake", .surfaceCenter = {h.center().x, surface, h.center().y}, .size = h.size(),
                .depth = surface - floorTop + 0.5f});
    // A dock out from the south shore, and a beach to walk out of the water.
    solid("Water_Lake_Dock", {-204.0f, -0.2f, h.min.y - 6.0f}, {-196.0f, 0.2f, h.min.y + 40.0f}, kWood, "Ground");
    MergedMesh posts;
    for (float z = h.min.y + 4.0f; z < h.min.y + 40.0f; z += 6.0f)
      for (float x : {-203.6f, -196.4f}) posts.cylinder({x, floorTop, z}, 0.2f, 4.0f, {0.36f, 0.26f, 0.18f, 1}, 8);
    geo_.visual("Water_Lake_DockPosts", posts, CityMaterial::Props);
    geo_.ramp({.name = "Water_Lake_Beach", .from = {-235.0f, 0.0f, h.min.y}, .to = {-235.0f, -3.0f, h.min.y + 12.0f}, .width = 10.0f,
               .thickness = 0.6f, .material = CityMaterial::Props, .color = {0.76f, 0.70f, 0.52f, 1}, .tag = "Ground"});
    geo_.marker("Water_Lake_DockEnd", {-200.0f, 0.2f + TestCityPlan::kSeedLift, h.min.y + 39.0f}, 0.0f);
    geo_.marker("Spot_Boat_Test", {-192.0f, surface, h.min.y + 25.0f}, 0.0f);
  }

  void road() {
    // A 360 m road along +Z with the 15° slope rising behind its start.
    solid("Road_Straight", {115.0f, -0.1f, -60.0f}, {125.0f, 0.02f, 300.0f}, kRoad, "Ground");
    MergedMesh marks;
    for (float z = -56.0f; z < 298.0f; z += 8.0f) marks.quad({120.0f, 0.03f, z}, {0, 1, 0}, {0.15f, 4.0f}, {0.93f, 0.93f, 0.90f, 1});
    geo_.visual("Road_Straight_Marks", marks, CityMaterial::Markings, nullptr, false);
    const float slope = glm::radians(15.0f), len = 24.0f;
    glm::vec3 top{120.0f, 0.02f + len * std::sin(slope), -60.0f - len * std::cos(slope)};
    geo_.ramp({.name = "Slope_Back", .from = {120.0f, 0.02f, -60.0f}, .to = top, .width = 10.0f, .thickness = 0.6f,
               .material = CityMaterial::Props, .color = kRoad, .tag = "Ground"});
    solid("Slope_Back_Top", {115.0f, 0.0f, top.z - 10.0f}, {125.0f, top.y, top.z}, kConcrete, "Ground");
  }

  void runway() {
    solid("Runway", {-340.0f, -0.1f, -100.0f}, {-300.0f, 0.03f, 500.0f}, kRoad, "Ground");
    MergedMesh marks;
    for (float z = -80.0f; z < 490.0f; z += 30.0f) marks.quad({-320.0f, 0.04f, z}, {0, 1, 0}, {0.9f, 15.0f}, {0.95f, 0.95f, 0.92f, 1});
    for (float x : {-338.0f, -302.0f}) marks.quad({x, 0.04f, 200.0f}, {0, 1, 0}, {0.5f, 598.0f}, {0.95f, 0.95f, 0.92f, 1});
    geo_.visual("Runway_Marks", marks, CityMaterial::Markings, nullptr, false);
    // 300 m ahead of the plane's spot, and a tall wall 400 m past the runway's end.
    geo_.box({.name = "Obstacle_Runway", .center = {-320.0f, 5.0f, 210.0f}, .size = {12.0f, 10.0f, 6.0f},
              .material = CityMaterial::Props, .color = kKill, .layer = Layers::Default});
    geo_.box({.name = "Wall_Air", .center = {-320.0f, 100.0f, 900.0f}, .size = {400.0f, 200.0f, 4.0f},
              .material = CityMaterial::Props, .color = kWall, .layer = Layers::Default});
    geo_.marker("Spot_Plane_Test", {-320.0f, 0.03f, -90.0f}, 0.0f);
  }

  void heliArea() {
    geo_.marker("Spot_Heli_Test", {-100.0f, 0.0f, -150.0f}, 0.0f);
    geo_.marker("Spot_Heli_Hover", {-100.0f, 20.0f, -150.0f}, 0.0f);
    geo_.box({.name = "Wall_Untagged", .center = {-100.0f, 15.0f, -119.5f}, .size = {30.0f, 30.0f, 1.0f},
              .material = CityMaterial::Props, .color = kWall, .layer = Layers::Default});
    geo_.box({.name = "Block_Ground", .center = {-100.0f, 5.0f, -250.0f}, .size = {10.0f, 10.0f, 10.0f},
              .material = CityMaterial::Props, .color = kSafe, .tag = "Ground"});
    geo_.marker("Spot_Civ_W1", {-104.0f, 0.0f, -125.0f}, 0.0f);
    geo_.marker("Spot_Civ_W2", {-96.0f, 0.0f, -126.0f}, 0.0f);
  }

  void spots() {
    geo_.marker("HeroStart", {0.0f, 0.0f, 0.0f}, 0.0f);
    geo_.marker("GuideEnd", {0.0f, 0.0f, 50.0f}, 0.0f);
    geo_.marker("Spot_Blast", {60.0f, 0.0f, -60.0f}, 0.0f);
    geo_.marker("Spot_Civ_14", {63.0f, 0.0f, -60.0f}, 270.0f);
    geo_.marker("Spot_Civ_16", {57.0f, 0.0f, -60.0f}, 90.0f);
    geo_.marker("Spot_Car_Test", {120.0f, 0.02f, -55.0f}, 0.0f);
    geo_.marker("Spot_Car_B", {120.0f, 0.02f + 15.0f * std::tan(glm::radians(15.0f)), -75.0f}, 0.0f);
    geo_.marker("Spot_Bike_Test", {117.0f, 0.02f, -40.0f}, 0.0f);
    // Past the people and the dummy standing on the road, with 200 m of it ahead.
    geo_.marker("Spot_TrafficCar_Ray", {123.0f, 0.02f, 60.0f}, 0.0f);
    geo_.marker("Spot_Civ_A", {118.0f, 0.02f, 20.0f}, 0.0f);
    geo_.marker("Spot_Civ_B", {122.0f, 0.02f, 30.0f}, 0.0f);
    // Open ground kept free for items (in front of the start) and for people (further on).
    geo_.marker("Spot_Items", {-10.0f, 0.0f, 10.0f}, 0.0f);
    geo_.marker("Spot_Characters", {0.0f, 0.0f, 90.0f}, 0.0f);
  }

  eng::Scene& scene_;
  StaticGeometry& geo_;
};

}  // namespace

namespace {

// Two street lamps for the clock to switch (hidden by day, as in the city).
void addTestLamps(eng::Scene& scene) {
  eng::Object* root = scene.createObject("StreetLamps");
  auto* list = root->addComponent<VeltramSystem::StreetLamps>();
  for (int i = 0; i < 2; ++i) {
    eng::Object* o = scene.createObject("TestLamp_" + std::to_string(i + 1), root);
    o->transform().setPosition({-6.0f + 12.0f * float(i), 5.0f, 6.0f});
    auto* l = o->addComponent<eng::Light>(eng::Light::Type::Point);
    l->color = {1.0f, 0.8f, 0.52f, 1.0f};
    l->range = 15.0f;
    o->setActive(false);
    list->lamps.emplace_back(o);
  }
}

}  // namespace

void BuildTestCity(eng::Scene& scene, const std::string& variant) {
  // Variants change components, not the geometry.
  SetUpAtmosphere(scene, 0.0012f);
  TestCityBuilder(scene).build();
  BuildPlayerAndManagers(scene, {0.0f, 0.0f, 0.0f}, 0.0f);
  AddItemFixtures(scene);
  AddPeopleFixtures(scene);
  AddAircraftFixtures(scene);
  AddTrafficFixtures(scene);
  addTestLamps(scene);
  DayNightSetup clock;
  if (variant.find("DayNight_6_18") != std::string::npos) {
    clock.sunRiseHour = 6.0f;
    clock.sunSetHour = 18.0f;
  }
  AddDayNight(scene, clock);
  // The tour locks every HUD button but one, so the other fixtures run without it.
  if (variant.find("Tutorial") != std::string::npos) AddTutorial(scene);
  AddTestCityVehicles(scene);
  AddTargetPointer(scene, {.hoverOnScreen = !VariantHas(variant, "Pointer_NoHover")});
  AddMapAndRadar(scene, {.showRadar = !VariantHas(variant, "MapRadar_NoRadar")});
  AddMissionFixtures(scene, variant);
  if (LaunchSettings::current().testHooks) AddTestHooks(scene);
  eng::NavMeshSettings nav;
  StaticGeometry::of(scene).bakeNavMesh(nav);
}

}  // namespace Scenes
