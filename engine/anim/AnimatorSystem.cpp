/*
 * Keeps the list of enabled animation components of one scene and advances them once per pass. A
 * component joins in OnEnable and leaves in OnDisable; its back pointer and its slot in the list
 * are set and cleared together, so it belongs to one system at a time.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/AnimComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

void AnimComponent::OnEnable() {
  if (!system_) scene().system<AnimatorSystem>().add(*this);
}

void AnimComponent::OnDisable() {
  if (system_) system_->remove(*this);
}

AnimatorSystem::~AnimatorSystem() {
  // A member whose object moved to another scene (kept through a load) goes on there.
  std::vector<AnimComponent*> left;
  for (AnimComponent* c : members_)
    if (c) {
      // Cleared before the re-adding below, because add() calls remove() on whatever system a
      // component still points to.
      c->system_ = nullptr;
      left.push_back(c);
    }
  members_.clear();
  for (AnimComponent* c : left)
    if (!c->removed() && &c->scene() != &scene_ && c->isActiveAndEnabled()) c->scene().system<AnimatorSystem>().add(*c);
}

void AnimatorSystem::add(AnimComponent& c) {
  if (c.system_ == this) return;
  if (c.system_) c.system_->remove(c);
  c.system_ = this;
  members_.push_back(&c);
}

void AnimatorSystem::remove(AnimComponent& c) {
  if (c.system_ != this) return;
  c.system_ = nullptr;
  auto it = std::find(members_.begin(), members_.end(), &c);
  if (it == members_.end()) return;
  // Erasing during a pass would shift later members down a slot and the index loop would skip one.
  if (iterating_) *it = nullptr;
  else members_.erase(it);
}

size_t AnimatorSystem::count() const {
  return size_t(std::count_if(members_.begin(), members_.end(), [](AnimComponent* c) { return c != nullptr; }));
}

void AnimatorSystem::preLateUpdate(float dt) {
  const float unscaled = Time::unscaledDeltaTime();
  iterating_ = true;
  // Index loop: events may enable more animators (appended) or disable some (nulled).
  for (size_t i = 0; i < members_.size(); ++i) {
    AnimComponent* c = members_[i];
    if (!c) continue;
    float seconds = c->updateMode == AnimUpdateMode::Unscaled ? unscaled : dt;
    // With dt at 0 the scaled members stand still, while Unscaled ones move on by real time.
    if (seconds > 0.0f) c->advance(seconds);
  }
  iterating_ = false;
  members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
}

}  // namespace eng
