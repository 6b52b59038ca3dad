#pragma once
// Every live object of every loaded scene, and the per-frame machinery that runs their
// components: pending starts, updates, timed sequences, delayed calls and deferred removals.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventHub.h"
#include "engine/core/Operations.h"
#include "engine/core/Sequence.h"

namespace eng {

class Component;
class Object;
class Scene;

class World {
public:
  World();
  ~World();
  static World& current();  // the app's world

  Object* createObject(Scene& scene, std::string name);
  // Loads and template instantiations build in a batch: Awake of every component of the batch
  // runs when the outermost batch ends, after every field has been set.
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  bool inBatch() const { return batchDepth_ > 0; }

  // Queries over active objects of every loaded scene.
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  size_t componentCount() const { return components_.size(); }

  // The world's typed events (engine/core/EventHub.h): subscriptions end with their owners.
  EventHub& events() { return events_; }

  void destroy(Object& o, float delaySeconds = 0.0f);
  void destroy(Component& c, float delaySeconds = 0.0f);
  // Tears down every object of a scene at once (scene unload).
  void destroySceneObjects(const Scene& scene);
  void destroyEverything();

  // Frame steps, in order (the app calls them).
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runSequencesAndInvokes();
  void runLateUpdate();
  void runEndOfFrame();

  // Used by components.
  void attach(Component& c);
  void onActivated(Object& o);
  void onDeactivated(Object& o);
  SequenceId startSequence(Component& owner, Sequence s);
  void stopSequence(SequenceId id);
  void stopSequences(const Component& owner);
  bool isSequenceRunning(SequenceId id) const;
  size_t runningSequenceCount() const;
  void invoke(Component& c, std::string_view op, float delay, float repeat);
  void cancelInvoke(const Component& c, std::string_view op);
  bool isInvoking(const Component& c, std::string_view op) const;
  void registerInstanceSlot(std::function<void()> release, Component& c);

private:
  EventHub events_;  // first: outlives every subscriber torn down with the objects
  std::uint64_t created_ = 0;  // objects created so far (the last one's serial)
  void awake(Component& c);
  void teardown(Object& o);
  void teardown(Component& c);
  void collectGarbage();
  // Frees the coroutines of finished or stopped sequences (never while one of them runs).
  void reapSequences();

  struct SequenceEntry {
    SequenceId id;
    Component* owner;
    Sequence::Handle handle;
    bool dead = false;
  };
  struct InvokeEntry {
    Component* owner;
    std::string op;
    double due;
    float repeat;  // <= 0: once
    bool cancelled = false;
  };
  struct DelayedRemoval {
    Object* object;
    Component* component;
    double due;
  };
  struct InstanceSlot {
    std::function<void()> release;  // clears the published reference if it still names `owner`
    Component* owner;
  };

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingAwake_;
  std::vector<SequenceEntry> sequences_;
  std::vector<InvokeEntry> invokes_;
  std::vector<DelayedRemoval> delayed_;
  std::vector<Object*> removeObjects_;
  std::vector<Component*> removeComponents_;
  std::vector<InstanceSlot> instanceSlots_;
  SequenceId nextSequenceId_ = 1;
  int batchDepth_ = 0;
  bool componentsDirty_ = false;
};

}  // namespace eng
