#include "engine/platform/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#ifdef VELTRAM_HAVE_AUDIO
#include "engine/audio/Audio.h"
#endif
#ifdef VELTRAM_HAVE_UI
#include "engine/ui/Ui.h"
#endif

namespace eng {

namespace {
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HeadlessHost::HeadlessHost(App& app, HeadlessHostOptions options) : app_(app), options_(options) {
  if (!(options_.frameTime > 0) || !std::isfinite(options_.frameTime)) options_.frameTime = 1.0 / 60.0;
  options_.width = std::clamp(options_.width, 1, 16384);
  options_.height = std::clamp(options_.height, 1, 16384);
  Random::seed(options_.seed);
  Screen::setSize(options_.width, options_.height);
  if (options_.gl) {
    // The offscreen driver draws with EGL into memory: no display needed, readback works.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::warning(std::string("headless: no offscreen video (") + SDL_GetError() + "); drawing nothing");
    } else {
      video_ = true;
      if (!window_.open("Veltram (offscreen)", options_.width, options_.height, false, false, renderer_))
        Log::warning("headless: no offscreen GL context; drawing nothing");
    }
  }
}

HeadlessHost::~HeadlessHost() {
  shutdown();
  window_.close();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessHost::step() {
  double t0 = now();
  if (stats_.frames == 0) started_ = t0;
  app_.timings().beginFrame();
  if (hook_) hook_(stats_.frames);
  app_.timed(FrameStage::Input, [] { Input::update(); });
#ifdef VELTRAM_HAVE_UI
  app_.timed(FrameStage::Ui, [] { Ui::update(); });
#endif
  double t1 = now();
  app_.frame(options_.frameTime);
  double t2 = now();
#ifdef VELTRAM_HAVE_AUDIO
  if (options_.pullAudio) {
    // What a device would have pulled during this frame, so voices advance and end.
    static std::vector<float> scratch;
    int frames = int(std::lround(options_.frameTime * Audio::mixer().sampleRate()));
    scratch.resize(size_t(std::max(1, frames)) * 2);
    Audio::mix(scratch.data(), std::max(1, frames));
  }
#endif
  if (options_.render || renderer_.hasGL()) renderer_.render(app_, options_.width, options_.height);
  double t3 = now();
  ++stats_.frames;
  stats_.inputMs += (t1 - t0) * 1000.0;
  stats_.updateMs += (t2 - t1) * 1000.0;
  stats_.addRender(renderer_.stats());
  stats_.wallSeconds = t3 - started_;
  return !app_.quitRequested() && !Platform::stopRequested();
}

long long HeadlessHost::run(long long frames) {
  long long n = 0;
  while (n < frames) {
    ++n;
    if (!step()) break;
  }
  return n;
}

long long HeadlessHost::runSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return run((long long)std::ceil(seconds / options_.frameTime - 1e-9));
}

void HeadlessHost::shutdown() { app_.shutdown(); }

}  // namespace eng
