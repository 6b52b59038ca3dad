#pragma once
// A weak handle to an engine object or component. It reads as none once its target has been
// removed, so a stored reference never dangles (the game keeps many cross-object references).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

// Shared by an object or component and every Ref to it; cleared when the target is freed.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? target->lifeToken() : std::weak_ptr<LifeToken>{};
  }

  T* get() const {
    if (!ptr_) return nullptr;
    auto t = token_.lock();
    return (t && t->alive) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace eng
