/*
 * Collects touch events as they arrive and turns them into one stable set of records per frame.
 * The feeding calls change only live_, the working list; latch() rebuilds frame_ from it, and
 * queries read frame_ alone. A finished touch therefore stays in live_ until the next latch has
 * reported it.
 */
#include "engine/input/Touchscreen.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

const char* toString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Began";
}

Touchscreen::LiveTouch* Touchscreen::findDown(int id) {
  for (auto& t : live_)
    if (t.id == id && !t.ended) return &t;
  return nullptr;
}

void Touchscreen::touchDown(int id, glm::vec2 position) {
  if (!finite(position)) return;
  // A repeated down keeps the original start position and the began flag.
  if (LiveTouch* t = findDown(id)) {
    t->position = position;
    return;
  }
  // Ended touches still waiting for latch() count toward this limit.
  if (static_cast<int>(live_.size()) >= kMaxTouches) return;
  live_.push_back({id, position, position, position, true, false, false});
}

void Touchscreen::touchMove(int id, glm::vec2 position) {
  if (!finite(position)) return;
  if (LiveTouch* t = findDown(id)) t->position = position;
}

void Touchscreen::touchUp(int id, glm::vec2 position) {
  LiveTouch* t = findDown(id);
  if (!t) return;
  if (finite(position)) t->position = position;
  t->ended = true;
}

void Touchscreen::touchCancel(int id) {
  if (LiveTouch* t = findDown(id)) t->ended = t->canceled = true;
}

void Touchscreen::cancelAll() {
  for (auto& t : live_)
    if (!t.ended) t.ended = t.canceled = true;
}

const Touch* Touchscreen::touch(int id) const {
  const Touch* endedMatch = nullptr;
  for (const auto& t : frame_) {
    if (t.id != id) continue;
    if (!t.ended) return &t;
    // Keep looking: a reused id may have a live record further on.
    endedMatch = &t;
  }
  return endedMatch;
}

void Touchscreen::latch() {
  frame_.clear();
  for (auto& t : live_) {
    Touch out;
    out.id = t.id;
    out.position = t.position;
    out.startPosition = t.startPosition;
    // Down at (10,10) and moved to (14,10) before the first latch gives delta (4,0) with phase
    // Began; with no further move, the next latch gives Stationary.
    out.delta = t.position - t.framePosition;
    out.began = t.began;
    out.ended = t.ended;
    if (t.ended) out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (t.began) out.phase = TouchPhase::Began;
    else out.phase = out.delta == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    frame_.push_back(out);
    t.framePosition = t.position;
    t.began = false;
  }
  // Erase only after copying, or the end would go unreported.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const LiveTouch& t) { return t.ended; }),
              live_.end());
}

}  // namespace eng
