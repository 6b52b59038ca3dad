/*
 * Builds the object tree on top of Transform and reports activation, new components and removal to
 * the current world. activeInHierarchy_ caches an object's own flag combined with its parent's;
 * setActive and re-parenting both refresh it, and a change spreads down the tree.
 */
#include "engine/core/Object.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() {
  life_->alive = false;
  // Cleared here while life_ still exists; implicit teardown would destroy life_ before the
  // components.
  components_.clear();
}

Object* Object::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

Object* Object::child(size_t i) const {
  Transform* c = transform_.child(i);
  return c ? &c->object() : nullptr;
}

Object* Object::find(std::string_view path) const {
  Transform* t = transform_.find(path);
  return t ? &t->object() : nullptr;
}

Object* Object::findBelow(std::string_view name) const {
  // A child's whole subtree comes before the next sibling, so a deep match under the first child
  // beats a direct second child.
  for (Transform* t : transform_.children()) {
    Object& c = t->object();
    if (c.name() == name) return &c;
    if (Object* d = c.findBelow(name)) return d;
  }
  return nullptr;
}

void Object::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner must be set before the world hears of the component, whose accessors depend on it.
  ref.object_ = this;
  components_.push_back(std::move(c));
  World::current().attach(ref);
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void Object::refreshActiveInHierarchy() {
  Object* p = parent();
  setActiveInHierarchy(activeSelf_ && (!p || p->activeInHierarchy_));
}

void Object::setActiveInHierarchy(bool value) {
  // An unchanged value ends the walk: showing a parent leaves a child with its own flag off, and
  // everything below it, untouched.
  if (activeInHierarchy_ == value) return;
  activeInHierarchy_ = value;
  if (value) World::current().onActivated(*this);
  else World::current().onDeactivated(*this);
  // Children may be re-parented by the hooks above; walk a copy.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* t : kids) t->object().refreshActiveInHierarchy();
}

void Object::onParentChanged() { refreshActiveInHierarchy(); }

void Object::sendMessage(std::string_view operation, const OpArg& arg) {
  // An operation may add or remove components, so the targets are fixed first and checked again
  // before each call. Components added meanwhile miss this message.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && !c->removed()) Operations::call(*c, operation, arg);
}

void Object::destroy(float delaySeconds) { World::current().destroy(*this, delaySeconds); }

void Object::dontDestroyOnLoad() {
  if (parent()) {
    Log::warning("dontDestroyOnLoad works on root objects only: '" + name_ + "'");
    return;
  }
  Scene& keep = App::current().scenes().persistent();
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Each object holds its own scene pointer, so the whole subtree has to be moved.
    o->scene_ = &keep;
    for (Transform* t : o->transform_.children()) stack.push_back(&t->object());
  }
}

}  // namespace eng
