#pragma once
// Touches, in the mouse's convention (pixels, origin bottom-left, y up). The host feeds events
// by finger id; Input::update() turns them into one record per touch for the frame. A touch that
// begins and ends between two frames still appears once, with both began and ended set.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* toString(TouchPhase phase);

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
  // Movement since the previous frame (since the touch began, in its first frame).
  glm::vec2 delta{0.0f};
  // Ended / Canceled when the touch finished this frame (even if it also began this frame),
  // else Began in its first frame, else Moved or Stationary.
  TouchPhase phase = TouchPhase::Began;
  bool began = false;  // went down this frame
  bool ended = false;  // lifted or canceled this frame
};

class Touchscreen {
public:
  // Touches beyond this many at once are ignored (a host that loses lift events cannot grow the list).
  static constexpr int kMaxTouches = 32;

  // --- Feeding. A down for an id that is already down moves it; a move or up for an id that is
  // not down is ignored. An id may be reused as soon as its touch has ended.
  void touchDown(int id, glm::vec2 position);
  void touchMove(int id, glm::vec2 position);
  void touchUp(int id, glm::vec2 position);
  void touchCancel(int id);
  void cancelAll();

  // --- Frame queries (latched by Input::update()), in the order the touches began.
  const std::vector<Touch>& touches() const { return frame_; }
  int touchCount() const { return static_cast<int>(frame_.size()); }
  // The record with this id that is still down, else one that ended this frame; null if none.
  const Touch* touch(int id) const;

private:
  friend class Input;
  void latch();
  void clear() { *this = Touchscreen(); }

  struct LiveTouch {
    int id;
    glm::vec2 position;
    glm::vec2 startPosition;
    glm::vec2 framePosition;  // position at the last latch
    bool began;
    bool ended;
    bool canceled;
  };
  LiveTouch* findDown(int id);

  std::vector<LiveTouch> live_;
  std::vector<Touch> frame_;
};

}  // namespace eng
