#pragma once
// Timed sequences as C++20 coroutines. A component starts one with startSequence(); it runs at
// once up to its first wait and is then resumed once per frame by its scene:
//
//   eng::Sequence Door::Unlock() {
//     anim.play("TryToOpen");
//     co_await eng::Wait(1.5f);         // game seconds (stops while frozen)
//     co_await eng::WaitRealtime(2.0f); // real seconds
//     co_await eng::NextFrame();
//     co_await eng::WaitUntil([this] { return isOpened; });
//     co_await OtherSequence();         // runs it to its end
//   }
//
// A sequence ends with its component's object being hidden or removed and never resumes on a dead
// component. Every wait resumes on a later frame than the one it started in.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

using SequenceId = std::uint64_t;

struct SequenceWait {
  enum class Kind { None, GameTime, RealTime, Frame, Until, Child };
  Kind kind = Kind::None;
  double until = 0;
  std::int64_t frame = 0;
  std::function<bool()> condition;
};

class Sequence {
public:
  struct promise_type {
    SequenceWait wait;
    std::coroutine_handle<promise_type> child;
    ~promise_type() {
      if (child) child.destroy();
    }
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

  // Awaiting a sequence inside another runs it to its end first.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

  // Resumes a handle when its wait (or its child's) is over. Returns true once it has finished.
  static bool tick(Handle h);
  // Runs a fresh handle up to its first wait. Returns true when it finished at once.
  static bool begin(Handle h);

private:
  Handle handle_;
};

// Awaitables.
struct Wait {
  explicit Wait(float gameSeconds) : seconds(gameSeconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  explicit WaitRealtime(float realSeconds) : seconds(realSeconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> pred) : condition(std::move(pred)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace eng
