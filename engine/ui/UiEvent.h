#pragma once
// The handler list of a widget event (a button's onClick, a slider's onValueChanged). Handlers run
// in the order they were added; a handler may add or remove handlers while the event runs (the
// change applies from the next invocation).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

namespace eng {

template <class... Args>
class UiEvent {
public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Handler handler) {
    if (!handler) return 0;
    handlers_.push_back({++nextId_, std::move(handler)});
    return nextId_;
  }

  // Scene wiring by name: calls `operation` of `target` with `arg`, or, when `arg` is empty and the
  // event carries one int, float or string, with the event's value. Skipped once the target is removed.
  int addCall(Component* target, std::string operation, OpArg arg = {}) {
    Ref<Component> ref(target);
    return add([ref, operation = std::move(operation), arg](Args... values) {
      Component* c = ref.get();
      if (!c) return;
      if (std::holds_alternative<std::monostate>(arg)) Operations::call(*c, operation, valueArg(values...));
      else Operations::call(*c, operation, arg);
    });
  }

  bool remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->id == id) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }
  void clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  void invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy) h.fn(args...);
  }

private:
  struct Entry {
    int id;
    Handler fn;
  };
  // The event's value as the argument of a named call (events of one int, float or string).
  static OpArg valueArg(int v) { return v; }
  static OpArg valueArg(float v) { return v; }
  static OpArg valueArg(const std::string& v) { return v; }
  template <class... V>
  static OpArg valueArg(const V&...) {
    return {};
  }

  std::vector<Entry> handlers_;
  int nextId_ = 0;
};

}  // namespace eng
