#pragma once
// Facts about the host the game runs under, set by the executable at start-up.
#include <string>

namespace eng {

class Platform {
public:
  // The player asked for the touch control scheme on a desktop (veltram --touch): mouse presses
  // arrive as touches.
  static bool touchScheme();
  static void setTouchScheme(bool on);
  // No window: the headless host runs the app.
  static bool headless();
  static void setHeadless(bool on);

  // SIGINT and SIGTERM only ask the run to stop, so the main loop ends as on a normal quit (quit
  // hooks, store flush, temporary files removed). Installed first thing in main, before the
  // store opens; SDL then leaves these signals alone.
  static void installStopSignals();
  // A stop signal arrived; its number (0 for none).
  static bool stopRequested();
  static int stopSignal();

  // Why no window can be opened here (no X11 or Wayland display and no video driver asked for),
  // or empty when one may be.
  static std::string noDisplayReason();

  // In a web page, lets the browser run (draw the canvas, deliver events) before going on: for
  // a loop that runs frames itself, as a play script does. Nothing elsewhere.
  static void yieldToBrowser();
};

}  // namespace eng
