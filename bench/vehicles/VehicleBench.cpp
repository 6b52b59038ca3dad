// What the rideable vehicles cost per 50 Hz physics step: parked ones (their bodies asleep,
// their wheels off) against an empty world, and one car driven by its controller (wheels,
// tyre friction, the controller's own step).
#include <benchmark/benchmark.h>

#include <string>

#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/World.h"
#include "scenes/HeroRig.h"
#include "scenes/StaticGeometry.h"
#include "scenes/Vehicles.h"

namespace {

using namespace eng;

struct VehicleScene {
  App app;
  Scene* scene = nullptr;
  VeltramSystem::CarController* driven = nullptr;

  // `parked` cars, motorbikes and boats each, in rows on a flat ground and in a basin; with
  // `drive`, one more car boarded and driven in circles at full throttle.
  VehicleScene(int parked, bool drive) {
    Log::setEcho(false);
    Input::reset();
    app.scenes().add("Bench", [=, this](Scene& s) {
      Object* g = s.createObject("Ground");
      g->transform().setPosition({0, -0.5f, 0});
      g->addComponent<BoxCollider>(glm::vec3(1000, 1, 1000));
      Scenes::BuildGameManager(s, VeltramSystem::ControllerType::KeyboardMouse);
      for (int i = 0; i < parked; ++i) {
        float x = float(i % 10) * 8.0f - 40.0f, z = float(i / 10) * 12.0f + 50.0f;
        Scenes::BuildCar(s, "Car_" + std::to_string(i), {x, 0, z}, 0.0f, {});
        Scenes::BuildBike(s, "Bike_" + std::to_string(i), {x + 3.5f, 0, z + 5.0f}, 0.0f, {0.1f, 0.1f, 0.1f, 1});
        Scenes::BuildBoat(s, "Boat_" + std::to_string(i), {x + 300.0f, 3.0f, z}, 0.0f, {0.1f, 0.3f, 0.5f, 1},
                          {-2.4f, 1, 0});
      }
      // The boats' water: a basin standing on the ground, its surface 3 m up.
      if (parked > 0)
        Scenes::StaticGeometry::of(s).water(
            {.name = "Water", .surfaceCenter = {300, 3, 100}, .size = {120, 160}, .depth = 3});
      if (drive)
        driven =
            Scenes::BuildCar(s, "Car_Driven", {0, 0, -100}, 0.0f, {})->getComponent<VeltramSystem::CarController>();
    });
    app.scenes().loadNow("Bench");
    scene = app.scenes().active();
    frames(3);
    if (driven) {
      driven->GetOn();  // no hero in the bench: the car is simply taken
      Input::keyboard().setKey("w", true);
      Input::keyboard().setKey("d", true);
    }
    frames(200);  // parked bodies fall asleep; the driven car gets up to speed
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.frame(0.02);  // one physics step a frame
  }
  PhysicsWorld& world() { return scene->system<PhysicsWorld>(); }
};

// The physics step alone, with `range(0)` parked cars and as many parked motorbikes and boats.
void BM_PhysicsStep_Parked(benchmark::State& state) {
  VehicleScene s(int(state.range(0)), false);
  PhysicsWorld& w = s.world();
  for (auto _ : state) w.fixedStep(0.02f);
  state.counters["vehicles"] = double(3 * state.range(0));
  int asleep = 0;
  for (const auto& o : s.app.world().objects())
    if (auto* rb = o->getComponent<RigidBody>(); rb && rb->isSleeping()) ++asleep;
  state.counters["asleep"] = double(asleep);
}
BENCHMARK(BM_PhysicsStep_Parked)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// One driven car: the physics step alone (its four wheel rays and tyres).
void BM_PhysicsStep_DrivenCar(benchmark::State& state) {
  VehicleScene s(0, true);
  PhysicsWorld& w = s.world();
  for (auto _ : state) w.fixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStep_DrivenCar)->Unit(benchmark::kMicrosecond);

// One driven car, the whole frame of one physics step: input, the controller's step, the
// physics step, every component's frame hooks. The same frame with the car parked beside it.
void BM_Frame_DrivenCar(benchmark::State& state) {
  VehicleScene s(0, state.range(0) != 0);
  for (auto _ : state) s.frames(1);
}
BENCHMARK(BM_Frame_DrivenCar)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
