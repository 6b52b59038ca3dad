// The "city frame" workload: the benchmark city (201 static boxes), its navigation mesh, 100
// walkers, 30 cars, 50 falling boxes and the hero, stepped headless at 50 Hz with one physics
// step per frame. Prints one JSON line: frame times and their parts, the mesh build and cached
// load, the city build, peak memory and the work counters (equal on every run with one seed).
//
//   city_frame [--seed N] [--warmup FRAMES] [--frames FRAMES] [--layout city_layout.json]
//              [--csv per-frame-times.csv] [--avoidance none|low|medium|good|high]
//              [--walkers N] [--cars N] [--boxes N] [--area N] [--max-car-resets N]
//
// --area N repeats the city N times in tiles 200 m apart (8: 4 × 2), streets joining at the
// seams, so a crowd N times the size walks at the same density.
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/city_frame/CarDriver.h"
#include "bench/city_frame/CityLayout.h"
#include "bench/city_frame/DroppedBox.h"
#include "bench/city_frame/FrameClock.h"
#include "bench/city_frame/FrameStats.h"
#include "bench/city_frame/HeroWalk.h"
#include "bench/city_frame/LaneTraffic.h"
#include "bench/city_frame/StreetGrid.h"
#include "bench/city_frame/Walker.h"
#include "bench/city_frame/WorkCounters.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TempFolder.h"
#include "engine/core/Time.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

using namespace cityframe;

namespace {

// Collision layers and who meets whom: characters never touch cars; boxes touch everything.
constexpr int kWorldLayer = 0, kCharacterLayer = 1, kCarLayer = 2, kBoxLayer = 3;


const char* const kUsage =
    "usage: city_frame [--seed N] [--warmup FRAMES] [--frames FRAMES] [--layout FILE] [--csv FILE]\n"
    "                  [--avoidance none|low|medium|good|high] [--walkers N] [--cars N] [--boxes N] [--area N]\n"
    "                  [--max-car-resets N]\n"
    "  the standard workload: 100 walkers, 30 cars, 50 boxes\n"
    "  --max-car-resets: fail (exit 1) when more cars than that were put back on a street\n";

// Everything the command line can change. parseOptions() bounds the numbers, and the rest of the
// program relies on those bounds, for example on at least one frame and an area of at least 1.
struct Options {
  std::uint64_t seed = 20240601;
  int warmup = 100;
  int frames = 1500;
  std::string layout = CITY_FRAME_LAYOUT;
  std::string csv;  // per-frame times, when given
  eng::NavAvoidance avoidance = eng::NavAvoidance::Good;  // the agent default
  // The workload's size; the defaults are the standard run.
  int walkers = 100;
  int cars = 30;
  int boxes = 50;
  int area = 1;  // times the benchmark city's area
  long maxCarResets = -1;  // none: any number passes
};

// The position in the table is the enum value, so the names must stay in the order of
// eng::NavAvoidance, counted from zero. An unknown name leaves *out as it was.
bool parseAvoidance(const std::string& v, eng::NavAvoidance* out) {
  const char* names[] = {"none", "low", "medium", "good", "high"};
  for (int i = 0; i < 5; ++i)
    if (v == names[i]) {
      *out = eng::NavAvoidance(i);
      return true;
    }
  return false;
}

// The reverse of parseAvoidance(); the two tables must stay the same so that the report repeats
// the word given on the command line.
const char* avoidanceName(eng::NavAvoidance a) {
  const char* names[] = {"none", "low", "medium", "good", "high"};
  return names[int(a)];
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A whole number in [lo, hi] and nothing else.
template <class T>
bool parseNumber(const char* text, long lo, long hi, T* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // "12x" stops at the x and leaves *end non-zero, and an empty text leaves end at its start. *out
  // is written only after every test has passed, so a bad value keeps the default.
  if (!end || *end || end == text || v < lo || v > hi) return false;
  *out = T(v);
  return true;
}

// Options come in name and value pairs, and a repeated option takes its last value. Returning
// false makes main() print the usage text and exit with 2, which is also how --help ends; *o may
// then be partly filled.
bool parseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return false;
    // --help is tested before this because it is the one option that stands without a value.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "city_frame: %s needs a value\n", a.c_str());
      return false;
    }
    // Steps over the value, so the loop's own increment lands on the next option name.
    const char* v = argv[++i];
    bool ok = true;
    if (a == "--seed") ok = parseNumber(v, 0, 0x7fffffffL, &o->seed);
    else if (a == "--warmup") ok = parseNumber(v, 0, 1000000, &o->warmup);
    else if (a == "--frames") ok = parseNumber(v, 1, 1000000, &o->frames);
    else if (a == "--layout") o->layout = v;
    else if (a == "--csv") o->csv = v;
    else if (a == "--avoidance") ok = parseAvoidance(v, &o->avoidance);
    else if (a == "--walkers") ok = parseNumber(v, 0, 10000, &o->walkers);
    else if (a == "--cars") ok = parseNumber(v, 0, 2000, &o->cars);
    else if (a == "--boxes") ok = parseNumber(v, 0, 20000, &o->boxes);
    else if (a == "--area") ok = parseNumber(v, 1, 64, &o->area);
    else if (a == "--max-car-resets") ok = parseNumber(v, 0, 1000000, &o->maxCarResets);
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "city_frame: bad option or value: %s %s\n", a.c_str(), v);
      return false;
    }
  }
  return true;
}

// FNV-1a over the bits of every moving thing's final position: a stronger repeat check than the
// counters alone.
struct StateHash {
  std::uint64_t h = 1469598103934665603ull;
  void add(const glm::vec3& v) {
    for (float f : {v.x, v.y, v.z}) {
      // The float's bits are copied out and fed in low byte first by shifting, so the host's byte
      // order does not matter. Equality here is exact: 0.0 and -0.0 hash differently, and so do
      // positions that differ only in the last bit.
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
    }
  }
};

// Appends one named group and a trailing comma, so the caller must always write another member
// after it before closing the object.
void printStats(std::string& out, const char* name, const std::vector<double>& ms) {
  FrameStats s = FrameStats::of(ms);
  char buf[200];
  std::snprintf(buf, sizeof buf, "\"%s\":{\"mean\":%.4f,\"median\":%.4f,\"p95\":%.4f,\"max\":%.4f},", name, s.mean,
                s.median, s.p95, s.max);
  out += buf;
}

}  // namespace

// Runs in stages that depend on each other: options, layout, scene systems, static city,
// navigation mesh, actors, warm-up, measured frames, report. It returns 2 for a bad command line
// and 1 when a stage or a closing check fails. The closing checks come after the JSON line is
// printed, so the figures of a run that fails them can still be read.
int main(int argc, char** argv) {
  Options opt;
  if (!parseOptions(argc, argv, &opt)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  std::string error;
  const std::vector<CityBox> layout = loadCityLayout(opt.layout, &error);
  // An empty layout counts as a failed load. Stopping here also keeps the remainder by
  // layout.size() further down from dividing by zero.
  if (layout.empty()) {
    std::fprintf(stderr, "city_frame: %s\n", error.c_str());
    return 1;
  }
  const StreetGrid grid = StreetGrid::forArea(opt.area);
  std::vector<CityBox> city;  // the layout in every tile
  for (int tz = 0; tz < grid.tilesZ(); ++tz)
    for (int tx = 0; tx < grid.tilesX(); ++tx)
      for (CityBox b : layout) {
        // b is a copy, so the layout itself stays unshifted for the next tile.
        b.center += grid.tileOffset(tx, tz);
        city.push_back(b);
      }

  eng::Log::setEcho(false);
  // Seeded before anything draws. Actors draw their places and sizes as they are created, so
  // changing the order or number of draws below gives a different run for the same seed.
  eng::Random::seed(opt.seed);
  eng::App app;
  app.scenes().add("CityFrame", [](eng::Scene&) {});
  app.scenes().loadNow("CityFrame");
  eng::Scene& scene = *app.scenes().active();

  // Systems in this order so the split marker lands between the physics world and the crowd.
  FrameClock clock;
  auto& open = scene.system<OpenMarker>();
  auto& physics = scene.system<eng::PhysicsWorld>();
  auto& split = scene.system<SplitMarker>();
  auto& nav = scene.system<eng::NavSystem>();
  auto& close = scene.system<CloseMarker>();
  {
    // Compares the real running order with the one the markers assume. An additional system fails
    // the test too, since the lists must match in length; its time would otherwise be booked to a
    // neighbour.
    std::vector<eng::SceneSystem*> seen;
    scene.forEachSystem([&](eng::SceneSystem& s) { seen.push_back(&s); });
    const std::vector<eng::SceneSystem*> want = {&open, &physics, &split, &nav, &close};
    if (seen != want) {
      std::fprintf(stderr, "city_frame: the scene runs its systems in another order; the frame split would be wrong\n");
      return 1;
    }
  }
  // Until this is set the markers return at once and measure nothing.
  open.clock = split.clock = close.clock = &clock;

  // Starts from the reset table, so the one pair ignored below is the only exception set here.
  eng::Physics::resetLayerCollisions();
  eng::Physics::ignoreLayerCollision(kCharacterLayer, kCarLayer);

  // The city: ground and buildings as static boxes.
  const auto cityStart = Clock::now();
  for (size_t i = 0; i < city.size(); ++i) {
    // Each tile repeats the layout in the same order, so every multiple of the layout's size is a
    // tile's first box: with 201 boxes, numbers 0, 201, 402 and so on are named as ground.
    eng::Object* o = scene.createObject(i % layout.size() == 0 ? "Ground" : "Building_" + std::to_string(i));
    o->setLayer(kWorldLayer);
    o->transform().setPosition(city[i].center);
    // The collider takes full edge lengths while the layout holds halves, hence the doubling;
    // addBox() for the navigation geometry takes the halves as they are.
    o->addComponent<eng::BoxCollider>(city[i].halfExtents * 2.0f);
  }
  // Inside the timed span, so its cost is part of city_build_ms.
  physics.syncTransforms();
  const double cityBuildMs = msSince(cityStart);

  // The navigation mesh from the same boxes: a cold build into an empty cache, then the cached load.
  eng::NavGeometry geometry;
  for (const CityBox& b : city) geometry.addBox(b.center, b.halfExtents);
  eng::TempFolder cache("city-frame-navmesh");  // fresh per run: the first load is a real build
  eng::NavMeshSettings navSettings;  // the city's defaults: r 0.4, h 1.8, cell 0.3 × 0.2, climb 0.9, 45°
  // The build and the bake below share these settings, cache folder included; the second finds the
  // first one's result through them.
  navSettings.cacheDir = cache.path();
  const auto buildStart = Clock::now();
  auto built = eng::NavMeshBuilder::loadOrBuild(geometry, navSettings);
  const double buildWallMs = msSince(buildStart);
  // A mesh that came from the cache would make the build figure a load time, so the run stops
  // instead of reporting it.
  if (!built || built->fromCache) {
    std::fprintf(stderr, "city_frame: the navigation mesh was not built fresh\n");
    return 1;
  }
  // The figures are copied out first because built is released just below, before the cached load
  // is timed.
  const double buildMs = built->milliseconds;
  const int polygons = built->polygonCount();
  const double tileKb = double(built->data().size()) / 1024.0;
  built.reset();
  const auto loadStart = Clock::now();
  // Only ever raised: a small crowd keeps the system's own limit, a larger one lifts it to the
  // number of walkers. The check at the end expects all of them on the mesh.
  nav.maxAgents = std::max(nav.maxAgents, opt.walkers);  // every walker joins the crowd
  const bool baked = nav.bake(geometry, navSettings);
  const double loadWallMs = msSince(loadStart);
  // The opposite of the test after the build: here a mesh that was built again would spoil the
  // cached load figure.
  if (!baked || !nav.navMesh()->fromCache) {
    std::fprintf(stderr, "city_frame: the navigation mesh did not come from the cache\n");
    return 1;
  }
  const double loadMs = nav.navMesh()->milliseconds;

  // Walkers, cars, boxes and the hero all keep a pointer to this one object, so it must live until
  // the last frame has run.
  WorkCounters counters;
  const auto actorsStart = Clock::now();

  std::vector<eng::NavMeshAgent*> walkers;
  for (int i = 0; i < opt.walkers; ++i) {
    eng::Object* o = scene.createObject("Walker_" + std::to_string(i));
    o->setLayer(kCharacterLayer);
    // Needs the baked mesh, because the random point is snapped onto it.
    o->transform().setPosition(grid.randomStreetPointOnMesh(nav));
    auto* rb = o->addComponent<eng::RigidBody>();
    rb->setKinematic(true);  // the crowd moves it; it shoves boxes, nothing shoves it
    // The centre is half the height up, so the capsule's lowest point lies at the object's own
    // position. Radius and height match those given to the agent below.
    o->addComponent<eng::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
    auto* agent = o->addComponent<eng::NavMeshAgent>();
    agent->speed = 1.5f;
    agent->radius = 0.4f;
    agent->height = 1.8f;
    agent->avoidance = opt.avoidance;
    auto* w = o->addComponent<Walker>();
    // These must be set before the first frame, since Walker::Start() already uses agent, nav and
    // grid to pick a target.
    w->agent = agent;
    w->nav = &nav;
    w->counters = &counters;
    w->grid = &grid;
    walkers.push_back(agent);
  }

  LaneTraffic lanes;  // who drives on which lane block and crossing; read only while frames run
  std::vector<CarDriver*> cars;
  for (int i = 0; i < opt.cars; ++i) {
    eng::Object* o = scene.createObject("Car_" + std::to_string(i));
    o->setLayer(kCarLayer);
    o->addComponent<eng::BoxCollider>(glm::vec3(1.8f, 0.7f, 4.2f));
    auto* rb = o->addComponent<eng::RigidBody>();
    rb->setMass(1500.0f);
    auto* driver = o->addComponent<CarDriver>();
    driver->body = rb;
    driver->counters = &counters;
    driver->grid = &grid;
    driver->lanes = &lanes;
    // Front left, front right, rear left, rear right, with x to the right and z forward. The names
    // and driver->wheels use the same index, so all three must be reordered together.
    const glm::vec3 spots[4] = {{-0.85f, 0, 1.35f}, {0.85f, 0, 1.35f}, {-0.85f, 0, -1.35f}, {0.85f, 0, -1.35f}};
    const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int k = 0; k < 4; ++k) {
      eng::Object* wo = scene.createObject(names[k], o);
      wo->setLayer(kCarLayer);
      wo->transform().setLocalPosition(spots[k]);
      auto* wheel = wo->addComponent<eng::WheelCollider>();
      wheel->radius = 0.35f;
      driver->wheels[size_t(k)] = wheel;
    }
    // Comes last, when the driver has its body, grid, lanes and all four wheels.
    driver->placeOnStreet();
    cars.push_back(driver);
  }

  std::vector<eng::RigidBody*> boxes;
  for (int i = 0; i < opt.boxes; ++i) {
    eng::Object* o = scene.createObject("Box_" + std::to_string(i));
    o->setLayer(kBoxLayer);
    // Braces: the three draws happen in order (argument order in parentheses is unspecified).
    const glm::vec3 size{eng::Random::range(0.3f, 0.8f), eng::Random::range(0.3f, 0.8f), eng::Random::range(0.3f, 0.8f)};
    o->addComponent<eng::BoxCollider>(size);
    auto* rb = o->addComponent<eng::RigidBody>();
    rb->setMass(50.0f);
    // Box i starts i * 300 / boxes steps into its period. With 50 boxes they are 6 steps apart and
    // the last starts at 294; with more than 300, several share a step.
    auto* box = o->addComponent<DroppedBox>();
    box->body = rb;
    box->counters = &counters;
    box->grid = &grid;
    // Spread the drops over the 6 s period so some boxes are always in the air.
    box->startAsDroppedBefore(i * DroppedBox::kStepsBetweenDrops / opt.boxes, 0.5f * size.y);
    boxes.push_back(rb);
  }

  eng::Object* heroObject = scene.createObject("Hero");
  heroObject->setLayer(kCharacterLayer);
  // This is the circle's point at angle zero, 4 m along x from the default centre, so the first
  // move is a short one. The 0.1 m of height is lost by falling.
  heroObject->transform().setPosition(grid.tileOffset(0, 0) + glm::vec3(-15.0f, 0.1f, -19.0f));
  auto* mover = heroObject->addComponent<eng::CharacterController>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
  auto* hero = heroObject->addComponent<HeroWalk>();
  hero->mover = mover;
  // Moves the circle by the same offset as the start position; the two must agree. For one tile it
  // is zero, for 4 × 2 it is (-300, 0, -100).
  hero->centre += grid.tileOffset(0, 0);
  hero->counters = &counters;

  physics.syncTransforms();
  const double actorsBuildMs = msSince(actorsStart);

  // Warm-up, then the measured frames. Speeds are sampled between frames, outside the timing.
  constexpr double kFrame = 0.02;
  // These frames stay out of the timing lists, but the counters run on through them, which is why
  // a snapshot is taken next.
  for (int i = 0; i < opt.warmup; ++i) app.frame(kFrame);

  const WorkCounters before = counters;
  // The engine's totals also include the set-up and warm-up, so the report uses differences from
  // these values.
  const std::uint64_t queries0 = nav.pathQueries(), steps0 = physics.stepCount(), crowd0 = nav.crowdSteps();
  std::vector<double> frameMs, logicMs, navMs, physicsMs, otherMs;
  // Room for every frame is set aside now, so the lists do not grow and reallocate between
  // measured frames.
  frameMs.reserve(size_t(opt.frames));
  logicMs.reserve(size_t(opt.frames));
  navMs.reserve(size_t(opt.frames));
  physicsMs.reserve(size_t(opt.frames));
  otherMs.reserve(size_t(opt.frames));
  double walkerSpeedSum = 0.0, carSpeedSum = 0.0, heroSpeedSum = 0.0, routeErrorSum = 0.0;
  glm::vec3 heroWas = heroObject->transform().position();
  for (int f = 0; f < opt.frames; ++f) {
    // The markers add to their sums, so without this each frame would also carry the time of those
    // before it.
    clock.reset();
    const auto t0 = Clock::now();
    app.frame(kFrame);
    // Read before the sampling below, which therefore costs the frame nothing.
    const double total = msSince(t0);
    frameMs.push_back(total);
    physicsMs.push_back(clock.physics * 1e3);
    navMs.push_back(clock.navigation * 1e3);
    otherMs.push_back(clock.other * 1e3);
    // Logic is not measured but left over: a 2.0 ms frame with 0.8 physics, 0.6 navigation and 0.1
    // other leaves 0.5. Whatever runs outside the marked spans ends up here.
    logicMs.push_back(total - (clock.physics + clock.navigation + clock.other) * 1e3);
    for (eng::NavMeshAgent* a : walkers) walkerSpeedSum += glm::length(a->velocity());
    for (CarDriver* c : cars) {
      carSpeedSum += c->speed();
      routeErrorSum += c->routeError();
    }
    const glm::vec3 heroAt = heroObject->transform().position();
    // Speed over the ground, from the distance really covered and without the fall: 0.04 m in one
    // 0.02 s frame is 2 m/s.
    heroSpeedSum += glm::length(glm::vec2(heroAt.x - heroWas.x, heroAt.z - heroWas.z)) / kFrame;
    heroWas = heroAt;
  }

  if (!opt.csv.empty()) {
    // A file that cannot be opened is reported, but the run goes on and its exit code does not
    // change.
    if (FILE* f = std::fopen(opt.csv.c_str(), "w")) {
      std::fprintf(f, "frame,total_ms,logic_ms,navigation_ms,physics_ms,other_ms\n");
      for (size_t i = 0; i < frameMs.size(); ++i)
        std::fprintf(f, "%zu,%.4f,%.4f,%.4f,%.4f,%.4f\n", i, frameMs[i], logicMs[i], navMs[i], physicsMs[i], otherMs[i]);
      std::fclose(f);
    } else {
      std::fprintf(stderr, "city_frame: cannot write %s\n", opt.csv.c_str());
    }
  }

  rusage usage{};
  // The peak covers the whole process so far, including the mesh build, not just the measured
  // frames.
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = double(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes

  StateHash hash;
  // The hash depends on the order of its input, so walkers, cars, boxes and hero must keep this
  // sequence for hashes to be comparable between runs.
  for (eng::NavMeshAgent* a : walkers) hash.add(a->transform().position());
  for (CarDriver* c : cars) hash.add(c->transform().position());
  for (eng::RigidBody* b : boxes) hash.add(b->transform().position());
  hash.add(heroObject->transform().position());

  // Held as a double so that the means below divide without truncating; 1500 frames of 100 walkers
  // average over 150000 samples.
  const double frames = double(opt.frames);
  // A mean over every frame and every walker or car (0 when there are none).
  auto perItem = [&](double sum, int count) { return count > 0 ? sum / (frames * count) : 0.0; };
  const std::uint64_t physicsSteps = physics.stepCount() - steps0;
  size_t warnings = 0;
  for (const eng::LogLine& l : eng::Log::lines())
    if (l.level != eng::LogLevel::Debug) {
      // Anything above or beside Debug level counts, whatever its level is called. Only the first
      // five lines are shown, while the JSON carries the full number.
      ++warnings;
      if (warnings <= 5) std::fprintf(stderr, "city_frame: engine said: %s\n", l.text.c_str());
    }

  // The line is put together piece by piece in out; each piece ends in a comma or closes its
  // object, so pieces cannot be moved without checking both ends.
  std::string out = "{\"bench\":\"city_frame\",\"build\":\"" CITY_FRAME_BUILD_TYPE "\",";
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "\"seed\":%llu,\"warmup_frames\":%d,\"frames\":%d,\"fixed_step_s\":%.3f,\"avoidance\":\"%s\","
                "\"walkers\":%d,\"cars\":%d,\"boxes\":%d,\"area\":%d,\"tiles\":\"%dx%d\",",
                (unsigned long long)opt.seed, opt.warmup, opt.frames, eng::Time::fixedDeltaTime(),
                avoidanceName(opt.avoidance), opt.walkers, opt.cars, opt.boxes, opt.area, grid.tilesX(), grid.tilesZ());
  out += buf;
  out += "\"frame_ms\":{";
  printStats(out, "total", frameMs);
  printStats(out, "logic", logicMs);
  printStats(out, "navigation", navMs);
  printStats(out, "physics", physicsMs);
  printStats(out, "other", otherMs);
  // heroMoveSeconds has been adding up since the first warm-up frame and is not reduced by the
  // snapshot, so it is divided by all frames run. This member also closes the frame_ms object.
  std::snprintf(buf, sizeof buf, "\"hero_move_mean\":%.4f},", counters.heroMoveSeconds * 1e3 / (frames + opt.warmup));
  out += buf;
  // The wall figures time the whole call from here; the other two are the times the mesh object
  // itself reports.
  std::snprintf(buf, sizeof buf,
                "\"navmesh\":{\"build_ms\":%.2f,\"build_wall_ms\":%.2f,\"cached_load_ms\":%.3f,\"cached_load_wall_ms\":%.3f,"
                "\"polygons\":%d,\"tile_kb\":%.1f},",
                buildMs, buildWallMs, loadMs, loadWallMs, polygons, tileKb);
  out += buf;
  std::snprintf(buf, sizeof buf, "\"city_build_ms\":%.3f,\"actors_build_ms\":%.3f,\"peak_rss_mb\":%.1f,", cityBuildMs,
                actorsBuildMs, peakMb);
  out += buf;
  // Counts are differences from the snapshots, so they cover the measured frames alone. The hash
  // is padded to 16 digits to keep its width constant.
  std::snprintf(buf, sizeof buf,
                "\"counters\":{\"path_queries\":%llu,\"arrivals\":%llu,\"walker_mean_speed\":%.6f,"
                "\"car_mean_speed\":%.6f,\"car_mean_route_error\":%.6f,\"car_resets\":%llu,\"box_drops\":%llu,\"hero_mean_speed\":%.6f,"
                "\"physics_steps\":%llu,\"crowd_steps\":%llu,\"agents_on_mesh\":%d,\"state_hash\":\"%016llx\"},",
                (unsigned long long)(nav.pathQueries() - queries0),
                (unsigned long long)(counters.arrivals - before.arrivals), perItem(walkerSpeedSum, opt.walkers),
                perItem(carSpeedSum, opt.cars), perItem(routeErrorSum, opt.cars), (unsigned long long)(counters.carResets - before.carResets),
                (unsigned long long)(counters.boxDrops - before.boxDrops), heroSpeedSum / frames,
                (unsigned long long)physicsSteps, (unsigned long long)(nav.crowdSteps() - crowd0), nav.agentsOnMesh(),
                (unsigned long long)hash.h);
  out += buf;
  std::snprintf(buf, sizeof buf, "\"engine_warnings\":%zu}", warnings);
  out += buf;
  std::printf("%s\n", out.c_str());
  if (nav.agentsOnMesh() != opt.walkers) {
    std::fprintf(stderr, "city_frame: %d of %d walkers are on the mesh\n", nav.agentsOnMesh(), opt.walkers);
    return 1;
  }
  // The sign is tested first: the default of -1 switches the limit off and would become a huge
  // number in the unsigned comparison. Resets during warm-up do not count.
  if (const std::uint64_t resets = counters.carResets - before.carResets;
      opt.maxCarResets >= 0 && resets > std::uint64_t(opt.maxCarResets)) {
    std::fprintf(stderr, "city_frame: %llu car resets, more than %ld\n", (unsigned long long)resets, opt.maxCarResets);
    return 1;
  }
  // The split assumes one physics step per frame; a frame with none or two would distort the
  // per-frame figures, so any mismatch in the total fails the run.
  if (physicsSteps != std::uint64_t(opt.frames)) {
    std::fprintf(stderr, "city_frame: %llu physics steps for %d frames\n", (unsigned long long)physicsSteps, opt.frames);
    return 1;
  }
  return 0;
}
