#pragma once
// Runs an App in a web page: the SDL host on the page's canvas (WebGL 2 is OpenGL ES 3.0, SDL's
// emscripten backend brings touch, keyboard, mouse with pointer lock, gamepads and Web Audio),
// driven by the browser's animation frames instead of a loop, since a page must never block.
//
// The canvas takes its size from the page (CSS) and draws at the device's pixel ratio. Between
// frames an idle hook may do small slices of work that a desktop would do on threads.
#include <functional>
#include <memory>

#include "engine/platform/SdlHost.h"

namespace eng {

class App;

class WebHost {
public:
  explicit WebHost(App& app, SdlHostOptions options = {});
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Opens the canvas's context and the devices; false (logged) when WebGL 2 is not available.
  bool open();
  // Hands the frames to the browser and returns at once: each animation frame then runs one
  // frame, then `betweenFrames`. When the app quits, `stopped` runs once (after App::shutdown).
  void start(std::function<void()> betweenFrames = {}, std::function<void()> stopped = {});
  // One frame as the browser's callback runs it; false once stopped.
  bool frame();

  SdlHost& sdl() { return sdl_; }

private:
  static void onAnimationFrame(void* self);

  App& app_;
  SdlHost sdl_;
  std::function<void()> betweenFrames_;
  std::function<void()> stopped_;
  bool running_ = false;
};

}  // namespace eng
