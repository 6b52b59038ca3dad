#pragma once
// Runs an App in an SDL2 window: GLES 3.0 context, keyboard, mouse (relative while the cursor is
// locked), game controllers and touches fed into eng::Input, the audio device pulling the mixer,
// application pause and quit forwarded to the App, the screen-saver setting applied.
//
// Each frame: poll events → app.frame(dt) → render → present.
// Screen positions are drawable pixels from the bottom-left, y up (window points are scaled on
// high-density displays). With touchFromMouse the left button is finger 0 instead of a mouse
// button, so a desktop can play the touch scheme without every press arriving twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/platform/AudioDevice.h"
#include "engine/platform/GLWindow.h"
#include "engine/platform/HostLoop.h"
#include "engine/platform/HostStats.h"
#include "engine/render/Renderer.h"

union SDL_Event;

namespace eng {

class App;

struct SdlHostOptions {
  std::string title;  // empty: the product's name (eng::Product)
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool touchFromMouse = false;
  bool audio = true;
  // Stop after this much real time (0: until the app quits or the window closes).
  double maxSeconds = 0;
  // Frame time given to the app each frame; 0 measures real time. Scripted runs fix it so that a
  // run with a window plays exactly like the same run headless.
  double fixedFrameTime = 0;
  // A screenshot (PNG) taken once, at the first frame at or after `screenshotAt` seconds.
  std::string screenshotPath;
  double screenshotAt = 0;
};

class SdlHost {
public:
  explicit SdlHost(App& app, SdlHostOptions options = {});
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Video, window, context, renderer, controllers and audio. False (logged) without a window.
  bool open();
  // Frames until the app quits, the window closes or maxSeconds passes; then App::shutdown().
  // Returns a process exit code.
  int run();
  // One frame; false once the host should stop.
  bool frame();

  // Called each frame after the devices were polled and before app.frame.
  void setInputHook(std::function<void(std::int64_t frame)> hook) { loop_.setInputHook(std::move(hook)); }

  Renderer& renderer() { return renderer_; }
  const HostStats& stats() const { return loop_.stats(); }
  bool audioOpen() const { return audio_.isOpen(); }

private:
  void poll();
  void handle(const SDL_Event& e);
  void setPaused(bool paused);
  void applyPlatformRequests();
  void refreshSize();
  glm::vec2 toPixels(float x, float y) const;
  int fingerId(std::int64_t sdlFinger, bool create);
  void openController(int index);

  App& app_;
  SdlHostOptions options_;
  Renderer renderer_;
  GLWindow window_;
  AudioDevice audio_;
  HostLoop loop_;
  bool videoInit_ = false;
  bool quit_ = false;
  bool paused_ = false;
  bool minimized_ = false;
  bool screenshotDone_ = false;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  bool cursorLocked_ = false, cursorVisible_ = true, cursorConfined_ = false;
  int sleepTimeout_ = 0x7fffffff;
  bool textInput_ = false;
  void* controller_ = nullptr;
  int controllerId_ = -1;
  std::unordered_map<std::int64_t, int> fingers_;
  int nextFinger_ = 1;
  double lastFrame_ = 0;
};

}  // namespace eng
