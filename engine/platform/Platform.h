#pragma once
// Facts about the host the game runs under, set by the executable at start-up.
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
};

}  // namespace eng
