// Navigation costs on the benchmark city (bench/city_frame/city_layout.json: a 200 m ground box and 200
// buildings): the mesh build, the cached load, a street-to-street path query, and 100 crowd
// walkers at 1.5 m/s, each picking a new random street point on arrival, stepped at 50 Hz.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/city_frame/CityLayout.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TempFolder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"

namespace {

constexpr std::array<float, 6> kStreets = {-95, -57, -19, 19, 57, 95};

// The benchmark city of bench/city_frame (its reader checks every box; a bad file stops the run).
eng::NavGeometry loadCity() {
  std::string error;
  std::vector<cityframe::CityBox> boxes = cityframe::loadCityLayout(CITY_FRAME_LAYOUT, &error);
  if (boxes.empty()) {
    std::fprintf(stderr, "nav_bench: %s\n", error.c_str());
    std::exit(1);
  }
  eng::NavGeometry g;
  for (const cityframe::CityBox& b : boxes) g.addBox(b.center, b.halfExtents);
  return g;
}

const eng::NavGeometry& city() {
  static const eng::NavGeometry g = loadCity();
  return g;
}


// A point near a street centre line (within 3 m across it), anywhere along its length.
glm::vec3 streetPoint() {
  float line = kStreets[size_t(eng::Random::range(0, int(kStreets.size())))];
  float along = eng::Random::range(-95.0f, 95.0f);
  float across = line + eng::Random::range(-3.0f, 3.0f);
  return eng::Random::range(0, 2) == 0 ? glm::vec3(across, 0, along) : glm::vec3(along, 0, across);
}

void BM_NavMeshBuildCity(benchmark::State& state) {
  eng::Log::setEcho(false);
  const auto& g = city();
  int polys = 0;
  double ms = 0;
  for (auto _ : state) {
    auto mesh = eng::NavMeshBuilder::build(g);
    if (!mesh) state.SkipWithError("build failed");
    else {
      polys = mesh->polygonCount();
      ms += mesh->milliseconds;
    }
  }
  state.counters["polygons"] = polys;
  state.counters["build_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavMeshCachedLoadCity(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::TempFolder dir("veltram-nav-bench");
  eng::NavMeshSettings s;
  s.cacheDir = dir.path();
  const auto& g = city();
  auto first = eng::NavMeshBuilder::loadOrBuild(g, s);  // writes the file
  size_t bytes = first ? first->data().size() : 0;
  double ms = 0;
  for (auto _ : state) {
    auto mesh = eng::NavMeshBuilder::loadOrBuild(g, s);
    if (!mesh || !mesh->fromCache) state.SkipWithError("not loaded from the cache");
    else ms += mesh->milliseconds;
  }
  state.counters["file_kB"] = double(bytes) / 1024.0;
  state.counters["load_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_NavMeshCachedLoadCity)->Unit(benchmark::kMillisecond);

// One scene with the city mesh, shared by the query and crowd benchmarks.
struct CityScene {
  std::unique_ptr<eng::App> app;
  eng::Scene* scene = nullptr;
  eng::NavSystem* nav = nullptr;
  eng::TempFolder dir{"veltram-nav-bench"};
  CityScene() {
    eng::Log::setEcho(false);
    eng::Random::seed(42);
    app = std::make_unique<eng::App>();
    app->scenes().add("City", [this](eng::Scene& s) {
      scene = &s;
      nav = &s.system<eng::NavSystem>();
      eng::NavMeshSettings settings;
      settings.cacheDir = dir.path();
      nav->bake(city(), settings);
    });
    app->scenes().loadNow("City");
  }
  glm::vec3 onMesh() {
    glm::vec3 p;
    for (int tries = 0; tries < 100; ++tries)
      if (nav->samplePosition(streetPoint(), 4.0f, &p)) return p;
    return {19, 0, 19};
  }
};

void BM_PathQueryStreetToStreet(benchmark::State& state) {
  CityScene c;
  std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
  for (int i = 0; i < 256; ++i) pairs.emplace_back(c.onMesh(), c.onMesh());
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    eng::NavPath p = c.nav->calculatePath(pairs[i].first, pairs[i].second);
    corners += p.corners.size();
    i = (i + 1) % pairs.size();
  }
  state.counters["corners"] = double(corners) / double(state.iterations());
}
BENCHMARK(BM_PathQueryStreetToStreet)->Unit(benchmark::kMicrosecond);

// The walker's game side: a new street point on arrival, as the city's civilians do.
struct Walker : eng::Component {
  eng::NavMeshAgent* agent = nullptr;
  CityScene* city = nullptr;
  std::uint64_t* arrivals = nullptr;
  void Start() override { agent->setDestination(city->onMesh()); }
  void Update() override {
    if (!agent->pathPending() && agent->remainingDistance() <= 0.5f) {
      ++*arrivals;
      agent->setDestination(city->onMesh());
    }
  }
};

// range(0) is the avoidance quality, range(1) the number of walkers; `direct` times only the
// crowd step, otherwise a whole 50 Hz app frame.
void runCrowd(benchmark::State& state, bool direct) {
  const auto quality = static_cast<eng::NavAvoidance>(state.range(0));
  const int walkers = int(state.range(1));
  CityScene c;
  std::uint64_t arrivals = 0;
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < walkers; ++i) {
    eng::Object* o = c.scene->createObject("Walker_" + std::to_string(i));
    o->transform().setPosition(c.onMesh());
    auto* a = o->addComponent<eng::NavMeshAgent>();
    a->speed = 1.5f;
    a->radius = 0.4f;
    a->height = 1.8f;
    a->avoidance = quality;
    auto* w = o->addComponent<Walker>();
    w->agent = a;
    w->city = &c;
    w->arrivals = &arrivals;
    agents.push_back(a);
  }
  for (int i = 0; i < 100; ++i) c.app->frame(0.02);  // 2 s warm-up
  const std::uint64_t queries0 = c.nav->pathQueries(), arrivals0 = arrivals;
  double speedSum = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (direct) {
      state.PauseTiming();
      for (auto* a : agents)
        if (a->remainingDistance() <= 0.5f) {
          ++arrivals;
          a->setDestination(c.onMesh());
        }
      state.ResumeTiming();
      c.nav->preLateUpdate(0.02f);
    } else {
      c.app->frame(0.02);
    }
    ++frames;
    if (frames % 50 == 0) {
      state.PauseTiming();
      for (auto* a : agents) speedSum += glm::length(a->velocity());
      state.ResumeTiming();
    }
  }
  state.counters["agents_on_mesh"] = c.nav->agentsOnMesh();
  state.counters["path_queries_per_s"] = double(c.nav->pathQueries() - queries0) / (double(frames) * 0.02);
  state.counters["arrivals"] = double(arrivals - arrivals0);
  state.counters["mean_speed"] = frames >= 50 ? speedSum / (double(frames / 50) * double(walkers)) : 0.0;
  // Time per walker per step: divide the reported time by this (Google Benchmark cannot).
  state.counters["walkers"] = walkers;
}

void BM_CrowdStep(benchmark::State& state) { runCrowd(state, true); }
void BM_CrowdFrame(benchmark::State& state) { runCrowd(state, false); }
// Arguments: avoidance quality (0 none, 1 low, 2 medium, 3 good = the agent default, 4 high) and
// walkers: every quality at 100, and the default quality from 100 to 800 to see how it scales.
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond)->Iterations(1500)->ArgsProduct({{0, 1, 2, 3, 4}, {100}});
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond)->Iterations(1500)->ArgsProduct({{3}, {200, 400, 800}});
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Args({3, 100});

}  // namespace

BENCHMARK_MAIN();
