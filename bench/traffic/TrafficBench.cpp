// What traffic and flying cost in a frame: the game's city with 0, 10, 30 and 100 traffic cars
// on its streets (each car: its navigation agent, its obstacle ray, its turning), so the per-car
// cost is the difference from the empty city divided by the count; and a small scene with a
// helicopter or an airplane parked or flown, for a flown aircraft's cost per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Store.h"
#include "scenes/Aircraft.h"
#include "scenes/GameScenes.h"
#include "scenes/Hud.h"
#include "scenes/HeroRig.h"
#include "scenes/Traffic.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void quietApp() {
  eng::Log::setEcho(false);
  eng::Random::seed(7);
  Clips::LoadGameClips();
}

// The city as the game builds it, its own traffic replaced by `cars` cars spread over its
// streets (each street's crossings as that car's waypoints).
void loadCityWith(eng::App& app, int cars) {
  app.scenes().add("City", [](eng::Scene& s) { Scenes::BuildCity(s); });
  app.scenes().loadNow("City");
  std::vector<std::vector<eng::Object*>> streets;
  for (const auto& o : app.world().objects()) {
    if (o->getComponent<VeltramSystem::CarAI>()) o->destroy();
    if (o->name().rfind("Street_", 0) == 0) {
      std::vector<eng::Object*> points;
      for (size_t i = 0; i < o->childCount(); ++i) points.push_back(o->child(i));
      streets.push_back(points);
    }
  }
  app.frame(kFrame);
  eng::Scene& scene = *app.scenes().active();
  for (int k = 0; k < cars; ++k) {
    const auto& points = streets[size_t(k) % streets.size()];
    size_t at = (size_t(k) / streets.size()) % (points.size() - 1);
    glm::vec3 a = points[at]->transform().position(), b = points[at + 1]->transform().position();
    float along = 0.2f + 0.6f * float(k / (streets.size() * (points.size() - 1)) % 4) / 4.0f;
    Scenes::TrafficCarDesc d;
    d.name = "BenchCar_" + std::to_string(k);
    d.position = a + (b - a) * along;
    d.yaw = std::abs(b.x - a.x) > std::abs(b.z - a.z) ? 90.0f : 0.0f;
    d.waypoints = points;
    Scenes::BuildTrafficCar(scene, d);
  }
  for (int i = 0; i < 120; ++i) app.frame(kFrame);  // all under way
}

void BM_CityFrameWithTraffic(benchmark::State& state) {
  quietApp();
  eng::App app;
  loadCityWith(app, int(state.range(0)));
  for (auto _ : state) app.frame(kFrame);
  int driving = 0;
  for (const auto& o : app.world().objects())
    if (auto* c = o->getComponent<VeltramSystem::CarAI>(); c && !o->isDestroying()) ++driving;
  state.counters["cars"] = double(driving);
}
BENCHMARK(BM_CityFrameWithTraffic)->Arg(0)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Ground, hero, HUD and one aircraft; `fly` boards it and opens the throttle.
void aircraftScene(benchmark::State& state, bool helicopter, bool fly) {
  quietApp();
  eng::App app;
  app.scenes().add("Air", [helicopter](eng::Scene& s) {
    eng::Object* g = s.createObject("Ground");
    g->setTag("Ground");
    g->setLayer(VeltramSystem::Layers::Ground);
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<eng::BoxCollider>(glm::vec3(4000, 1, 4000));
    Scenes::BuildGameManager(s, VeltramSystem::ControllerType::KeyboardMouse);
    Scenes::BuildAudioManager(s);
    Scenes::BuildMainCamera(s, {0, 2, -4}, 0.0f);
    Scenes::BuildHero(s, {{-3, 0, 0}, 0.0f});
    Scenes::BuildHud(s, VeltramSystem::ControllerType::KeyboardMouse);
    if (helicopter) Scenes::BuildHelicopter(s, "Heli", {0, 0, 0}, 0.0f);
    else Scenes::BuildAirplane(s, "Plane", {0, 0, 0}, 0.0f);
  });
  app.scenes().loadNow("Air");
  for (int i = 0; i < 10; ++i) app.frame(kFrame);
  if (fly) {
    if (helicopter) {
      auto* h = app.world().find("Heli")->getComponent<VeltramSystem::HelicopterController>();
      h->GetOn();
      for (int i = 0; i < 10; ++i) app.frame(kFrame);
      h->MotorUpdate(300.0f);
      eng::Input::keyboard().setKey("w", true);  // forward and up: every force of the step is in use
    } else {
      auto* p = app.world().find("Plane")->getComponent<VeltramSystem::AirplaneController>();
      p->GetOn();
      for (int i = 0; i < 10; ++i) app.frame(kFrame);
      p->EngineLevel(40);
      eng::Input::keyboard().setKey("d", true);
    }
    for (int i = 0; i < 120; ++i) app.frame(kFrame);
  }
  for (auto _ : state) app.frame(kFrame);
  eng::Input::reset();
}

void BM_HelicopterParked(benchmark::State& s) { aircraftScene(s, true, false); }
void BM_HelicopterFlown(benchmark::State& s) { aircraftScene(s, true, true); }
void BM_AirplaneParked(benchmark::State& s) { aircraftScene(s, false, false); }
void BM_AirplaneFlown(benchmark::State& s) { aircraftScene(s, false, true); }
BENCHMARK(BM_HelicopterParked)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HelicopterFlown)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_AirplaneParked)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_AirplaneFlown)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
