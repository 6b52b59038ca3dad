/*
 * Connects SDL to an App: open() brings up video, window, renderer, controllers and audio, and
 * run() repeats frame() until it returns false. Within a frame, handle() turns SDL events into
 * Input state before the app runs, and applyPlatformRequests() then carries the app's wishes for
 * cursor, screen saver and text input back to SDL. Members such as cursorLocked_ and textInput_
 * remember what was last applied, so SDL is called only when a wish differs. Pointer and touch
 * positions rely on the sizes cached by refreshSize().
 */
#include "engine/platform/SdlHost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlKeys.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {
constexpr int kMouseFinger = 0;  // the left button's touch under touchFromMouse
// SDL axes run from -32768 to 32767: full positive gives exactly 1, and the clamp keeps -32768
// from giving about -1.00003.
float axis(Sint16 v) { return std::max(-1.0f, float(v) / 32767.0f); }
}  // namespace

SdlHost::SdlHost(App& app, SdlHostOptions options) : app_(app), options_(std::move(options)), loop_(app) {}

SdlHost::~SdlHost() {
  // Audio closes first, so SDL's audio thread no longer pulls from the mixer while the rest is
  // taken down.
  audio_.close();
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  window_.close();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

bool SdlHost::open() {
  // Without a display SDL would fall back to its offscreen driver: an invisible window drawing
  // at full speed (and the Wayland probe's complaint about XDG_RUNTIME_DIR on the way).
  if (std::string why = Platform::noDisplayReason(); !why.empty()) {
    Log::error("cannot open a window: " + why);
    return false;
  }
  // Touch and mouse stay apart: real touches must not also arrive as mouse presses.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error(std::string("cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  // Set before the steps that can still fail, so the destructor quits video after a half-finished
  // open().
  videoInit_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("game controllers unavailable: ") + SDL_GetError());
  const std::string title = options_.title.empty() ? Product::name() : options_.title;
  if (!window_.open(title, std::max(64, options_.width), std::max(64, options_.height), true,
                    options_.fullscreen, renderer_))
    return false;
  window_.setVsync(options_.vsync);  // fails harmlessly under some X servers
  Log::debug("OpenGL ES: " + renderer_.glDescription());
  refreshSize();
  // Takes the first device that opens as a controller; openController() leaves controller_ null
  // for the others, so the search goes on.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
  if (options_.audio) {
    // The mixer takes over the rate the device reports. If no device opens, its rate stays as it
    // was and the host runs on without sound.
    if (audio_.open([](float* out, int frames) { Audio::mix(out, frames); }))
      Audio::mixer().setSampleRate(audio_.sampleRate());
  }
  return true;
}

// Holds one controller at a time; further ones are ignored until it is removed. SDL names a device
// by index when it is added but by instance id in later events, so the id is kept for handle() to
// compare.
void SdlHost::openController(int index) {
  if (controller_ || !SDL_IsGameController(index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) return;
  controller_ = c;
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  Input::gamepad().setConnected(true);
  Log::debug(std::string("game controller: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
}

void SdlHost::refreshSize() {
  window_.drawableSize(drawW_, drawH_);
  window_.windowSize(winW_, winH_);
  Screen::setSize(drawW_, drawH_);
}

// Scales window points to drawable pixels and flips y. With a 1280x720 window drawn at 2560x1440,
// the point (100, 50) becomes (200, 1340). A window size of zero falls back to a scale of 1.
glm::vec2 SdlHost::toPixels(float x, float y) const {
  float sx = winW_ > 0 ? float(drawW_) / float(winW_) : 1.0f;
  float sy = winH_ > 0 ? float(drawH_) / float(winH_) : 1.0f;
  return {x * sx, float(drawH_) - y * sy};
}

// Gives each SDL finger a small id for as long as it is down. Only a press creates one; a move or
// lift of an unknown finger yields -1 and is dropped, as happens to fingers still down when
// setPaused() cleared the map.
int SdlHost::fingerId(std::int64_t f, bool create) {
  auto it = fingers_.find(f);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = nextFinger_++;
  // Wraps to 1 and not 0, because 0 is kMouseFinger and must not be shared with a real finger.
  if (nextFinger_ > 1000000) nextFinger_ = 1;
  fingers_[f] = id;
  return id;
}

void SdlHost::setPaused(bool paused) {
  // Minimising can bring both a minimised and a focus-lost event; the second ends here, so the app
  // is told once.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // Nothing stays held while the window is away.
    Input::keyboard().releaseAll();
    Input::mouse().releaseAll();
    Input::touchscreen().cancelAll();
    fingers_.clear();
  }
  audio_.setPaused(paused);
  app_.notifyPause(paused);
}

void SdlHost::handle(const SDL_Event& e) {
  Keyboard& kb = Input::keyboard();
  Mouse& mouse = Input::mouse();
  Touchscreen& touch = Input::touchscreen();
  Gamepad& pad = Input::gamepad();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: refreshSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Kept apart from paused_: a window that merely lost focus is paused but still drawn,
          // while a minimised one is not drawn.
          minimized_ = true;
          setPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimized_ = false;
          setPaused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k = keyFromScancode(e.key.keysym.scancode);
      if (k != Key::None) kb.setKey(k, e.type == SDL_KEYDOWN);
      // A held key repeats as further SDL_KEYDOWN events, and each of them reaches the Ui too.
      if (e.type == SDL_KEYDOWN && k != Key::None) Ui::keyDown(k);
      break;
    }
    case SDL_TEXTINPUT:
      Ui::textInput(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      // SDL marks mouse events it makes out of touches with this id; the finger events already
      // report the same touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      float sx = winW_ > 0 ? float(drawW_) / float(winW_) : 1.0f;
      float sy = winH_ > 0 ? float(drawH_) / float(winH_) : 1.0f;
      if (cursorLocked_) {
        // Relative mode: only movement, y up.
        mouse.addMotion({float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy});
      } else {
        glm::vec2 p = toPixels(float(e.motion.x), float(e.motion.y));
        mouse.moveTo(p);
        // A touch exists only while pressed, so motion without the left button held moves the
        // mouse alone.
        if (options_.touchFromMouse && (e.motion.state & SDL_BUTTON_LMASK)) touch.touchMove(kMouseFinger, p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // In relative mode the pointer has no useful position, so a press counts as made at the
      // centre, where applyPlatformRequests() puts the mouse on locking.
      glm::vec2 p = cursorLocked_ ? glm::vec2(float(drawW_) * 0.5f, float(drawH_) * 0.5f)
                                  : toPixels(float(e.button.x), float(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT && options_.touchFromMouse) {
        if (down) touch.touchDown(kMouseFinger, p);
        else touch.touchUp(kMouseFinger, p);
        break;
      }
      if (e.button.button == SDL_BUTTON_LEFT) mouse.setButton(MouseButton::Left, down);
      else if (e.button.button == SDL_BUTTON_RIGHT) mouse.setButton(MouseButton::Right, down);
      else if (e.button.button == SDL_BUTTON_MIDDLE) mouse.setButton(MouseButton::Middle, down);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped ("natural") scrolling SDL reports reversed amounts; negating them gives one
      // direction on every system.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      mouse.addScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised 0..1 from the top-left: into drawable pixels from the bottom-left.
      glm::vec2 p{e.tfinger.x * float(drawW_), (1.0f - e.tfinger.y) * float(drawH_)};
      std::int64_t f = std::int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        touch.touchDown(fingerId(f, true), p);
      } else if (e.type == SDL_FINGERMOTION) {
        int id = fingerId(f, false);
        if (id >= 0) touch.touchMove(id, p);
      } else {
        int id = fingerId(f, false);
        if (id >= 0) touch.touchUp(id, p);
        // Erased only after the lift was passed on, since the id comes from the map. If SDL uses
        // the same finger id again, the new press gets a fresh one.
        fingers_.erase(f);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controllerId_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
        controller_ = nullptr;
        controllerId_ = -1;
        pad.setConnected(false);
        // Another controller that is already plugged in takes over, as no new added event would
        // come for it.
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Without a controller controllerId_ is -1, which matches no instance id, so the pointer
      // used below is not null.
      if (e.caxis.which != controllerId_) break;
      auto* c = static_cast<SDL_GameController*>(controller_);
      auto get = [&](SDL_GameControllerAxis a) { return axis(SDL_GameControllerGetAxis(c, a)); };
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
          // The event carries one axis but the stick is set as a pair, so both are read from the
          // controller. SDL's y grows downwards, hence the minus.
          pad.setStick(GamepadStick::Left, {get(SDL_CONTROLLER_AXIS_LEFTX), -get(SDL_CONTROLLER_AXIS_LEFTY)});
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY:
          pad.setStick(GamepadStick::Right, {get(SDL_CONTROLLER_AXIS_RIGHTX), -get(SDL_CONTROLLER_AXIS_RIGHTY)});
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          pad.setTrigger(GamepadTrigger::Left, std::max(0.0f, get(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          pad.setTrigger(GamepadTrigger::Right, std::max(0.0f, get(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.which != controllerId_) break;
      GamepadButton b = gamepadButtonFromSdl(e.cbutton.button);
      if (b != GamepadButton::Count) pad.setButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default: break;
  }
}

// Empties the whole queue, so the app sees all input that arrived before its frame. The wait while
// minimised is limited to 100 ms so that frame() still notices stop signals and maxSeconds.
void SdlHost::poll() {
  SDL_Event e;
  // Minimised: nothing to draw, so wait for events instead of spinning.
  if (minimized_ && SDL_WaitEventTimeout(&e, 100)) handle(e);
  while (SDL_PollEvent(&e)) handle(e);
}

void SdlHost::applyPlatformRequests() {
  bool locked = Input::cursorLocked(), visible = Input::cursorVisible();
  if (locked != cursorLocked_) {
    cursorLocked_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    if (locked) Input::mouse().setPosition({float(drawW_) * 0.5f, float(drawH_) * 0.5f});
  }
  // Confined: the pointer moves freely but cannot leave the window (SDL's window grab).
  bool confined = Input::cursorLock() == CursorLock::Confined;
  if (confined != cursorConfined_ && window_.window()) {
    cursorConfined_ = confined;
    SDL_SetWindowGrab(window_.window(), confined ? SDL_TRUE : SDL_FALSE);
  }
  if (!locked && visible != cursorVisible_) {
    cursorVisible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  } else if (locked) {
    // Relative mode hides the cursor by itself. Recording it as hidden makes the first unlocked
    // frame that wants it visible differ, and so show it again.
    cursorVisible_ = false;
  }
  if (app_.sleepTimeout != sleepTimeout_) {
    sleepTimeout_ = app_.sleepTimeout;
    // Only -1 keeps the screen awake; any other value restores the screen saver and is not used
    // here as a delay.
    if (sleepTimeout_ == -1) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
  bool wantText = Ui::wantsTextInput();
  // SDL delivers SDL_TEXTINPUT only while text input is started, so this decides whether handle()
  // has text to pass to the Ui.
  if (wantText != textInput_) {
    textInput_ = wantText;
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

bool SdlHost::frame() {
  if (!window_.isOpen()) return false;
  bool first = loop_.stats().frames == 0;
  double t0 = loop_.begin();
  // The first frame has no predecessor to measure from and gets 1/60 s. Later ones are capped:
  // after a 2 s stall the app advances by 0.25 s instead of jumping the whole way.
  double dt = options_.fixedFrameTime > 0 ? options_.fixedFrameTime
             : first                         ? 1.0 / 60.0
                                             : std::clamp(t0 - lastFrame_, 0.0, 0.25);
  lastFrame_ = t0;
  poll();
  loop_.runApp(dt);
  // Comes after the app's frame, so a cursor lock asked for in it takes effect before the next
  // poll().
  applyPlatformRequests();
  bool draw = !minimized_ && drawW_ > 0 && drawH_ > 0;
  if (draw) renderer_.render(app_, drawW_, drawH_);
  if (!options_.screenshotPath.empty() && !screenshotDone_ && loop_.elapsed() >= options_.screenshotAt) {
    // Set before the attempt, so a failed write is not tried again on each later frame.
    screenshotDone_ = true;
    if (renderer_.screenshot(options_.screenshotPath)) Log::debug("screenshot written: " + options_.screenshotPath);
  }
  // The screenshot is taken before this point because the back buffer's contents are undefined
  // after a swap.
  double t4 = HostLoop::now();
  if (draw) window_.swap();
  loop_.stats().presentMs += (HostLoop::now() - t4) * 1000.0;
  loop_.end(renderer_.stats());
  // Checked last, so a frame in which quitting was asked for is still drawn and counted.
  if (quit_ || loop_.stopAsked()) return false;
  return !(options_.maxSeconds > 0 && loop_.elapsed() >= options_.maxSeconds);
}

// Opens the window unless the caller already did. App::shutdown() runs on both paths, so the quit
// hooks also run when opening fails and the exit code is 1.
int SdlHost::run() {
  if (!window_.isOpen() && !open()) {
    app_.shutdown();
    return 1;
  }
  while (frame()) {
  }
  app_.shutdown();
  return 0;
}

}  // namespace eng
