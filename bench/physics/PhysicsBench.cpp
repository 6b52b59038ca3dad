// Costs of the physics world per 50 Hz step, and of the queries game code makes every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace eng;

// The world each benchmark here builds afresh, so no run inherits poses or speeds from another: a
// ground with its top at y = 0, 50 boxes, a driven car and a hero, set apart from each other at
// the start.
struct BenchScene {
  App app;
  Scene* scene = nullptr;
  std::vector<RigidBody*> boxes;
  // Parallel to boxes: starts[i] is where boxes[i] was created, and dropBoxes relies on both lists
  // having the same length and order.
  std::vector<glm::vec3> starts;
  WheelCollider* wheels[4] = {};
  Object* hero = nullptr;

  BenchScene() {
    Log::setEcho(false);
    // The builder is empty because the constructor adds the objects itself, once loadNow has made
    // the scene active.
    app.scenes().add("Bench", [](Scene&) {});
    app.scenes().loadNow("Bench");
    scene = app.scenes().active();
    Object* g = scene->createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>(glm::vec3(200, 1, 200));
    for (int i = 0; i < 50; ++i) {
      Object* b = scene->createObject("Box" + std::to_string(i));
      // Two layers of 5 by 5 boxes, 1.5 m apart so the 1 m cubes start with gaps. For i = 37: x =
      // 2 * 1.5 - 3 = 0, y = 2 + 1 * 1.5 = 3.5, z = (7 % 5) * 1.5 + 8 = 11.
      glm::vec3 p(float(i % 5) * 1.5f - 3.0f, 2.0f + float(i / 25) * 1.5f, float((i / 5) % 5) * 1.5f + 8.0f);
      b->transform().setPosition(p);
      b->addComponent<BoxCollider>(glm::vec3(1.0f));
      auto* rb = b->addComponent<RigidBody>();
      rb->setMass(20.0f);
      boxes.push_back(rb);
      starts.push_back(p);
    }
    Object* car = scene->createObject("Car");
    car->transform().setPosition({0, 0.8f, -10});
    Object* shell = scene->createObject("Body", car);
    shell->transform().setLocalPosition({0, 0.2f, 0});
    shell->addComponent<BoxCollider>(glm::vec3(1.8f, 0.8f, 4.2f));
    auto* rb = car->addComponent<RigidBody>();
    rb->setMass(1500.0f);
    rb->setCenterOfMass({0, -0.5f, 0});
    const glm::vec3 spots[4] = {{-0.8f, -0.1f, 1.4f}, {0.8f, -0.1f, 1.4f}, {-0.8f, -0.1f, -1.4f}, {0.8f, -0.1f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      Object* w = scene->createObject("Wheel", car);
      w->transform().setLocalPosition(spots[i]);
      wheels[i] = w->addComponent<WheelCollider>();
      wheels[i]->motorTorque = i < 2 ? 400.0f : 0.0f;
      wheels[i]->steerAngle = i < 2 ? 15.0f : 0.0f;  // circles, so it never leaves the ground
    }
    hero = scene->createObject("Hero");
    hero->transform().setPosition({-20, 0.05f, 0});
    hero->addComponent<CharacterController>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));
    // BM_CharacterMove never steps the world, so for it this is the only explicit sync after the
    // transforms were set above.
    world().syncTransforms();
  }
  PhysicsWorld& world() { return scene->system<PhysicsWorld>(); }
  // Puts each box back upright at its start. The velocities are cleared too, or a box would begin
  // the new fall with the speed and spin left from the last one.
  void dropBoxes() {
    for (size_t i = 0; i < boxes.size(); ++i) {
      boxes[i]->transform().setPositionAndRotation(starts[i], glm::quat(1, 0, 0, 0));
      boxes[i]->setVelocity({0, 0, 0});
      boxes[i]->setAngularVelocity({0, 0, 0});
    }
  }
};

// 50 boxes falling onto the ground and into each other, and a car driving circles; the boxes are
// dropped again every 3 s so most steps see them moving or settling.
void BM_Step50HzCarAnd50FallingBoxes(benchmark::State& state) {
  BenchScene s;
  PhysicsWorld& w = s.world();
  int n = 0;
  for (auto _ : state) {
    // True on the first pass and then every 150 steps of 0.02 s. The reset lies inside the timed
    // loop, so its cost is spread over those steps.
    if (n++ % 150 == 0) s.dropBoxes();
    w.fixedStep(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step50HzCarAnd50FallingBoxes)->Unit(benchmark::kMicrosecond);

// The same scene once every box sleeps: what a quiet street costs.
void BM_Step50HzCarAndRestingBoxes(benchmark::State& state) {
  BenchScene s;
  PhysicsWorld& w = s.world();
  // Eight simulated seconds (400 * 0.02) pass untimed, so the fall and the settling stay out of
  // the result; the car keeps its torque and drives on.
  for (int i = 0; i < 400; ++i) w.fixedStep(0.02f);
  for (auto _ : state) w.fixedStep(0.02f);
}
BENCHMARK(BM_Step50HzCarAndRestingBoxes)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  BenchScene s;
  PhysicsWorld& w = s.world();
  for (int i = 0; i < 50; ++i) w.fixedStep(0.02f);
  int i = 0;
  for (auto _ : state) {
    // Ray origins step across the box columns from x = -3.0 to 2.7 in 0.3 m steps and then start
    // over, so consecutive casts differ; i = 7 gives -0.9.
    float x = float(i++ % 20) * 0.3f - 3.0f;
    benchmark::DoNotOptimize(w.raycast({x, 1.0f, 0.0f}, {0, 0, 1}, 30.0f, Physics::AllLayers,
                                       QueryTriggers::Ignore, {}));
  }
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere15(benchmark::State& state) {
  BenchScene s;
  PhysicsWorld& w = s.world();
  // One simulated second lets the boxes come down before the query is timed. The sphere then
  // covers the whole grid, whose farthest starting centre lies about 6.1 m from its middle.
  for (int i = 0; i < 50; ++i) w.fixedStep(0.02f);
  for (auto _ : state)
    benchmark::DoNotOptimize(w.overlapSphere({0, 0, 10}, 15.0f, Physics::AllLayers, QueryTriggers::Ignore));
}
BENCHMARK(BM_OverlapSphere15);

// One walking move of the capsule mover on flat ground (three sweeps and a penetration check).
void BM_CharacterMove(benchmark::State& state) {
  BenchScene s;
  auto* cc = s.hero->getComponent<CharacterController>();
  int i = 0;
  for (auto _ : state) {
    // A hundred moves of 0.05 m go 5 m one way, the next hundred come back, so the hero stays
    // between about x = -20 and -15 however many iterations run. The -0.03 presses it onto the
    // ground.
    float dir = (i++ / 100) % 2 ? -1.0f : 1.0f;
    benchmark::DoNotOptimize(cc->move({0.05f * dir, -0.03f, 0.0f}));
  }
}
BENCHMARK(BM_CharacterMove);

}  // namespace

BENCHMARK_MAIN();
