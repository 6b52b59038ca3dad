#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletParts.h"
#include "engine/physics/detail/ContactTracker.h"

namespace eng::detail {
namespace {

// Solid contacts count from this separation down: resting contacts hover around zero.
constexpr float kTouchDistance = 0.01f;

struct StepVelocity {
  glm::vec3 current{0.0f}, previous{0.0f};
};

StepVelocity velocityOf(const Collider& c) {
  const ColliderState& s = c.physicsState();
  if (s.owner) {
    const BodyState& b = s.owner->physicsState();
    return {b.preStepVelocity, b.prevStepVelocity};
  }
  if (c.isCharacterController()) return {s.preStepVelocity, s.prevStepVelocity};
  return {};
}

// A fast body stopped by a swept (continuous) contact touches one step after the impact, so the
// impact speed is the larger of this step's and the previous step's approach.
glm::vec3 approachVelocity(const Collider& a, const Collider& b) {
  StepVelocity va = velocityOf(a), vb = velocityOf(b);
  glm::vec3 now = vb.current - va.current, before = vb.previous - va.previous;
  return glm::dot(before, before) > glm::dot(now, now) ? before : now;
}

void sendToObject(Object& o, const std::function<void(Component&)>& call) {
  if (!o.activeInHierarchy() || o.isDestroying()) return;
  std::vector<Ref<Component>> targets;
  targets.reserve(o.components().size());
  for (auto& c : o.components()) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && !c->removed()) call(*c);
}

// The collider's own object, then its body's object when that is another one.
void sendToSide(Collider& self, RigidBody* body, const std::function<void(Component&)>& call) {
  Object& own = self.object();
  sendToObject(own, call);
  if (body && &body->object() != &own && !body->removed()) sendToObject(body->object(), call);
}

}  // namespace

void ContactTracker::scan(btDispatcher& dispatcher, std::vector<Event>& out) {
  touches_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
    const Handle* h0 = handleOf(mf->getBody0());
    const Handle* h1 = handleOf(mf->getBody1());
    if (!h0 || !h1) continue;
    const bool trigger = h0->trigger || h1->trigger;
    const float limit = trigger ? 0.0f : kTouchDistance;
    for (int i = 0; i < mf->getNumContacts(); ++i) {
      const btManifoldPoint& p = mf->getContactPoint(i);
      // A swept (continuous) body that the solver turned aside before it touched: Bullet's
      // predictive contact kept it off the surface, so a glancing bullet never comes closer,
      // but it struck.
      const bool struck = !trigger && p.m_appliedImpulse > 0.0f;
      if (p.getDistance() > limit && !struck) continue;
      Collider* c0 = colliderOf(mf->getBody0(), p.m_index0);
      Collider* c1 = colliderOf(mf->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      Key k = keyOf(c0, c1);
      // Points of one pair come together within a manifold; other repeats merge after sorting.
      if (touches_.empty() || touches_.back().a != k.a || touches_.back().b != k.b)
        touches_.push_back({const_cast<Collider*>(k.a), const_cast<Collider*>(k.b), trigger, 0, {}});
      Touch& t = touches_.back();
      if (t.count < kMaxContacts) {
        // Bullet's normal points from body 1 toward body 0.
        glm::vec3 n = toGlm(p.m_normalWorldOnB);
        if (t.a != c0) n = -n;
        t.contacts[t.count++] = {(toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB())) * 0.5f, n,
                                 float(p.getDistance())};
      }
    }
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    return x.a != y.a ? std::less<const Collider*>()(x.a, y.a) : std::less<const Collider*>()(x.b, y.b);
  });

  ++scanId_;
  std::vector<Event> enters;
  for (size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    // Merge the repeats of this pair (compound pairs spread over several manifolds).
    while (i + 1 < touches_.size() && touches_[i + 1].a == t.a && touches_[i + 1].b == t.b) {
      const Touch& more = touches_[++i];
      for (int k = 0; k < more.count && t.count < kMaxContacts; ++k) t.contacts[t.count++] = more.contacts[k];
    }
    Key k{t.a, t.b};
    auto it = index_.find(k);
    if (it != index_.end() && active_[it->second].trigger != t.trigger) {
      // The collider turned into a trigger or back: a different kind of contact.
      out.push_back(exitOf(active_[it->second]));
      erase(it->second);
      it = index_.end();
    }
    if (it != index_.end()) {
      active_[it->second].seen = scanId_;
      continue;
    }
    index_.emplace(k, active_.size());
    active_.push_back({t.a, t.b, t.trigger, scanId_, false, false});
    Event e = eventOf(true, t.trigger, t.a, t.b);
    if (!t.trigger) e.relativeVelocity = approachVelocity(*t.a, *t.b);
    e.contacts.assign(t.contacts, t.contacts + t.count);
    enters.push_back(std::move(e));
  }
  for (size_t i = active_.size(); i-- > 0;) {
    if (active_[i].seen == scanId_) continue;
    out.push_back(exitOf(active_[i]));
    erase(i);
  }
  for (Event& e : enters) out.push_back(std::move(e));
}

ContactTracker::Event ContactTracker::eventOf(bool enter, bool trigger, Collider* a, Collider* b) {
  Event e;
  e.enter = enter;
  e.trigger = trigger;
  e.a = a;
  e.b = b;
  e.refA.reset(a);
  e.refB.reset(b);
  e.bodyA.reset(a->physicsState().owner);
  e.bodyB.reset(b->physicsState().owner);
  return e;
}

ContactTracker::Event ContactTracker::exitOf(const Pair& p) {
  Event e = eventOf(false, p.trigger, p.a, p.b);
  e.toA = p.toldA;
  e.toB = p.toldB;
  return e;
}

ContactTracker::Pair* ContactTracker::find(const Collider* a, const Collider* b) {
  auto it = index_.find(keyOf(a, b));
  return it == index_.end() ? nullptr : &active_[it->second];
}

void ContactTracker::erase(size_t i) {
  index_.erase(Key{active_[i].a, active_[i].b});
  if (i + 1 != active_.size()) {
    active_[i] = active_.back();
    index_[Key{active_[i].a, active_[i].b}] = i;
  }
  active_.pop_back();
}

void ContactTracker::drop(const Collider& c, std::vector<Event>& out) {
  for (size_t i = active_.size(); i-- > 0;) {
    if (active_[i].a != &c && active_[i].b != &c) continue;
    out.push_back(exitOf(active_[i]));
    erase(i);
  }
}

void ContactTracker::clear() {
  active_.clear();
  index_.clear();
}

void ContactTracker::deliver(const std::vector<Event>& events) {
  for (const Event& e : events) {
    Collider* a = e.refA.get();
    Collider* b = e.refB.get();
    if (!a || !b || a->removed() || b->removed()) continue;
    RigidBody* bodyA = e.bodyA.get();
    RigidBody* bodyB = e.bodyB.get();
    Collision forA{b, &b->object(), bodyB, glm::vec3(0.0f), {}};
    Collision forB{a, &a->object(), bodyA, glm::vec3(0.0f), {}};
    if (!e.trigger && e.enter) {
      forA = {b, &b->object(), bodyB, e.relativeVelocity, e.contacts};
      forB = {a, &a->object(), bodyA, -e.relativeVelocity, e.contacts};
      for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
    }
    if (!e.enter) {
      if (e.trigger) {
        if (e.toA) sendToSide(*a, bodyA, [b](Component& c) { c.OnTriggerExit(*b); });
        if (e.toB) sendToSide(*b, bodyB, [a](Component& c) { c.OnTriggerExit(*a); });
      } else {
        if (e.toA) sendToSide(*a, bodyA, [&forA](Component& c) { c.OnCollisionExit(forA); });
        if (e.toB) sendToSide(*b, bodyB, [&forB](Component& c) { c.OnCollisionExit(forB); });
      }
      continue;
    }
    // A callback may end the pair (a pickup switching itself off). Side b still hears the enter
    // and then the exit, whichever side happens to come first.
    Pair* p = find(a, b);
    if (!p) continue;
    p->toldA = true;
    if (e.trigger) sendToSide(*a, bodyA, [b](Component& c) { c.OnTriggerEnter(*b); });
    else sendToSide(*a, bodyA, [&forA](Component& c) { c.OnCollisionEnter(forA); });
    if (b->removed()) continue;
    p = find(a, b);
    if (p) p->toldB = true;
    if (e.trigger) sendToSide(*b, bodyB, [a](Component& c) { c.OnTriggerEnter(*a); });
    else sendToSide(*b, bodyB, [&forB](Component& c) { c.OnCollisionEnter(forB); });
    if (p || a->removed()) continue;
    Collision left{a, &a->object(), bodyA, glm::vec3(0.0f), {}};
    if (e.trigger) sendToSide(*b, bodyB, [a](Component& c) { c.OnTriggerExit(*a); });
    else sendToSide(*b, bodyB, [&left](Component& c) { c.OnCollisionExit(left); });
  }
}

}  // namespace eng::detail
