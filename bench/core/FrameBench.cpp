// Frame overhead of the engine core: 5,000 active components with Update and LateUpdate, and 50
// timed sequences that keep waiting and resuming.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {
// LateUpdate reads the angle that Update writes, so both hooks touch the component's own data.
struct Spinner : eng::Component {
  float angle = 0;
  float late = 0;
  void Update() override { angle += 1.0f; }
  void LateUpdate() override { late += angle * 0.5f; }
};

struct Pulser : eng::Component {
  int beats = 0;
  // Never finishes, so each Pulser keeps one sequence running. At 60 frames a second the wait
  // spans about three frames, and NextFrame adds another resume.
  eng::Sequence pulse() {
    for (;;) {
      co_await eng::Wait(0.05f);
      ++beats;
      co_await eng::NextFrame();
    }
  }
  void Start() override { startSequence(pulse()); }
};

void BM_FrameWith5000Components(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::App app;
  app.scenes().add("Bench", [](eng::Scene& s) {
    // 100 groups of 50 children make the 5,000 spinners; the group objects carry no component, and
    // the pulsers come on top.
    for (int i = 0; i < 100; ++i) {
      eng::Object* group = s.createObject("group" + std::to_string(i));
      for (int j = 0; j < 50; ++j) {
        eng::Object* o = s.createObject("o", group);
        o->addComponent<Spinner>();
      }
    }
    for (int i = 0; i < 50; ++i) s.createObject("pulser")->addComponent<Pulser>();
  });
  app.scenes().loadNow("Bench");
  // One untimed frame keeps first-frame work out of the measurement.
  app.frame(1.0 / 60.0);
  for (auto _ : state) app.frame(1.0 / 60.0);
  state.counters["components"] = double(app.world().componentCount());
  state.counters["sequences"] = double(app.world().runningSequenceCount());
}
BENCHMARK(BM_FrameWith5000Components)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
