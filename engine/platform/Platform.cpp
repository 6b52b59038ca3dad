/*
 * Holds process-wide host flags in file-level variables and answers questions about the
 * environment. The signal handler only records a number, and HostLoop::stopAsked() finds it
 * through stopRequested() at the end of a frame, so the frame under way is finished first.
 */
#include "engine/platform/Platform.h"

#include <csignal>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {
bool g_touch = false;
bool g_headless = false;
// A handler may interrupt any instruction; this is a type the language allows it to write.
volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) { g_stopSignal = signal; }

bool set(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset, so an empty DISPLAY is no display.
  return v && *v;
}
}  // namespace

bool Platform::touchScheme() { return g_touch; }
void Platform::setTouchScheme(bool on) { g_touch = on; }
bool Platform::headless() { return g_headless; }
void Platform::setHeadless(bool on) { g_headless = on; }

void Platform::installStopSignals() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
}
bool Platform::stopRequested() { return g_stopSignal != 0; }
int Platform::stopSignal() { return g_stopSignal; }

std::string Platform::noDisplayReason() {
#ifdef __EMSCRIPTEN__
  return "";  // the page's canvas is the display
#endif
  // A driver named by the user (offscreen, kmsdrm, ...) is theirs to choose.
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return "";
  return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

void Platform::yieldToBrowser() {
#ifdef __EMSCRIPTEN__
  emscripten_sleep(0);
#endif
}

}  // namespace eng
