// Per-character frame cost of the city's people (docs/people.md): 20, 100 and 300 people (70 %
// walking civilians, 20 % melee enemies, half of them patrolling, 10 % shooters, with the hero
// standing among them) on a 200 m open ground with a navigation mesh, at 60 frames a second.
// Each frame is run phase by phase, as App::frame runs it, and each phase is timed:
//   decision  the controllers' Update and timed sequences (noticing the hero included)
//   agent     the crowd step (DetourCrowd) of the navigation system
//   animator  the animators' advance and the humanoid poses (LateUpdate)
//   physics   the 50 Hz steps that carry the characters' colliders along
// Reported per character per frame, less the same phases of the hero-only scene.
// BM_Sensing times the noticing check alone: one distance to the published hero per check,
// no scan of other characters or colliders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenes/HeroRig.h"
#include "scenes/Items.h"
#include "scenes/People.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Phases {
  double decision = 0, agent = 0, animator = 0, physics = 0;
  double total() const { return decision + agent + animator + physics; }
};

void buildPeople(eng::Scene& s, int count) {
  eng::Object* ground = s.createObject("Ground");
  ground->setLayer(VeltramSystem::Layers::Ground);
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<eng::BoxCollider>(glm::vec3(200, 1, 200));
  Scenes::BuildGameManager(s, VeltramSystem::ControllerType::KeyboardMouse);
  Scenes::BuildHero(s, {{0, 0, 0}, 0.0f});
  Scenes::RegisterItemTemplates();
  std::vector<glm::vec3> points;
  for (int i = 0; i < 16; ++i) points.push_back({-80.0f + 160.0f * float(i % 4) / 3.0f, 0, -80.0f + 160.0f * float(i / 4) / 3.0f});
  Scenes::BuildCityPoints(s, "CityPoints", points, points);
  for (int i = 0; i < count; ++i) {
    glm::vec3 at{eng::Random::range(-90.0f, 90.0f), 0, eng::Random::range(-90.0f, 90.0f)};
    std::string name = std::to_string(i);
    name.insert(0, 1, 'P');
    int kind = i % 10;
    if (kind < 7) {
      Scenes::BuildCivilian(s, {.name = name, .position = at, .canTurnHostile = kind == 0, .lookSeed = i});
    } else if (kind < 9) {
      std::vector<eng::Object*> patrol;
      if (kind == 7)
        for (int k = 0; k < 2; ++k) {
          eng::Object* p = s.createObject(name + "_PP" + std::to_string(k));
          p->transform().setPosition(at + glm::vec3(k ? 10.0f : -10.0f, 0, 0));
          patrol.push_back(p);
        }
      Scenes::BuildMeleeEnemy(s, {.name = name, .position = at, .patrolPoints = patrol, .lookSeed = i});
    } else {
      Scenes::BuildShooter(s, {.name = name, .position = at, .lookSeed = i});
    }
  }
  eng::NavGeometry g;
  g.addBox({0, -0.5f, 0}, {100, 0.5f, 100});
  s.system<eng::NavSystem>().bake(g);
}

// One frame as App::frame runs it, each phase timed.
void frame(eng::App& app, eng::Scene& scene, Phases& p) {
  eng::World& w = app.world();
  eng::Time::State& t = eng::Time::state();
  auto now = [] { return Clock::now(); };
  auto us = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
  int steps = eng::Time::beginFrame(1.0 / 60.0);
  w.runStarts();
  auto a = now();
  for (int i = 0; i < steps; ++i) {
    t.inFixedStep = true;
    w.runFixedUpdate();
    scene.system<eng::PhysicsWorld>().fixedStep(float(t.fixedDeltaTime));
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = false;
  }
  auto b = now();
  w.runStarts();
  w.runUpdate();
  w.runSequencesAndInvokes();
  auto c = now();
  float dt = float(t.deltaTime);
  scene.system<eng::NavSystem>().preLateUpdate(dt);
  auto d = now();
  scene.system<eng::AnimatorSystem>().preLateUpdate(dt);
  w.runLateUpdate();
  auto e = now();
  w.runEndOfFrame();
  app.scenes().endOfFrame();
  p.physics += us(a, b);
  p.decision += us(b, c);
  p.agent += us(c, d);
  p.animator += us(d, e);
}

Phases measure(int count, benchmark::State* state) {
  eng::Log::setEcho(false);
  Clips::LoadGameClips();
  eng::Random::seed(1234);
  eng::App app;
  app.scenes().add("People", [count](eng::Scene& s) { buildPeople(s, count); });
  app.scenes().loadNow("People");
  eng::Scene& scene = *app.scenes().active();
  if (auto* h = VeltramSystem::HeroController::instance) h->Health = 1 << 30;  // stays alive
  Phases warm;
  for (int i = 0; i < 240; ++i) frame(app, scene, warm);  // everyone started, walking, engaged
  Phases p;
  int frames = 0;
  if (state) {
    for (auto _ : *state) {
      frame(app, scene, p);
      ++frames;
    }
  } else {
    for (; frames < 600; ++frames) frame(app, scene, p);
  }
  p.decision /= frames;
  p.agent /= frames;
  p.animator /= frames;
  p.physics /= frames;
  return p;
}

const Phases& baseline() {
  static const Phases b = measure(0, nullptr);
  return b;
}

void BM_PeopleFrame(benchmark::State& state) {
  int n = int(state.range(0));
  const Phases& base = baseline();
  Phases p = measure(n, &state);
  auto per = [n](double v, double b) { return (v - b) / double(n); };
  state.counters["decision_us"] = per(p.decision, base.decision);
  state.counters["agent_us"] = per(p.agent, base.agent);
  state.counters["animator_us"] = per(p.animator, base.animator);
  state.counters["physics_us"] = per(p.physics, base.physics);
  state.counters["per_character_us"] = per(p.total(), base.total());
  state.counters["frame_us"] = p.total();
}
BENCHMARK(BM_PeopleFrame)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_Sensing(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::Random::seed(99);
  eng::App app;
  app.scenes().add("Sensing", [](eng::Scene& s) { buildPeople(s, 300); });
  app.scenes().loadNow("Sensing");
  for (int i = 0; i < 3; ++i) app.frame(1.0 / 60.0);
  std::vector<VeltramSystem::MeleeEnemyController*> enemies;
  for (const auto& o : app.world().objects())
    if (auto* m = o->getComponent<VeltramSystem::MeleeEnemyController>(); m && m->enabled()) enemies.push_back(m);
  for (auto _ : state)
    for (auto* m : enemies) {
      m->lastCheckForRealize = -1e9f;  // due every call
      m->CheckForRealize();
    }
  state.SetItemsProcessed(state.iterations() * int64_t(enemies.size()));
}
BENCHMARK(BM_Sensing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
