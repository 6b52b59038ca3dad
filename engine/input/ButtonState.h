#pragma once
// One two-state control (key, mouse button, gamepad button). Hosts feed transitions at any time;
// Input::update() latches them so that every query in a frame gets the same answer. Transitions
// are remembered, not just the last state, so a tap shorter than a frame still shows as pressed
// and released in that one frame.

namespace eng {

class ButtonState {
public:
  // Feed: repeats of the current state (key auto-repeat) are not transitions.
  void set(bool down) {
    if (down == live_) return;
    live_ = down;
    if (down) pendingPress_ = true;
    else pendingRelease_ = true;
  }
  bool live() const { return live_; }

  // Frame view, valid after latch().
  bool isPressed() const { return held_; }
  bool wasPressedThisFrame() const { return pressedThisFrame_; }
  bool wasReleasedThisFrame() const { return releasedThisFrame_; }

  void latch() {
    held_ = live_;
    pressedThisFrame_ = pendingPress_;
    releasedThisFrame_ = pendingRelease_;
    pendingPress_ = pendingRelease_ = false;
  }
  void clear() { *this = ButtonState(); }

private:
  bool live_ = false;
  bool pendingPress_ = false;
  bool pendingRelease_ = false;
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
};

}  // namespace eng
