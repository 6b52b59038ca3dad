#pragma once
// Runs an App without a window at a fixed frame time (1/60 s unless told otherwise): seeded
// random, a per-frame hook where a test or script feeds input before the frame, null audio
// (the mixer is pulled at the frame rate so sounds play out and end), and optionally a real GL
// context on SDL's offscreen driver so frames can be drawn and saved as screenshots.
//
// Each frame: hook → app.frame(frameTime) → render. Without GL the
// renderer still culls, batches and collects the 2D overlay.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GLWindow.h"
#include "engine/platform/HostLoop.h"
#include "engine/platform/HostStats.h"
#include "engine/render/Renderer.h"

namespace eng {

class App;

struct HeadlessHostOptions {
  double frameTime = 1.0 / 60.0;
  int width = 1920;
  int height = 1080;
  // Ask for an offscreen GL context (SDL_VIDEODRIVER=offscreen); without one the host goes on
  // headless and says so once.
  bool gl = false;
  std::uint64_t seed = 1;
  // Cull and batch each frame even without GL (draw-call figures, the 2D overlay).
  bool render = true;
  bool pullAudio = true;
};

class HeadlessHost {
public:
  explicit HeadlessHost(App& app, HeadlessHostOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  bool hasGL() const { return renderer_.hasGL(); }

  // Called at the start of every frame with the frame number (0 first), before app.frame.
  void setInputHook(std::function<void(std::int64_t frame)> hook) { loop_.setInputHook(std::move(hook)); }

  // One frame; false once the app asked to quit.
  bool step();
  // Up to `frames` frames (fewer if the app quits); returns the frames run.
  long long run(long long frames);
  // Frames covering `seconds` of frame time.
  long long runSeconds(double seconds);
  // Saves the last drawn frame (needs GL).
  bool screenshot(const std::string& path) const { return renderer_.screenshot(path); }
  // Runs the app's quit hooks (also done by the destructor).
  void shutdown();

  Renderer& renderer() { return renderer_; }
  const HostStats& stats() const { return loop_.stats(); }
  long long frame() const { return loop_.stats().frames; }
  const HeadlessHostOptions& options() const { return options_; }

private:
  App& app_;
  HeadlessHostOptions options_;
  Renderer renderer_;
  GLWindow window_;
  HostLoop loop_;
  bool video_ = false;
  std::vector<float> audioScratch_;  // what the pulled audio is mixed into
};

}  // namespace eng
