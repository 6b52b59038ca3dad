/*
 * Owns the objects and drives the life of their components, from waking and starting through the
 * frame callbacks, sequences and delayed calls to removal. attach() lists a component, awake()
 * runs its first hooks at once or when a batch closes, and runStarts() makes it eligible for the
 * update passes. destroy() merely queues or schedules; collectGarbage() runs the removal hooks
 * through teardown() and then frees memory. Several lists hold raw component pointers, so entries
 * are marked first and swept before what they point to is freed. componentsDirty_ says that such a
 * sweep is due.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

World::World() = default;

// Removal runs here, while the lists are still intact, so that components get OnDisable and
// OnDestroy, which freeing the members alone would not call.
World::~World() { destroyEverything(); }

World& World::current() { return App::current().world(); }

// The world keeps ownership; the returned pointer is good until collectGarbage() frees the object
// after its removal.
Object* World::createObject(Scene& scene, std::string name) {
  objects_.push_back(std::make_unique<Object>(scene, std::move(name)));
  objects_.back()->serial_ = ++created_;
  return objects_.back().get();
}

// Batches nest, and just the outermost end wakes components. An end without a matching begin is
// ignored.
void World::endBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  // Index loop: an Awake may create objects of its own (they wake at once, outside the batch).
  std::vector<Component*> batch;
  // Swapping first leaves pendingAwake_ empty, so a batch opened inside an Awake collects into a
  // list of its own.
  batch.swap(pendingAwake_);
  for (Component* c : batch) awake(*c);
}

void World::attach(Component& c) {
  components_.push_back(&c);
  pendingStart_.push_back(&c);
  if (batchDepth_ > 0) pendingAwake_.push_back(&c);
  else awake(c);
}

void World::awake(Component& c) {
  // A hidden component stays unwoken here; onActivated() comes back to it.
  if (c.removed_ || !c.object_->activeInHierarchy()) return;  // wakes when first shown
  if (!c.awoken_) {
    // Set before the call, so an Awake that hides and shows its own object is not entered a second
    // time.
    c.awoken_ = true;
    c.Awake();
  }
  // Checked again because Awake may have disabled the component or hidden its object.
  // enabledCalled_ pairs each OnEnable with one OnDisable.
  if (!c.removed_ && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void World::onActivated(Object& o) {
  // Works on a copy, as a hook may add components to the object and move the vector's storage.
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->removed_) continue;
    if (!c->awoken_ && batchDepth_ > 0) continue;  // the batch wakes it
    awake(*c);
  }
}

// Sequences are stopped for good and don't continue when the object is shown again. Delayed calls
// are left in place and still come due while it is hidden.
void World::onDeactivated(Object& o) {
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    stopSequences(*c);
  }
}

// Scans in creation order and returns the first match. Hidden objects and those already queued for
// removal are skipped.
Object* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->life_->alive && !o->destroying_ && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->life_->alive && !o->destroying_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o->life_->alive && !o->destroying_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

// With a delay, the object stays findable until its due game time. Without one, destroying_ hides
// it from the searches at once and keeps it from being queued twice, while its hooks wait for
// collectGarbage().
void World::destroy(Object& o, float delay) {
  if (!o.life_->alive) return;
  if (delay > 0.0f) {
    delayed_.push_back({&o, nullptr, Time::state().time + delay});
    return;
  }
  if (o.destroying_) return;
  o.destroying_ = true;
  removeObjects_.push_back(&o);
}

void World::destroy(Component& c, float delay) {
  if (c.removed_) return;
  if (delay > 0.0f) {
    delayed_.push_back({nullptr, &c, Time::state().time + delay});
    return;
  }
  // May queue the same component twice; teardown() returns early the second time.
  removeComponents_.push_back(&c);
}

// OnDestroy goes only to a component that was woken. Sequences and delayed calls are cancelled
// after the hooks, so those the hooks themselves started are caught too. The memory stays valid
// until collectGarbage() sweeps it.
void World::teardown(Component& c) {
  if (c.removed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  stopSequences(c);
  cancelInvoke(c, {});
  for (auto& s : instanceSlots_) {
    if (s.owner != &c) continue;
    s.release();
    s.owner = nullptr;
  }
  c.removed_ = true;
  c.life_->alive = false;
  componentsDirty_ = true;
}

// Goes depth first, so children are torn down while their parent's components are still in place.
// The lists are copied because hooks may change them.
void World::teardown(Object& o) {
  if (!o.life_->alive) return;
  o.destroying_ = true;
  std::vector<Transform*> kids = o.transform_.children();
  for (Transform* t : kids) teardown(t->object());
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) teardown(*c);
  o.life_->alive = false;
  componentsDirty_ = true;
}

void World::collectGarbage() {
  // Removal hooks may remove more; run until the queues are empty.
  while (!removeObjects_.empty() || !removeComponents_.empty()) {
    std::vector<Component*> comps;
    comps.swap(removeComponents_);
    for (Component* c : comps) teardown(*c);
    std::vector<Object*> objs;
    objs.swap(removeObjects_);
    for (Object* o : objs) teardown(*o);
  }
  if (!componentsDirty_) return;
  componentsDirty_ = false;

  // Sequences of removed components are freed before their components.
  for (auto& s : sequences_)
    if (s.owner && s.owner->removed_) s.dead = true;
  // Destroying a coroutine frame runs the destructors of its locals, which may still refer to the
  // owning component, so this comes before components are freed.
  reapSequences();
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  std::erase_if(instanceSlots_, [](const InstanceSlot& s) { return s.owner == nullptr; });
  // From here the raw pointers to removed components are dropped; the objects' own lists, which
  // free the components, must come after them.
  std::erase_if(components_, [](Component* c) { return c->removed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->removed_; });
  std::erase_if(pendingAwake_, [](Component* c) { return c->removed_; });
  std::erase_if(delayed_, [](const DelayedRemoval& d) {
    return (d.object && !d.object->life_->alive) || (d.component && d.component->removed_);
  });

  for (auto& o : objects_) {
    if (!o->life_->alive) continue;
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->removed_; });
  }
  // Detach dead objects from live parents, then free them.
  for (auto& o : objects_)
    if (!o->life_->alive) {
      Transform* p = o->transform_.parent();
      // Between two dead objects the link can wait, as it is cut below; a live parent would
      // otherwise keep a pointer to freed memory.
      if (p && p->object().life_->alive) o->transform_.detachFromParent();
    }
  std::vector<std::unique_ptr<Object>> dead;
  for (auto& o : objects_)
    if (!o->life_->alive) dead.push_back(std::move(o));
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o; });
  // Free children before parents so no transform points at freed memory while it goes.
  for (auto& o : dead) o->transform_.children_.clear(), o->transform_.parent_ = nullptr;
  dead.clear();
}

void World::destroySceneObjects(const Scene& scene) {
  for (auto& o : objects_)
    if (o->life_->alive && &o->scene() == &scene && !o->transform_.parent()) removeObjects_.push_back(o.get());
  // Children whose scene differs from their root's (should not happen) go with their root.
  collectGarbage();
}

void World::destroyEverything() {
  for (auto& o : objects_)
    if (o->life_->alive && !o->transform_.parent()) removeObjects_.push_back(o.get());
  collectGarbage();
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
}

void World::runStarts() {
  std::vector<Component*> keep;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {  // Start may add components: index loop
    Component* c = pendingStart_[i];
    if (c->removed_ || c->started_) continue;
    if (c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else {
      // Hidden or disabled components wait here for a later pass. Those added by a Start are
      // appended to the list being walked and are reached in this same pass.
      keep.push_back(c);
    }
  }
  pendingStart_.swap(keep);
}

namespace {
// Requires Start to have run, so a component added in the middle of a pass is not called before
// its Start.
inline bool runnable(const Component* c) {
  return c->started() && !c->removed() && c->enabled() && c->object().activeInHierarchy();
}
}  // namespace

// The size is read on each turn because callbacks may add components. Removal by destroy() is
// queued and doesn't shift the indices.
void World::runFixedUpdate() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; runnable(c)) c->FixedUpdate();
}

void World::runUpdate() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; runnable(c)) c->Update();
}

void World::runLateUpdate() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; runnable(c)) c->LateUpdate();
}

// Returns 0 when nothing was started. A sequence that finishes during its first run still gives a
// nonzero id, for which isSequenceRunning() is false.
SequenceId World::startSequence(Component& owner, Sequence s) {
  Sequence::Handle h = s.release();
  if (!h) return 0;
  if (owner.removed_ || !owner.object_->activeInHierarchy()) {
    Log::warning("sequence not started: '" + owner.name() + "' is hidden or removed");
    h.destroy();
    return 0;
  }
  SequenceId id = nextSequenceId_++;
  // Register first so that the sequence can stop itself (or be stopped) during its first run.
  sequences_.push_back({id, &owner, {}, false});
  bool finished = Sequence::begin(h);
  // The vector may have grown during the first run: find the entry again.
  auto it = std::find_if(sequences_.begin(), sequences_.end(), [id](const SequenceEntry& e) { return e.id == id; });
  // A stop during the first run only marks the entry; the frame is destroyed here, once the
  // coroutine is suspended, since destroying a running one is undefined.
  if (finished || it == sequences_.end() || it->dead || owner.removed_ || !owner.object_->activeInHierarchy()) {
    h.destroy();
    if (it != sequences_.end()) it->dead = true;
    componentsDirty_ = true;
    return id;
  }
  it->handle = h;
  return id;
}

void World::stopSequence(SequenceId id) {
  for (auto& s : sequences_)
    if (s.id == id) {
      // Marks without destroying, because the caller may be the sequence itself. It runs on to its
      // next wait and is then freed by reapSequences().
      s.dead = true;
      componentsDirty_ = true;
    }
}

void World::stopSequences(const Component& owner) {
  for (auto& s : sequences_)
    if (s.owner == &owner) {
      s.dead = true;
      componentsDirty_ = true;
    }
}

bool World::isSequenceRunning(SequenceId id) const {
  for (auto& s : sequences_)
    if (s.id == id) return !s.dead;
  return false;
}

size_t World::runningSequenceCount() const {
  size_t n = 0;
  for (auto& s : sequences_) n += s.dead ? 0 : 1;
  return n;
}

void World::runSequencesAndInvokes() {
  // Delayed calls first (game time), then sequences.
  double now = Time::state().time;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled || invokes_[i].owner->removed_ || now + 1e-9 < invokes_[i].due) continue;
    // Owner and name are copied because the call may add entries and move the vector.
    Component* owner = invokes_[i].owner;
    std::string op = invokes_[i].op;
    // Rescheduled before the call, so the operation can cancel its own repeat. Each entry runs at
    // most once per frame: with a repeat of 0.1, a call due at 1.0 and made at 1.25 is next due at
    // 1.1 and catches up over the following frames.
    if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    componentsDirty_ = true;
    Operations::call(*owner, op);
  }
  size_t count = sequences_.size();  // sequences started now first run next frame
  for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
    if (sequences_[i].dead || !sequences_[i].handle) continue;
    Sequence::Handle h = sequences_[i].handle;
    if (Sequence::tick(h)) {
      // Finished: find it again (ticking may have added entries) and retire it.
      for (auto& s : sequences_)
        if (s.handle == h) s.dead = true;
      componentsDirty_ = true;
    }
  }
  if (componentsDirty_) reapSequences();
}

void World::reapSequences() {
  for (auto& s : sequences_)
    if (s.dead && s.handle) {
      s.handle.destroy();
      s.handle = {};
    }
  // This also drops entries that have no handle, such as those of sequences that ended in their
  // first run.
  std::erase_if(sequences_, [](const SequenceEntry& s) { return !s.handle; });
}

// A negative delay counts as 0, and a repeat of 0 or less means a single call. Due times are in
// game time, so they wait while it is frozen.
void World::invoke(Component& c, std::string_view op, float delay, float repeat) {
  if (c.removed_) return;
  invokes_.push_back({&c, std::string(op), Time::state().time + std::max(0.0f, delay), repeat});
}

// An empty name matches all of the component's calls. Entries are marked, not erased, as this may
// be called from an operation while the list is being walked.
void World::cancelInvoke(const Component& c, std::string_view op) {
  for (auto& e : invokes_)
    if (e.owner == &c && (op.empty() || e.op == op)) {
      e.cancelled = true;
      componentsDirty_ = true;
    }
}

bool World::isInvoking(const Component& c, std::string_view op) const {
  for (auto& e : invokes_)
    if (e.owner == &c && !e.cancelled && (op.empty() || e.op == op)) return true;
  return false;
}

// The release function runs when the component is torn down, before its memory is freed.
void World::registerInstanceSlot(std::function<void()> release, Component& c) {
  instanceSlots_.push_back({std::move(release), &c});
}

void World::runEndOfFrame() {
  double now = Time::state().time;
  for (auto& d : delayed_) {
    if (now + 1e-9 < d.due) continue;
    // This only queues the removal, so delayed_ isn't changed while it is walked; the
    // collectGarbage() below carries it out in the same frame. A delay of 2 set at game time 10
    // takes effect at the end of the first frame that reaches 12.
    if (d.object && d.object->life_->alive) destroy(*d.object);
    if (d.component && !d.component->removed_) destroy(*d.component);
    d.object = nullptr;
    d.component = nullptr;
  }
  std::erase_if(delayed_, [](const DelayedRemoval& d) { return !d.object && !d.component; });
  collectGarbage();
}

}  // namespace eng
