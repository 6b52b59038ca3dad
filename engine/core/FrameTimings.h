#pragma once
// Where a frame's time goes: milliseconds per stage (input, UI, behaviours, each scene system,
// the renderer's steps), as mean and maximum per frame since the last reset. The App owns one;
// App::frame opens each frame, scoped timers fill it, and the headless summary and the scripts'
// report read it, so the two print the same figures.
#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace eng {

enum class FrameStage {
  Input,        // devices latched, actions evaluated
  Ui,           // pointers routed to widgets
  Behaviours,   // Start, FixedUpdate, Update, sequences, LateUpdate of components
  Physics,
  Navigation,
  Animation,
  Audio,
  RenderCollect,  // cameras, lights and renderers gathered
  RenderCull,     // per camera: lights and renderers kept in view
  RenderSort,     // per camera: opaque batches ordered and merged
  RenderSubmit,   // shadow, opaque, sky, transparent and 2D passes drawn
  Other,          // systems without a stage of their own (particles, services, ...)
  Count
};

class FrameTimings {
public:
  struct Figure {
    double meanMs = 0;
    double maxMs = 0;
  };

  // Adds to the stage's time for the frame open now (a stage may run several times a frame).
  class Scope {
  public:
    Scope(FrameTimings& timings, FrameStage stage) : timings_(timings), stage_(stage), start_(Clock::now()) {}
    ~Scope() { timings_.add(stage_, std::chrono::duration<double, std::milli>(Clock::now() - start_).count()); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    using Clock = std::chrono::steady_clock;
    FrameTimings& timings_;
    FrameStage stage_;
    Clock::time_point start_;
  };

  // App::frame starts each frame here; the frame before is counted then.
  void beginFrame();
  void add(FrameStage stage, double ms);
  // Frames since the last reset, the open one included, and each stage's figures over them.
  long long frames() const;
  Figure figure(FrameStage stage) const;
  void reset();

  // lowerCamel, as the report names them: "input", "renderCollect".
  static std::string_view name(FrameStage stage);
  // One line: "per frame (mean / max ms): input 0.01 / 0.02, ui ..."
  std::string summary() const;

private:
  static constexpr int kStages = int(FrameStage::Count);
  std::array<double, kStages> sum_{}, max_{}, open_{};
  long long closed_ = 0;
  bool begun_ = false;  // a frame is open
};

}  // namespace eng
