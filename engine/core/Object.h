#pragma once
// A scene object: name, tag, layer, active flag, transform and the components it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

class Object {
public:
  Object(Scene& scene, std::string name);
  // Its place in the order its world created objects (1 first): later objects have larger ones.
  std::uint64_t serial() const { return serial_; }
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Hiding calls the disable hooks of every enabled component below and ends their sequences;
  // showing calls the enable hooks (and Awake of components that never woke).
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Object* parent() const;
  Object* child(size_t i) const;
  size_t childCount() const { return transform_.childCount(); }
  // A descendant by name or by a path of names ("Seat/playerGetInPoint").
  Object* find(std::string_view path) const;
  // The first object of that name anywhere below, depth first, hidden ones too (builders match
  // objects another builder made by name).
  Object* findBelow(std::string_view name) const;

  template <class T, class... Args> T* addComponent(Args&&... args);
  template <class T> T* getComponent() const;
  template <class T> std::vector<T*> getComponents() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // By-name message to every component of this object (unknown names do nothing).
  void sendMessage(std::string_view operation, const OpArg& arg = {});

  // Removal is deferred to the end of the frame (or after a delay in game seconds).
  void destroy(float delaySeconds = 0.0f);
  bool isDestroying() const { return destroying_; }
  // Keeps this root object alive through scene loads.
  void dontDestroyOnLoad();

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

private:
  friend class Scene;
  friend class Transform;
  friend class World;
  void attach(std::unique_ptr<Component> c);
  void onParentChanged();
  void refreshActiveInHierarchy();
  void setActiveInHierarchy(bool value);

  Scene* scene_;
  std::uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace eng

#include "engine/core/Component.h"

namespace eng {

template <class T, class... Args> T* Object::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  static_cast<Component*>(raw)->takesPointer_ = overridesPointerHooks<T>();
  attach(std::move(c));
  return raw;
}

template <class T> T* Object::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) return t;
  return nullptr;
}

template <class T> std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) out.push_back(t);
  return out;
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (auto* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children())
    for (T* t : c->object().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T> T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent())
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng

