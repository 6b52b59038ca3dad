#pragma once
// Size of the screen (the window's drawable) in pixels, written by the host when the window opens
// or changes size; headless runs keep 1920 × 1080. Cameras project into it and canvases scale
// from it; it shares the pixel convention of the mouse, touches and the 2D batch: origin
// bottom-left, y up. It lives with the renderer, the lowest library that needs it.
namespace eng {

class Screen {
public:
  static int width();
  static int height();
  // Sizes outside 1..16384 are ignored (a host that reports a minimised window as 0 × 0 keeps the
  // last real layout).
  static void setSize(int width, int height);
  // Back to 1920 × 1080 (tests).
  static void reset();
};

}  // namespace eng
