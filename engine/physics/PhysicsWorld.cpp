#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletParts.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Vehicle.h"

namespace eng {
namespace detail {

// Tells the broadphase whether two objects may form a pair. Solid pairs need at least one dynamic
// side, so kinematic against static is refused; with a trigger involved, one non-static side is
// enough. An object without a handle is let through.
bool pairWanted(const Handle* a, const Handle* b) {
  if (!a || !b) return true;
  // A trigger that follows a body carries that body in its handle, so it does not report the body
  // it hangs on.
  if (a->body && a->body == b->body) return false;
  if (!Physics::layersCollide(a->layer, b->layer)) return false;
  if (a->trigger || b->trigger) {
    if (a->motion == Motion::Static && b->motion == Motion::Static) return false;
  } else if (a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) {
    return false;
  }
  // A mover never meets the colliders of its own hierarchy (a hit box on the hero).
  if (a->mover || b->mover) {
    const Handle* m = a->mover ? a : b;
    const Handle* o = a->mover ? b : a;
    const Transform& mt = m->collider->transform();
    // A body's handle has no collider of its own, so the body's transform stands in for the
    // hierarchy test.
    const Transform* ot = o->collider ? &o->collider->transform() : o->body ? &o->body->transform() : nullptr;
    if (ot && (ot == &mt || ot->isChildOf(&mt))) return false;
  }
  return true;
}

// Finds the collider behind a Bullet contact. Standalone objects name theirs in the handle; a body
// looks up the child index, which rebuildBody keeps equal to the position in children.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
  const Handle* h = handleOf(o);
  if (!h) return nullptr;
  if (h->collider) return h->collider;
  if (!h->body) return nullptr;
  const auto& children = h->body->physicsState().children;
  if (childIndex >= 0 && size_t(childIndex) < children.size()) return children[size_t(childIndex)];
  // A body that uses its lone shape directly has no compound, so the index may be out of range; a
  // single child is still unambiguous.
  return children.size() == 1 ? children[0] : nullptr;
}

Pose transformPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Shape sizes must be positive, so mirroring is dropped here. shapePose keeps the sign: a scale of
// -2 doubles the shape and flips the side its centre lies on.
glm::vec3 shapeScale(const Transform& t) { return glm::abs(t.lossyScale()); }

Pose shapePose(const Collider& c) {
  const Transform& t = c.transform();
  Pose p = transformPose(t);
  if (c.isCharacterController()) {
    // The capsule stays upright.
    return {p.position + p.rotation * c.center(), glm::quat(1, 0, 0, 0)};
  }
  // The offset is scaled before it is rotated. Shapes that do not use the centre are placed at the
  // transform's origin.
  if (c.shapeUsesCenter()) p.position += p.rotation * (c.center() * t.lossyScale());
  return p;
}

// Newest local stamp from one transform up to, but not including, stop. With the body as stop,
// moving the whole body leaves the value unchanged and a moved door or its hinge raises it. A null
// stop walks up to the root.
std::uint64_t chainStamp(const Transform& from, const Transform* stop) {
  std::uint64_t s = 0;
  for (const Transform* t = &from; t && t != stop; t = t->parent()) s = std::max(s, t->localStamp());
  return s;
}

// Undoes the centre of mass offset. With com (0, 1, 0) and an unrotated Bullet body at (0, 3, 0),
// the object stands at (0, 2, 0).
Pose BodyState::objectPose() const {
  Pose c = Pose::fromBt(body->getWorldTransform());
  return {c.position - c.rotation * com, c.rotation};
}

// Starts with an empty compound and placeholder mass, so the Bullet body exists before its
// colliders are known; rebuildBody fills in the real values. There is no motion state, so poses
// are read from the body itself.
BodyState::BodyState() {
  compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  body = std::make_unique<btRigidBody>(info);
}

BodyState::~BodyState() = default;

}  // namespace detail

using namespace detail;

namespace {

// Damping that makes velocity decay as exp(-drag·t) under Bullet's (1 - d)^dt rule.
bool finite(const Pose& p) {
  // One NaN or infinity makes the whole sum non-finite, and opposite infinities add up to NaN, so
  // a single test covers all components.
  return std::isfinite(p.position.x + p.position.y + p.position.z) &&
         std::isfinite(p.rotation.x + p.rotation.y + p.rotation.z + p.rotation.w);
}

void warnNotFinite(const Object& o) {
  Log::warning("'" + o.name() + "' has a position or rotation that is not a number: physics keeps its last one");
}

// A drag of 1 gives 1 - e^-1 = 0.632, and Bullet's factor (1 - 0.632)^dt is then e^-dt. Negative
// drag counts as zero, and the cap of 0.999 means that drag above about 6.9 has no further effect.
float dampingOf(float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 0.999f); }

// A frozen axis gets 0 and a free one 1, so freezing only y yields (1, 0, 1). Bullet multiplies
// forces and impulses by these factors.
btVector3 axisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
  return btVector3(any(c & x) ? 0.0f : 1.0f, any(c & y) ? 0.0f : 1.0f, any(c & z) ? 0.0f : 1.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), bt_(std::make_unique<BulletParts>()), contacts_(std::make_unique<ContactTracker>()) {
  bt_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Only moving objects need their boxes refreshed each step; static ones are updated when moved.
  bt_->world.setForceUpdateAllAabbs(false);
  // Grow each moving box's broadphase volume ahead along its motion (by its half size): a
  // walker or a car then leaves its volume every dozen steps instead of every other one, and
  // each leaving costs a tree update and a pair search against both trees.
  bt_->broadphase.m_prediction = 1.0f;
  bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
  // Remembering the current version spares the first sync a pointless re-adding of all objects.
  matrixVersion_ = Physics::layerMatrixVersion();
}

// The order matters: vehicles go first because they were built on the Bullet world and a body,
// then objects leave the world, and the shapes they point at are freed last. The needsResolve and
// shapeDirty flags make a later registration start from scratch.
PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world (scene teardown order): detach them without callbacks.
  for (RigidBody* b : bodies_) b->physicsState().vehicle.reset();
  for (WheelCollider* w : wheels_) {
    WheelState& ws = w->physicsState();
    ws.world = nullptr;
    ws.owner = nullptr;
    ws.needsResolve = true;
  }
  for (Collider* c : colliders_) {
    ColliderState& cs = c->physicsState();
    if (cs.object) removeObject(*cs.object);
    cs.object.reset();
    cs.placed = false;
    cs.owner = nullptr;
    cs.childIndex = -1;
    cs.world = nullptr;
    cs.needsResolve = true;
  }
  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (bs.inWorld) removeObject(*bs.body);
    bs.inWorld = false;
    bs.children.clear();
    bs.followers.clear();
    bs.wheels.clear();
    bs.world = nullptr;
    bs.shapeDirty = true;
  }
  // Shapes wait until the bodies are out of the world, since compounds and directly used shapes
  // are referenced until then.
  for (Collider* c : colliders_) c->physicsState().shape.reset();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(bt_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  bt_->world.setGravity(toBt(g));
  // Bullet passes new world gravity only to bodies that are awake, so it is set on each body here.
  // Waking them lets a resting body react to the new direction.
  for (RigidBody* b : bodies_) {
    btRigidBody& rb = *b->physicsState().body;
    if (b->useGravity() && !b->isKinematic()) rb.setGravity(toBt(g));
    rb.activate(true);
  }
}

// ---- Bullet objects --------------------------------------------------------------------------

void PhysicsWorld::addObject(btCollisionObject& o, const Handle& h) {
  // Bullet keeps the address and not a copy, so the handle must stay in place and valid for as
  // long as the object is in the world.
  o.setUserPointer(const_cast<Handle*>(&h));
  // One group and an all-pass mask: the pair filter applies the layer matrix and the pair rules.
  if (btRigidBody* rb = btRigidBody::upcast(&o)) bt_->world.addRigidBody(rb, 1, -1);
  else bt_->world.addCollisionObject(&o, 1, -1);
  // Static objects sleep, and objects moved by code or used for detection stay awake so that their
  // contacts keep being processed. A dynamic body is woken, except where deactivation is already
  // disabled, as for a vehicle.
  if (h.motion == Motion::Static) o.forceActivationState(ISLAND_SLEEPING);
  else if (h.motion == Motion::Kinematic || h.trigger || h.mover) o.forceActivationState(DISABLE_DEACTIVATION);
  else if (o.getActivationState() != DISABLE_DEACTIVATION) o.activate(true);
  bt_->world.updateSingleAabb(&o);
}

// Removal also discards the object's broadphase pairs, so adding it again makes the pair filter
// decide afresh. Layer and motion changes rely on this.
void PhysicsWorld::removeObject(btCollisionObject& o) {
  if (btRigidBody* rb = btRigidBody::upcast(&o)) bt_->world.removeRigidBody(rb);
  else bt_->world.removeCollisionObject(&o);
}

namespace {
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Static and kinematic objects have no simulated motion to resume, so only dynamic bodies are
    // woken.
    if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};
// Up to this many bodies that can sleep, each is tested against the moved colliders' boxes;
// with more, the broadphase tree is walked once per box (a walk costs a few thousand
// instructions in a city of thousands of colliders, a box test a few).
constexpr size_t kWakeScanBodies = 128;
}  // namespace

// Bodies asleep on or beside a static collider that game code moved must notice it: where it was
// and where it is now are noted during the sync and the bodies there woken at its end.
void PhysicsWorld::noteMovedStatic(btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  hi += btVector3(0.1f, 0.1f, 0.1f);
  lo -= btVector3(0.1f, 0.1f, 0.1f);
  bt_->wakeBoxes.push_back(btDbvtVolume::FromMM(lo, hi));
}

void PhysicsWorld::wakeAroundMoved() {
  std::vector<btDbvtVolume>& boxes = bt_->wakeBoxes;
  if (boxes.empty()) return;
  std::vector<btRigidBody*>& bodies = bt_->wakeCandidates;
  bodies.clear();
  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (!bs.inWorld || bs.body->isStaticOrKinematicObject() || !bs.body->getBroadphaseHandle()) continue;
    bodies.push_back(bs.body.get());
    if (bodies.size() > kWakeScanBodies) break;
  }
  if (bodies.size() > kWakeScanBodies) {
    WakeCallback cb;
    for (const btDbvtVolume& box : boxes) bt_->broadphase.aabbTest(box.Mins(), box.Maxs(), cb);
  } else {
    // The broadphase's own test, against the volume its tree holds for the body.
    for (btRigidBody* rb : bodies) {
      const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(rb->getBroadphaseHandle())->leaf;
      if (leaf && std::any_of(boxes.begin(), boxes.end(), [&](const btDbvtVolume& box) { return Intersect(leaf->volume, box); }))
        rb->activate(true);
    }
  }
  boxes.clear();
}

// The filter is asked when a pair forms, not on later steps, so a changed layer matrix would leave
// existing pairs as they were. Removing and adding the objects forms the pairs again.
void PhysicsWorld::readdAll() {
  for (Collider* c : colliders_) {
    ColliderState& cs = c->physicsState();
    if (!cs.object) continue;
    removeObject(*cs.object);
    addObject(*cs.object, cs.handle);
  }
  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (!bs.inWorld) continue;
    removeObject(*bs.body);
    addObject(*bs.body, bs.handle);
  }
}

// ---- Registration ----------------------------------------------------------------------------

namespace {
// Colliders, bodies and wheels each know the world they are in and, for colliders and bodies,
// their place in its list, so one leaves by the last taking its place; wheels keep their order.
// A member joining raises its flag for the next step's rebuild.
template <class T, class S>
bool enlist(PhysicsWorld& world, T& member, std::vector<T*>& list, bool S::*rebuildFlag) {
  S& state = member.physicsState();
  if (state.world == &world) return false;
  if (state.world) state.world->remove(member);
  state.world = &world;
  if constexpr (requires { state.index; }) state.index = list.size();
  list.push_back(&member);
  state.*rebuildFlag = true;
  return true;
}

template <class T>
void delist(T& member, std::vector<T*>& list) {
  auto& state = member.physicsState();
  if constexpr (requires { state.index; }) {
    size_t i = state.index;
    list[i] = list.back();
    list[i]->physicsState().index = i;
    list.pop_back();
  } else {
    list.erase(std::find(list.begin(), list.end(), &member));
  }
  state.world = nullptr;
}

// A member of this world that changed: its flag for the next step's rebuild is raised.
template <class S>
bool flagIfIn(const PhysicsWorld& world, S& state, bool S::*flag) {
  if (state.world != &world) return false;
  state.*flag = true;
  return true;
}
}  // namespace

void PhysicsWorld::add(Collider& c) {
  if (enlist(*this, c, colliders_, &ColliderState::needsResolve)) structureDirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  ColliderState& cs = c.physicsState();
  if (cs.world != this) return;
  std::vector<ContactTracker::Event> exits;
  contacts_->drop(c, exits);
  unplace(c);
  delist(c, colliders_);
  cs.needsResolve = true;
  contacts_->deliver(exits);
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (flagIfIn(*this, c.physicsState(), &ColliderState::needsResolve)) structureDirty_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
  if (!enlist(*this, b, bodies_, &BodyState::shapeDirty)) return;
  BodyState& bs = b.physicsState();
  bs.inWorld = false;
  bs.prevPose = bs.curPose = transformPose(b.transform());
  structureDirty_ = true;
  // Colliders and wheels below now belong to this body (unless a nearer body claims them).
  for (Collider* c : b.object().getComponentsInChildren<Collider>(true))
    if (c->physicsState().world == this) c->physicsState().needsResolve = true;
  for (WheelCollider* w : b.object().getComponentsInChildren<WheelCollider>(true))
    if (w->physicsState().world == this) w->physicsState().needsResolve = true;
}

void PhysicsWorld::remove(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (bs.world != this) return;
  std::vector<ContactTracker::Event> exits;
  for (Collider* c : bs.children) contacts_->drop(*c, exits);
  for (WheelCollider* w : std::vector<WheelCollider*>(bs.wheels)) {
    detachWheel(*w);
    w->physicsState().needsResolve = true;
  }
  if (bs.inWorld) removeObject(*bs.body);
  bs.inWorld = false;
  for (Collider* c : bs.children) {
    ColliderState& cs = c->physicsState();
    cs.placed = false;
    cs.owner = nullptr;
    cs.childIndex = -1;
    cs.needsResolve = true;
  }
  bs.children.clear();
  // The compound refers to the members' shapes: give it an empty one before they go.
  bs.compound = std::make_unique<btCompoundShape>();
  bs.direct = false;
  bs.body->setCollisionShape(bs.compound.get());
  for (Collider* c : std::vector<Collider*>(bs.followers)) {
    unplace(*c);
    c->physicsState().needsResolve = true;
  }
  bs.followers.clear();
  delist(b, bodies_);
  bs.shapeDirty = true;
  structureDirty_ = true;
  contacts_->deliver(exits);
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
  if (flagIfIn(*this, b.physicsState(), &BodyState::shapeDirty)) structureDirty_ = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  if (enlist(*this, w, wheels_, &WheelState::needsResolve)) structureDirty_ = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  WheelState& ws = w.physicsState();
  if (ws.world != this) return;
  detachWheel(w);
  delist(w, wheels_);
  ws.needsResolve = true;
}

// The nearest registered body wins, starting with the collider's own object and going up. Bodies
// not registered in this world are passed over. A character controller moves by itself and has no
// owner.
RigidBody* PhysicsWorld::findOwner(const Collider& c) const {
  if (c.isCharacterController()) return nullptr;
  for (const Object* o = &c.object(); o; o = o->parent())
    for (RigidBody* rb : o->getComponents<RigidBody>())
      if (rb->physicsState().world == this) return rb;
  return nullptr;
}

RigidBody* PhysicsWorld::findWheelOwner(const WheelCollider& w) const {
  for (const Object* o = &w.object(); o; o = o->parent())
    for (RigidBody* rb : o->getComponents<RigidBody>())
      if (rb->physicsState().world == this) return rb;
  return nullptr;
}

void PhysicsWorld::attachWheel(WheelCollider& w, RigidBody* body) {
  WheelState& ws = w.physicsState();
  ws.owner = body;
  ws.grounded = false;
  if (!body) {
    Log::warning("wheel collider '" + w.object().name() + "' has no rigid body above it");
    return;
  }
  BodyState& bs = body->physicsState();
  bs.wheels.push_back(&w);
  // All wheels of a body share one vehicle, created with the first wheel. The rebuild requested
  // here is what turns off sleeping for the body.
  if (!bs.vehicle) {
    bs.vehicle = std::make_unique<Vehicle>(bt_->world, *body);
    // A parked car must still answer its wheels at once when driven.
    bs.shapeDirty = true;
  }
}

void PhysicsWorld::detachWheel(WheelCollider& w) {
  WheelState& ws = w.physicsState();
  RigidBody* body = ws.owner;
  ws.owner = nullptr;
  ws.grounded = false;
  if (!body) return;
  BodyState& bs = body->physicsState();
  bs.wheels.erase(std::remove(bs.wheels.begin(), bs.wheels.end(), &w), bs.wheels.end());
  // The vehicle goes with its last wheel, and the body is flagged so that its settings are applied
  // again without one.
  if (bs.wheels.empty() && bs.vehicle) {
    bs.vehicle.reset();
    bs.shapeDirty = true;
    structureDirty_ = true;
  }
}

// ---- Placement -------------------------------------------------------------------------------

void PhysicsWorld::place(Collider& c, RigidBody* owner) {
  ColliderState& cs = c.physicsState();
  Transform& t = c.transform();
  cs.shape = c.buildShape(shapeScale(t));
  cs.owner = owner;
  // syncPoses compares against these two values to notice a new parent or layer.
  cs.seenParent = t.parent();
  cs.seenLayer = c.object().layer();
  cs.handle = Handle{};
  cs.handle.layer = cs.seenLayer;
  cs.handle.trigger = c.isTrigger() && !c.isCharacterController();
  cs.placed = true;

  // Solid members get no Bullet object of their own; rebuildBody adds their shape to the body.
  // Elsewhere, a placed collider with an owner but a null object is such a member.
  if (owner && !cs.handle.trigger) {
    owner->physicsState().children.push_back(&c);
    owner->physicsState().shapeDirty = true;
    return;
  }

  Pose pose = shapePose(c);
  if (!finite(pose)) {
    warnNotFinite(c.object());
    pose = Pose{};
  }
  if (c.isCharacterController()) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, cs.shape.get());
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    cs.handle.mover = true;
    cs.handle.motion = Motion::Kinematic;
    cs.object = std::move(rb);
  } else {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(cs.shape.get());
    int flags = o->getCollisionFlags();
    if (cs.handle.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner) {
      // The handle takes the body's motion kind so the pair filter lets a trigger on a dynamic
      // body meet static colliders. Bullet itself sees a kinematic object, because updateFollowers
      // positions it.
      cs.handle.motion = owner->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      cs.handle.motion = Motion::Static;
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    o->setCollisionFlags(flags);
    cs.object = std::move(o);
  }
  cs.handle.collider = &c;
  cs.handle.body = owner;
  if (owner) {
    BodyState& bs = owner->physicsState();
    bs.followers.push_back(&c);
    // Both poses come from transforms, so the offset holds even while the transforms show an
    // interpolated pose.
    cs.localInBody = transformPose(owner->transform()).inverse() * pose;
    cs.chainStamp = chainStamp(t, &owner->transform());
    // A simulated body may be ahead of its displayed transform, so the trigger starts from the
    // simulated pose.
    if (bs.inWorld) pose = bs.objectPose() * cs.localInBody;
  }
  cs.object->setWorldTransform(pose.toBt());
  cs.object->setInterpolationWorldTransform(pose.toBt());
  cs.stamp = t.worldStamp();
  addObject(*cs.object, cs.handle);
}

// Reverses place for any of its forms and does nothing when called again. The shape is freed only
// after whatever points at it has let go.
void PhysicsWorld::unplace(Collider& c) {
  ColliderState& cs = c.physicsState();
  if (!cs.placed) return;
  cs.placed = false;
  if (cs.object) {
    removeObject(*cs.object);
    cs.object.reset();
    if (cs.owner) {
      auto& f = cs.owner->physicsState().followers;
      f.erase(std::remove(f.begin(), f.end(), &c), f.end());
    }
    cs.shape.reset();
  } else if (cs.owner) {
    BodyState& bs = cs.owner->physicsState();
    bs.children.erase(std::remove(bs.children.begin(), bs.children.end(), &c), bs.children.end());
    // The compound still points at the shape: rebuild it now so nothing reads a freed shape.
    bs.shapeDirty = true;
    structureDirty_ = true;
    rebuildBody(*cs.owner);
    cs.shape.reset();
  } else {
    cs.shape.reset();
  }
  // Cleared last, because the steps above still need the owner to find the list or body to update.
  cs.owner = nullptr;
  cs.childIndex = -1;
}

void PhysicsWorld::rebuildBody(RigidBody& b) {
  BodyState& bs = b.physicsState();
  bs.shapeDirty = false;
  Transform& t = b.transform();
  // Keep the simulated pose unless game code wrote the transform since the last sync.
  const bool teleported = !bs.inWorld || t.worldStamp() != bs.stamp;
  Pose objPose = teleported ? transformPose(t) : bs.objectPose();
  if (!finite(objPose)) {
    warnNotFinite(b.object());
    objPose = finite(bs.curPose) ? bs.curPose : Pose{};
  }
  if (bs.inWorld) removeObject(*bs.body);
  bs.inWorld = false;

  const Pose bodyFrame = transformPose(t);
  glm::vec3 weighted(0.0f);
  float volume = 0.0f;
  for (size_t i = 0; i < bs.children.size(); ++i) {
    Collider* c = bs.children[i];
    ColliderState& cs = c->physicsState();
    cs.childIndex = int(i);
    cs.localInBody = bodyFrame.inverse() * shapePose(*c);
    cs.chainStamp = chainStamp(c->transform(), &t);
    float v = std::max(c->volume(shapeScale(c->transform())), 1e-6f);
    weighted += cs.localInBody.position * v;
    volume += v;
  }
  if (b.hasCustomCenterOfMass()) bs.massCentre = b.centerOfMass();
  else bs.massCentre = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
  // Frozen axes stop the simulated centre. Were that the centre of mass, a body whose centre of
  // mass lies off its origin (a car's, lowered for grip) would swing its position round it
  // when struck; centred on the origin it holds its position and still turns freely. Only a
  // body frozen on all three axes: one still free to move along an axis needs its centre of
  // mass to move right.
  const bool pinned = (b.constraints() & RigidbodyConstraints::FreezePosition) == RigidbodyConstraints::FreezePosition;
  bs.com = pinned ? glm::vec3(0.0f) : bs.massCentre;

  auto compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
  for (Collider* c : bs.children) {
    ColliderState& cs = c->physicsState();
    Pose local{cs.localInBody.position - bs.com, cs.localInBody.rotation};
    compound->addChildShape(local.toBt(), cs.shape.get());
  }
  btRigidBody& rb = *bs.body;
  bs.compound = std::move(compound);
  // A lone shape centred on the centre of mass is used as it is: Bullet's continuous collision
  // (bullets) works only with convex shapes, and it is cheaper.
  bs.direct = false;
  if (bs.children.size() == 1) {
    const Pose& l = bs.children[0]->physicsState().localInBody;
    bs.direct = glm::length(l.position - bs.com) < 1e-5f && std::abs(std::abs(l.rotation.w) - 1.0f) < 1e-6f;
  }
  rb.setCollisionShape(bs.direct ? bs.children[0]->physicsState().shape.get() : bs.compound.get());

  const bool kinematic = b.isKinematic();
  const float mass = kinematic ? 0.0f : b.mass();
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (bs.children.empty()) {
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    } else {
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
      for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-4f * mass);
    }
  }
  rb.setMassProps(mass, inertia);
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.setDamping(dampingOf(b.drag()), dampingOf(b.angularDrag()));
  if (b.useGravity() && !kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(bt_->world.getGravity());
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  RigidbodyConstraints k = b.constraints();
  rb.setLinearFactor(axisFactors(k, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                 RigidbodyConstraints::FreezePositionZ));
  rb.setAngularFactor(axisFactors(k, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                  RigidbodyConstraints::FreezeRotationZ));
  if (b.collisionDetection() == CollisionDetection::Continuous && !bs.children.empty()) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float smallest = std::max(0.002f, std::min({e.x(), e.y(), e.z()}));
    rb.setCcdMotionThreshold(smallest * 0.5f);
    rb.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
  }
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  rb.updateInertiaTensor();

  bs.handle = Handle{};
  bs.handle.body = &b;
  bs.handle.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
  bs.handle.layer = b.object().layer();
  bs.seenLayer = bs.handle.layer;

  btTransform comFrame = (objPose * Pose{bs.com, glm::quat(1, 0, 0, 0)}).toBt();
  rb.setWorldTransform(comFrame);
  rb.setInterpolationWorldTransform(comFrame);
  if (teleported) bs.prevPose = bs.curPose = objPose;
  addObject(rb, bs.handle);
  if (bs.vehicle) rb.forceActivationState(DISABLE_DEACTIVATION);
  bs.inWorld = true;
  bs.stamp = t.worldStamp();

  // Triggers that follow the body take its motion kind.
  for (Collider* c : bs.followers) {
    ColliderState& cs = c->physicsState();
    Motion m = bs.handle.motion;
    if (cs.handle.motion != m) {
      cs.handle.motion = m;
      removeObject(*cs.object);
      addObject(*cs.object, cs.handle);
    }
  }
  updateFollowers(b);
}

// Followers are separate Bullet objects, so they have to be carried along whenever the body moves.
// They use the simulated pose, not the transform.
void PhysicsWorld::updateFollowers(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (bs.followers.empty()) return;
  Pose obj = bs.objectPose();
  for (Collider* c : bs.followers) {
    ColliderState& cs = c->physicsState();
    cs.object->setWorldTransform((obj * cs.localInBody).toBt());
    bt_->world.updateSingleAabb(cs.object.get());
  }
}

// ---- Sync ------------------------------------------------------------------------------------

void PhysicsWorld::syncStructure() {
  // Removing a member rebuilds its body and may flag more work: loop until settled.
  for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
    // Cleared before the work, so that anything flagged during the pass brings on another. After
    // four passes the flag may remain set, and the rest waits for the next sync.
    structureDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
      Collider* c = colliders_[i];
      ColliderState& cs = c->physicsState();
      if (!cs.needsResolve) continue;
      cs.needsResolve = false;
      RigidBody* owner = findOwner(*c);
      // A solid mesh is placed without an owner and so becomes static; a mesh trigger may still
      // follow the body.
      if (owner && c->isMesh() && !c->isTrigger()) {
        Log::warning("mesh collider '" + c->object().name() + "' under a rigid body stays static");
        owner = nullptr;
      }
      unplace(*c);
      place(*c, owner);
    }
    // Runs after the colliders, when the member lists of this pass are filled, so one rebuild
    // takes in many changes.
    for (RigidBody* b : bodies_)
      if (b->physicsState().shapeDirty) rebuildBody(*b);
    for (WheelCollider* w : wheels_) {
      WheelState& ws = w->physicsState();
      if (!ws.needsResolve) continue;
      ws.needsResolve = false;
      RigidBody* owner = findWheelOwner(*w);
      if (owner == ws.owner && owner) continue;
      detachWheel(*w);
      attachWheel(*w, owner);
      // Attaching a first wheel flags the body after the rebuild loop has passed it, so it is
      // rebuilt here.
      if (owner && owner->physicsState().shapeDirty) rebuildBody(*owner);
    }
  }
}

void PhysicsWorld::syncPoses(float dt) {
  (void)dt;
  if (Physics::layerMatrixVersion() != matrixVersion_) {
    matrixVersion_ = Physics::layerMatrixVersion();
    readdAll();
  }
  for (Collider* c : colliders_) {
    ColliderState& cs = c->physicsState();
    if (!cs.placed) continue;
    Transform& t = c->transform();
    if (t.parent() != cs.seenParent) {
      cs.needsResolve = true;
      structureDirty_ = true;
      continue;
    }
    const int layer = c->object().layer();
    if (layer != cs.seenLayer) {
      cs.seenLayer = layer;
      if (cs.object) {
        cs.handle.layer = layer;
        removeObject(*cs.object);
        addObject(*cs.object, cs.handle);
      }
    }
    if (cs.object && !cs.owner) {
      std::uint64_t s = t.worldStamp();
      if (s == cs.stamp) continue;
      cs.stamp = s;
      Pose pose = shapePose(*c);
      if (!finite(pose)) {
        warnNotFinite(c->object());
        continue;
      }
      const bool isStatic = cs.handle.motion == Motion::Static;
      if (isStatic) noteMovedStatic(*cs.object);  // where it was
      cs.object->setWorldTransform(pose.toBt());
      bt_->world.updateSingleAabb(cs.object.get());
      if (isStatic) noteMovedStatic(*cs.object);  // where it is now
    } else if (cs.owner) {
      // A collider moved within its body (an opening door on a car, a turret).
      const Transform& bodyT = cs.owner->transform();
      std::uint64_t s = chainStamp(t, &bodyT);
      if (s == cs.chainStamp) continue;
      cs.chainStamp = s;
      cs.localInBody = transformPose(bodyT).inverse() * shapePose(*c);
      BodyState& bs = cs.owner->physicsState();
      if (cs.object) {
        cs.object->setWorldTransform((bs.objectPose() * cs.localInBody).toBt());
        bt_->world.updateSingleAabb(cs.object.get());
      } else if (bs.direct) {
        bs.shapeDirty = true;
        structureDirty_ = true;
      } else if (cs.childIndex >= 0 && cs.childIndex < bs.compound->getNumChildShapes()) {
        Pose local{cs.localInBody.position - bs.com, cs.localInBody.rotation};
        bs.compound->updateChildTransform(cs.childIndex, local.toBt(), true);
        if (bs.inWorld) bt_->world.updateSingleAabb(bs.body.get());
      }
    }
  }
  wakeAroundMoved();
  if (structureDirty_) syncStructure();

  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (!bs.inWorld) continue;
    if (b->object().layer() != bs.seenLayer) {
      bs.seenLayer = bs.handle.layer = b->object().layer();
      removeObject(*bs.body);
      addObject(*bs.body, bs.handle);
      if (bs.vehicle) bs.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    Transform& t = b->transform();
    std::uint64_t s = t.worldStamp();
    if (s == bs.stamp) continue;
    bs.stamp = s;
    Pose p = transformPose(t);
    if (!finite(p)) {
      warnNotFinite(b->object());
      continue;
    }
    // A kinematic body written back where it stands (an animation holding still): Bullet has
    // it there already, and a zero move gives it zero velocity anyway.
    if (b->isKinematic() && p.position == bs.curPose.position && p.rotation == bs.curPose.rotation) continue;
    btTransform comFrame = (p * Pose{bs.com, glm::quat(1, 0, 0, 0)}).toBt();
    btRigidBody& rb = *bs.body;
    rb.setWorldTransform(comFrame);
    if (!b->isKinematic()) {
      // A teleport: velocity is kept.
      rb.setInterpolationWorldTransform(comFrame);
      rb.activate(true);
    }
    // A kinematic body's velocity comes from this move at the next step.
    bt_->world.updateSingleAabb(&rb);
    bs.prevPose = bs.curPose = p;
    updateFollowers(*b);
  }
}

void PhysicsWorld::syncTransforms() {
  syncStructure();
  syncPoses(0.0f);
  querySynced_ = true;
  querySyncFrame_ = Time::frameCount();
}

// Syncs at most once a frame unless the structure changed or a step ran since. A transform moved
// after the first query of a frame is therefore seen by later queries only after a call to
// syncTransforms.
void PhysicsWorld::prepareQuery() {
  if (structureDirty_ || !querySynced_ || querySyncFrame_ != Time::frameCount()) syncTransforms();
}

// ---- Step ------------------------------------------------------------------------------------

void PhysicsWorld::recordPreStepVelocities(float dt) {
  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (!bs.inWorld) continue;
    bs.prevStepVelocity = bs.preStepVelocity;
    const btRigidBody& rb = *bs.body;
    if (b->isKinematic()) {
      // A move of 0.2 units in a step of 0.02 seconds gives a speed of 10.
      btVector3 d = rb.getWorldTransform().getOrigin() - rb.getInterpolationWorldTransform().getOrigin();
      bs.preStepVelocity = dt > 0.0f ? toGlm(d) / dt : glm::vec3(0.0f);
    } else {
      bs.preStepVelocity = toGlm(rb.getLinearVelocity());
    }
  }
  for (Collider* c : colliders_) {
    if (!c->isCharacterController()) continue;
    ColliderState& cs = c->physicsState();
    cs.prevStepVelocity = cs.preStepVelocity;
    cs.preStepVelocity = static_cast<CharacterController*>(c)->velocity();
  }
}

// Copies simulated poses to the transforms and shifts the pose pair used for interpolation.
// Kinematic transforms are not written, as they are the source of the motion.
void PhysicsWorld::writeBack() {
  for (RigidBody* b : bodies_) {
    BodyState& bs = b->physicsState();
    if (!bs.inWorld) continue;
    if (b->isKinematic()) {
      bs.prevPose = bs.curPose;
      updateFollowers(*b);
      continue;
    }
    Pose p = bs.objectPose();
    bs.prevPose = bs.curPose;
    bs.curPose = p;
    // A sleeping body has not moved, so its transform and stamp are left alone; its pose pair has
    // already been updated above.
    if (!bs.body->isActive()) continue;
    b->transform().setPositionAndRotation(p.position, p.rotation);
    bs.stamp = b->transform().worldStamp();
    updateFollowers(*b);
  }
}

void PhysicsWorld::fixedStep(float dt) {
  // Written as a negation so that NaN is turned away together with zero and negative steps.
  if (!(dt > 0.0f)) return;
  lastDt_ = dt;
  syncStructure();
  syncPoses(dt);
  recordPreStepVelocities(dt);
  // Wheels push before the step (not as a Bullet action after it), so a car at rest on its
  // springs reads zero velocity.
  for (RigidBody* b : bodies_)
    if (BodyState& bs = b->physicsState(); bs.vehicle && bs.inWorld) bs.vehicle->updateVehicle(dt);
  // One step of exactly dt (a zero maximum of substeps means "step by the time given").
  bt_->world.stepSimulation(dt, 0);
  ++stepCount_;
  writeBack();
  std::vector<ContactTracker::Event> events;
  contacts_->scan(bt_->dispatcher, events);
  // Reset before delivery, so a query made inside a contact callback syncs again and sees the
  // poses after the step.
  querySynced_ = false;
  contacts_->deliver(events);
}

void PhysicsWorld::preFixedUpdate(float) {
  // An interpolated body shows a pose between its last two steps. The fixed step sees the pose
  // it simulates instead: a behaviour that reads it or turns the body (tilting it for show)
  // would otherwise put the body back where it was shown, losing part of every step's motion.
  for (RigidBody* b : bodies_) {
    if (b->interpolation() != Interpolation::Interpolate || b->isKinematic()) continue;
    BodyState& bs = b->physicsState();
    if (!bs.inWorld) continue;
    Transform& t = b->transform();
    if (t.worldStamp() != bs.stamp) continue;  // game code placed it: that is where it goes
    if (t.position() == bs.curPose.position && t.rotation() == bs.curPose.rotation) continue;
    t.setPositionAndRotation(bs.curPose.position, bs.curPose.rotation);
    bs.stamp = t.worldStamp();
  }
}

void PhysicsWorld::preLateUpdate(float) {
  const Time::State& ts = Time::state();
  // The share of a fixed step that has built up since the last one: 0.005 of 0.02 seconds gives
  // 0.25, a quarter of the way from the previous pose to the current one. With no fixed step
  // length the current pose is shown.
  const float alpha = ts.fixedDeltaTime > 0.0 ? float(std::clamp(ts.accumulator / ts.fixedDeltaTime, 0.0, 1.0)) : 1.0f;
  for (RigidBody* b : bodies_) {
    if (b->interpolation() != Interpolation::Interpolate || b->isKinematic()) continue;
    BodyState& bs = b->physicsState();
    if (!bs.inWorld || !bs.body->isActive()) continue;
    Transform& t = b->transform();
    if (t.worldStamp() != bs.stamp) continue;  // game code placed it: leave it there
    glm::vec3 p = glm::mix(bs.prevPose.position, bs.curPose.position, alpha);
    glm::quat q = glm::slerp(bs.prevPose.rotation, bs.curPose.rotation, alpha);
    t.setPositionAndRotation(p, q);
    // The blended pose is for display, and Bullet keeps the simulated one. Without this stamp the
    // next syncPoses would take it for a teleport and set the body back.
    bs.stamp = t.worldStamp();
  }
}

}  // namespace eng
