#pragma once
// Touching pairs of colliders between physics steps, and the enter/exit events that follow from
// them. Each pair enters once and exits once; a pair whose collider is switched off exits at once.
#include <cstdint>
#include <array>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace eng::detail {

class ContactTracker {
public:
  struct Event {
    bool enter = false;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> refA, refB;
    Ref<RigidBody> bodyA, bodyB;  // the bodies each side belonged to when the event arose
    bool toA = true, toB = true;         // exits go only to sides that heard the enter
    glm::vec3 relativeVelocity{0.0f};    // b's velocity minus a's
    std::vector<ContactPoint> contacts;  // normals toward a
  };

  // Reads the manifolds after a step; appends exits, then enters.
  void scan(btDispatcher& dispatcher, std::vector<Event>& out);
  // Ends every pair of `c` (it was switched off).
  void drop(const Collider& c, std::vector<Event>& out);
  void clear();
  size_t activeCount() const { return active_.size(); }
  // Calls the hooks of both sides; skips enters of pairs that a callback has ended meanwhile.
  void deliver(const std::vector<Event>& events);

private:
  struct Key {
    const Collider* a;
    const Collider* b;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
      return size_t(x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C15ull + (x << 6) + (x >> 2)));
    }
  };
  static Key keyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }
  struct Pair {
    Collider* a;
    Collider* b;
    bool trigger;
    std::uint64_t seen;
    bool toldA, toldB;  // the enter has reached that side
  };
  static constexpr int kMaxContacts = 4;
  struct Touch {
    Collider* a;
    Collider* b;
    bool trigger;
    int count;
    ContactPoint contacts[kMaxContacts];
  };
  void erase(size_t i);
  static Event eventOf(bool enter, bool trigger, Collider* a, Collider* b);
  static Event exitOf(const Pair& p);
  Pair* find(const Collider* a, const Collider* b);

  std::vector<Pair> active_;
  std::unordered_map<Key, size_t, KeyHash> index_;
  std::vector<Touch> touches_;  // reused each scan: no allocation per step
  std::uint64_t scanId_ = 0;
};

}  // namespace eng::detail
