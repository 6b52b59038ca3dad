#pragma once
// Typed events between components that should not know each other: a publisher says what
// happened (a value of any type E), and every subscriber to E hears it. Delivery is synchronous:
// `publish` returns after every subscriber has been called, so the frame's effects happen where
// the event was published. An event published while another is being delivered waits until that
// one has reached all its subscribers, then goes out before the outermost `publish` returns: every
// subscriber hears events in the order they were published.
//
// A subscription lasts as long as its owner (anything with a life token: a component, an object)
// or as long as the returned handle. A subscriber that has gone is never called, and a subscriber
// added during a delivery hears the next event, not the one under way.
//
//   struct Changed { int value; };
//   world.events().subscribe<Changed>(*this, [this](const Changed& e) { show(e.value); });
//   world.events().publish(Changed{150});
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

namespace detail {
// One subscriber's entry; the hub and the handle share it, so either side may go first.
struct SubscriptionEntry {
  bool open = true;
  bool bound = false;                // ends with `owner`
  std::weak_ptr<LifeToken> owner;
  bool live() const {
    if (!open) return false;
    if (!bound) return true;
    auto t = owner.lock();
    return t && t->alive;
  }
};
}  // namespace detail

// Ends its subscription when dropped or ended; moves, never copies.
class [[nodiscard]] Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<detail::SubscriptionEntry> entry) : entry_(std::move(entry)) {}
  Subscription(Subscription&& o) noexcept = default;
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      end();
      entry_ = std::move(o.entry_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { end(); }

  void end() {
    if (auto e = entry_.lock()) e->open = false;
    entry_.reset();
  }
  bool active() const {
    auto e = entry_.lock();
    return e && e->live();
  }

private:
  std::weak_ptr<detail::SubscriptionEntry> entry_;
};

class EventHub {
public:
  EventHub() = default;
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // Lasts as long as `owner` (its life token): a removed component is never called again.
  template <class E, class Owner, class F>
  void subscribe(const Owner& owner, F&& handler) {
    auto& entry = add<E>(std::forward<F>(handler));
    entry.state->bound = true;
    entry.state->owner = owner.lifeToken();
  }

  // Lasts as long as the returned handle.
  template <class E, class F>
  Subscription subscribe(F&& handler) {
    return Subscription(add<E>(std::forward<F>(handler)).state);
  }

  template <class E>
  void publish(E event) {
    if (delivering_) {  // the delivery under way sends it when it is done
      queue_.push_back([this, e = std::move(event)] { deliver<E>(e); });
      return;
    }
    delivering_ = true;
    struct Done {
      EventHub& hub;
      ~Done() {
        hub.delivering_ = false;
        hub.queue_.clear();  // a subscriber that threw leaves nothing half sent behind
      }
    } done{*this};
    deliver<E>(event);  // nothing is queued yet: the first event goes out at once
    while (!queue_.empty()) {
      auto next = std::move(queue_.front());
      queue_.pop_front();
      next();
    }
  }

  // Live subscribers of E (what a publish would reach now).
  template <class E>
  size_t subscriberCount() const {
    auto it = channels_.find(std::type_index(typeid(E)));
    if (it == channels_.end()) return 0;
    size_t n = 0;
    for (auto& entry : static_cast<const Channel<E>&>(*it->second).entries) n += entry.state->live();
    return n;
  }

private:
  struct ChannelBase {
    virtual ~ChannelBase() = default;
  };
  template <class E>
  struct Channel : ChannelBase {
    struct Entry {
      std::shared_ptr<detail::SubscriptionEntry> state;
      std::shared_ptr<std::function<void(const E&)>> handler;
    };
    std::vector<Entry> entries;
    void prune() {
      std::erase_if(entries, [](const Entry& e) { return !e.state->live(); });
    }
  };

  template <class E>
  Channel<E>& channel() {
    auto& slot = channels_[std::type_index(typeid(E))];
    if (!slot) slot = std::make_unique<Channel<E>>();
    return static_cast<Channel<E>&>(*slot);
  }

  template <class E, class F>
  typename Channel<E>::Entry& add(F&& handler) {
    Channel<E>& ch = channel<E>();
    if (!delivering_) ch.prune();  // gone subscribers leave no trace behind (not under a handler)
    ch.entries.push_back({std::make_shared<detail::SubscriptionEntry>(),
                          std::make_shared<std::function<void(const E&)>>(std::forward<F>(handler))});
    return ch.entries.back();
  }

  // Deliveries never nest (publish queues), so the list changes only by appending meanwhile.
  template <class E>
  void deliver(const E& event) {
    auto it = channels_.find(std::type_index(typeid(E)));
    if (it == channels_.end()) return;
    auto& ch = static_cast<Channel<E>&>(*it->second);
    const size_t count = ch.entries.size();  // those added meanwhile hear the next event
    for (size_t i = 0; i < count; ++i) {
      // The entry may move while its handler runs (a subscriber added meanwhile), but what it
      // points to stays: nothing is pruned while a handler runs.
      const detail::SubscriptionEntry* state = ch.entries[i].state.get();
      const std::function<void(const E&)>* handler = ch.entries[i].handler.get();
      if (state->live()) (*handler)(event);
    }
    ch.prune();  // no handler runs now: deliveries never nest
  }

  std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> channels_;
  std::deque<std::function<void()>> queue_;
  bool delivering_ = false;
};

}  // namespace eng
