/*
 * Drives an App one frame at a time without a visible window. The constructor corrects the
 * options, seeds the random generator, sets the screen size and, if GL is wanted, tries an
 * offscreen window; a failure there is only logged. step() then opens a frame in the HostLoop,
 * runs the app, pulls audio, renders and closes the frame, and run() and runSeconds() repeat it.
 */
#include "engine/platform/HeadlessHost.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"

namespace eng {

HeadlessHost::HeadlessHost(App& app, HeadlessHostOptions options) : app_(app), options_(options), loop_(app) {
  // Written as a negated test so that NaN is replaced too; infinity needs the second check.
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
      // Set before the window is tried, so the destructor quits the subsystem even if no context
      // came up.
      video_ = true;
      if (!window_.open(Product::name() + " (offscreen)", options_.width, options_.height, false, false, renderer_))
        Log::warning("headless: no offscreen GL context; drawing nothing");
    }
  }
}

HeadlessHost::~HeadlessHost() {
  // The quit hooks run first, while the window and its GL context still exist.
  shutdown();
  window_.close();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessHost::step() {
  loop_.begin();
  loop_.runApp(options_.frameTime);
  if (options_.pullAudio) {
    // What a device would have pulled during this frame, so voices advance and end.
    int frames = int(std::lround(options_.frameTime * Audio::mixer().sampleRate()));
    // At 1/60 s and 44100 Hz this is 735 frames, so 1470 floats; a count that rounds to 0 still
    // mixes one frame.
    audioScratch_.resize(size_t(std::max(1, frames)) * 2);
    Audio::mix(audioScratch_.data(), std::max(1, frames));
  }
  if (options_.render || renderer_.hasGL()) renderer_.render(app_, options_.width, options_.height);
  loop_.end(renderer_.stats());
  return !loop_.stopAsked();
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
  // Rounds up to whole frames; the small subtraction keeps a quotient such as 60.0000000001 at 60
  // instead of 61.
  return run((long long)std::ceil(seconds / options_.frameTime - 1e-9));
}

void HeadlessHost::shutdown() { app_.shutdown(); }

}  // namespace eng
