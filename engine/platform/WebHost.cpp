#include "engine/platform/WebHost.h"

#include <emscripten.h>

#include "engine/core/App.h"

namespace eng {

WebHost::WebHost(App& app, SdlHostOptions options) : app_(app), sdl_(app, [&] {
  // The page sizes the canvas and the browser paces the frames.
  options.fullscreen = false;
  options.vsync = false;
  options.maxSeconds = 0;
  return options;
}()) {}

WebHost::~WebHost() {
  if (running_) emscripten_cancel_main_loop();
}

bool WebHost::open() { return sdl_.open(); }

void WebHost::start(std::function<void()> betweenFrames, std::function<void()> stopped) {
  betweenFrames_ = std::move(betweenFrames);
  stopped_ = std::move(stopped);
  running_ = true;
  // 0 fps: requestAnimationFrame's pace. No simulated infinite loop: the caller's stack unwinds
  // normally and what it owns must outlive the loop (the app entry keeps it on the heap).
  emscripten_set_main_loop_arg(&WebHost::onAnimationFrame, this, 0, 0);
}

bool WebHost::frame() {
  if (!running_) return false;
  if (!sdl_.frame()) {
    running_ = false;
    emscripten_cancel_main_loop();
    app_.shutdown();
    if (stopped_) stopped_();
    return false;
  }
  if (betweenFrames_) betweenFrames_();
  return true;
}

void WebHost::onAnimationFrame(void* self) { static_cast<WebHost*>(self)->frame(); }

}  // namespace eng
