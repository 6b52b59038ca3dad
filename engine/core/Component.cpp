/*
 * Passes questions of identity to the owning object and timed work to the current world. The
 * accessors dereference object_, which is set when the object attaches the component, so they
 * cannot be used in a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace eng {

Component::~Component() { life_->alive = false; }

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::compareTag(std::string_view t) const { return object_->compareTag(t); }

bool Component::isActiveAndEnabled() const {
  // object_ is tested here, so an unattached component reports false.
  return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new flag is kept even when no hook may run yet, such as under a hidden object.
  if (removed_ || !awoken_ || !object_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    // Set before the hook, so a setEnabled(false) from inside OnEnable finds the pair open and
    // runs OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

SequenceId Component::startSequence(Sequence sequence) {
  return World::current().startSequence(*this, std::move(sequence));
}
void Component::stopSequence(SequenceId id) { World::current().stopSequence(id); }
void Component::stopAllSequences() { World::current().stopSequences(*this); }
bool Component::isSequenceRunning(SequenceId id) const { return World::current().isSequenceRunning(id); }

// A repeat of 0 marks a single call.
void Component::invoke(std::string_view op, float delay) { World::current().invoke(*this, op, delay, 0.0f); }
void Component::invokeRepeating(std::string_view op, float delay, float repeat) {
  World::current().invoke(*this, op, delay, repeat);
}
void Component::cancelInvoke(std::string_view op) { World::current().cancelInvoke(*this, op); }
bool Component::isInvoking(std::string_view op) const { return World::current().isInvoking(*this, op); }

void Component::registerInstanceSlot(std::function<void()> release) {
  World::current().registerInstanceSlot(std::move(release), *this);
}

}  // namespace eng
