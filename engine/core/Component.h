#pragma once
// Behaviour attached to an object. The engine calls the virtual hooks in the frame order of
// docs/architecture.md; components never free each other, removal goes through the scene.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Operations.h"

namespace eng {

class Object;
class Transform;
class Scene;
class Collider;        // engine/physics
struct Collision;      // engine/physics
struct PointerEvent;   // engine/ui

class Component {
public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  // Switching a component off stops its per-frame hooks; its sequences go on (hiding the
  // object ends them).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool removed() const { return removed_; }
  // Whether the component's class overrides a pointer hook (engine/ui sends presses only to those).
  bool takesPointer() const { return takesPointer_; }

  template <class T> T* getComponent() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> T* getComponentInParent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Contacts (delivered by engine/physics).
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // Pointer events (delivered by engine/ui to the widget's object).
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}

  // Timed sequences: run at once up to their first wait, then resumed once per frame.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();
  bool isSequenceRunning(SequenceId id) const;

  // Delayed calls of a named operation on this component (cancelled when it is removed).
  void invoke(std::string_view operation, float delaySeconds);
  void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view operation = {});
  bool isInvoking(std::string_view operation = {}) const;

  // Publishes this component in a class-wide single-instance reference; the engine clears the
  // reference when this component is removed or its scene unloads, so it never dangles.
  template <class T>
  void publishInstance(T*& slot) {
    T* self = static_cast<T*>(this);
    slot = self;
    registerInstanceSlot([&slot, self] {
      if (slot == self) slot = nullptr;
    });
  }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

private:
  friend class Object;
  friend class Scene;
  friend class World;
  // `release` clears the slot if it still names this component (a newer one may have taken it).
  void registerInstanceSlot(std::function<void()> release);

  Object* object_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool removed_ = false;
  bool takesPointer_ = false;  // set by Object::addComponent from the class
};

// Whether T overrides one of the pointer hooks. `&T::OnPointerDown` has Component's own type
// unless T or a class between redeclares the hook; a redeclaration out of reach (private) fails
// the check, so it counts as an override too.
using PointerHook = void (Component::*)(const PointerEvent&);
template <class T>
concept KeepsComponentPointerHooks = requires {
  { &T::OnPointerDown } -> std::same_as<PointerHook>;
  { &T::OnDrag } -> std::same_as<PointerHook>;
  { &T::OnPointerUp } -> std::same_as<PointerHook>;
};
template <class T>
constexpr bool overridesPointerHooks() {
  return !KeepsComponentPointerHooks<T>;
}

// Readability alias: components that are switched on and off derive from Behaviour.
using Behaviour = Component;

}  // namespace eng

#include "engine/core/Object.h"

namespace eng {
template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const {
  return object_->getComponentInParent<T>();
}
}  // namespace eng
