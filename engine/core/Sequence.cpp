/*
 * Runs coroutines by polling. Each awaitable writes a SequenceWait into the promise, stamped with
 * the current frame, and tick() checks it and resumes the coroutine when it is over. A nested
 * sequence hangs from its parent's promise, so ticking the outermost handle reaches the innermost
 * wait.
 */
#include "engine/core/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrown to learn its type. Since this function returns normally, the coroutine moves on to
    // its final suspend and counts as done.
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::error("sequence stopped by an exception");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    // The frame held so far is destroyed first, and o is emptied so that two owners never destroy
    // one frame.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

bool Sequence::await_suspend(Handle parent) {
  // Ownership passes from the awaited Sequence to the parent's promise, which destroys the child
  // if the parent goes first.
  Handle child = release();
  if (begin(child)) {
    child.destroy();
    return false;  // finished at once: carry on without a frame's delay
  }
  parent.promise().child = child;
  parent.promise().wait = {SequenceWait::Kind::Child, 0, Time::frameCount(), {}};
  return true;
}

bool Sequence::begin(Handle h) {
  if (!h) return true;
  h.resume();
  return h.done();
}

bool Sequence::tick(Handle h) {
  if (!h || h.done()) return true;
  auto& p = h.promise();
  const SequenceWait& w = p.wait;
  std::int64_t frame = Time::frameCount();
  // A Wait(0) begun in frame 10 is already due, yet resumes in frame 11 at the earliest. Child
  // waits are exempt, as the child's own wait carries a frame.
  if (w.kind != SequenceWait::Kind::Child && frame <= w.frame) return false;
  bool ready = false;
  switch (w.kind) {
    case SequenceWait::Kind::None:
    case SequenceWait::Kind::Frame: ready = true; break;
    case SequenceWait::Kind::GameTime: ready = Time::state().time + 1e-9 >= w.until; break;
    case SequenceWait::Kind::RealTime: ready = Time::state().unscaledTime + 1e-9 >= w.until; break;
    case SequenceWait::Kind::Until: ready = !w.condition || w.condition(); break;
    case SequenceWait::Kind::Child:
      // When the child ends, the parent resumes in the same tick.
      if (tick(p.child)) {
        p.child.destroy();
        p.child = {};
        ready = true;
      }
      break;
  }
  if (!ready) return false;
  // Must come before resume(): the body stores its next wait here, and clearing later would erase
  // it.
  p.wait = {};
  h.resume();
  return h.done();
}

void Wait::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::GameTime, Time::state().time + double(seconds), Time::frameCount(), {}};
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::RealTime, Time::state().unscaledTime + double(seconds),
                      Time::frameCount(), {}};
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Frame, 0, Time::frameCount(), {}};
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Until, 0, Time::frameCount(), condition};
}

}  // namespace eng
