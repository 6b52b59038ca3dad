/*
 * Turns the settings of collider components into Bullet shapes and volumes, and tells the physics
 * world when they change. Setters store cleaned values and call shapeChanged, which reaches the
 * world only while the collider belongs to one; enabling adds it and disabling removes it.
 * buildShape makes a new shape from the stored values and the given scale, so an existing shape is
 * not edited in place. Capsule colliders and character controllers share their helpers, the latter
 * with a fixed scale of 1.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletParts.h"

namespace eng {

using namespace detail;

namespace {

// Smallest radius or half edge in metres, so a size or scale of zero still gives Bullet a usable
// shape. The volume functions do not apply it and can return 0.
constexpr float kMinExtent = 0.001f;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Bullet's capsule height is the distance between the cap centres, hence the 2r taken off. Radius
// 0.5 and height 2 give a middle part of 1; with scale (2, 1, 1) the radius is 1, the middle part
// 0 and the shape a sphere.
std::unique_ptr<btCollisionShape> capsuleShape(float radius, float height, const glm::vec3& scale) {
  float r = std::max(kMinExtent, std::abs(radius) * std::max(scale.x, scale.z));
  float h = std::abs(height) * scale.y;
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

// A cylinder plus one sphere for the two caps: radius 0.5 and height 2 give 0.785 + 0.524 = 1.309.
float capsuleVolume(float radius, float height, const glm::vec3& scale) {
  float r = std::abs(radius) * std::max(scale.x, scale.z);
  float cyl = std::max(0.0f, std::abs(height) * scale.y - 2.0f * r);
  return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

// Owns the index and vertex arrays Bullet's mesh shape refers to (the holder is built first).
struct MeshData {
  std::vector<int> indices;
  std::vector<float> vertices;
  btTriangleIndexVertexArray arrays;
};

// The order of the bases matters: Bullet reads the triangles in its constructor to build the tree,
// so MeshData must be filled before it and destroyed after it.
class MeshShape : private MeshData, public btBvhTriangleMeshShape {
public:
  MeshShape(MeshData&& data, const btVector3& scale)
      : MeshData(prepared(std::move(data), scale)), btBvhTriangleMeshShape(&arrays, true) {}

private:
  // Bullet keeps raw pointers into the two vectors. Moving a vector keeps its buffer, so they stay
  // valid in the new owner; copying the data here would leave them pointing at the old one.
  static MeshData&& prepared(MeshData&& d, const btVector3& scale) {
    btIndexedMesh m;
    m.m_numTriangles = int(d.indices.size() / 3);
    m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
    m.m_triangleIndexStride = 3 * int(sizeof(int));
    m.m_numVertices = int(d.vertices.size() / 3);
    m.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
    m.m_vertexStride = 3 * int(sizeof(float));
    m.m_indexType = PHY_INTEGER;
    m.m_vertexType = PHY_FLOAT;
    d.arrays.addIndexedMesh(m, PHY_INTEGER);
    // Set before the tree is built, so that its boxes cover the scaled triangles.
    d.arrays.setScaling(scale);
    return std::move(d);
  }
};

}  // namespace

// ---- Collider --------------------------------------------------------------------------------

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}
// Defined here because the header only declares ColliderState, and unique_ptr needs the full type
// to delete it.
Collider::~Collider() = default;

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const glm::vec3& c) {
  if (!std::isfinite(c.x + c.y + c.z)) return;
  center_ = c;
  shapeChanged();
}

// Without a world the new value is just stored, which lets constructors call setCenter.
void Collider::shapeChanged() {
  if (state_->world) state_->world->colliderChanged(*this);
}

// Once placed, the recorded owner is the answer. Before that, it searches from this object up
// through its parents for the nearest active, enabled body.
RigidBody* Collider::attachedRigidbody() const {
  if (isCharacterController()) return nullptr;
  if (state_->placed) return state_->owner;
  for (const Object* o = &object(); o; o = o->parent())
    for (RigidBody* rb : o->getComponents<RigidBody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const ColliderState& s = *state_;
  if (!s.placed || !s.shape) return {};
  btTransform t;
  // A collider with its own Bullet object uses that pose. One inside a compound has none, so its
  // pose is the body's combined with its place in the body.
  if (s.object) {
    t = s.object->getWorldTransform();
  } else if (s.owner) {
    t = (s.owner->physicsState().objectPose() * s.localInBody).toBt();
  } else {
    return {};
  }
  btVector3 lo, hi;
  s.shape->getAabb(t, lo, hi);
  Bounds b;
  b.encapsulate(toGlm(lo));
  b.encapsulate(toGlm(hi));
  return b;
}

void Collider::OnEnable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::OnDisable() {
  if (state_->world) state_->world->remove(*this);
}

// ---- Shapes ----------------------------------------------------------------------------------

void BoxCollider::setSize(const glm::vec3& s) {
  if (!std::isfinite(s.x + s.y + s.z)) return;
  size_ = glm::abs(s);
  shapeChanged();
}

// Bullet takes half edges. A box 0.1 thick has a half edge of 0.05 and so a margin of 0.01; from a
// smallest half edge of 0.2 upward the margin stays 0.04.
std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale) const {
  glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // The margin lives inside the box; thin boxes need a thinner one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

float BoxCollider::volume(const glm::vec3& scale) const {
  glm::vec3 s = size_ * scale;
  return s.x * s.y * s.z;
}

void SphereCollider::setRadius(float r) {
  radius_ = std::abs(finiteOr(r, radius_));
  shapeChanged();
}

// A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 1) becomes 1.
std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale) const {
  float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(kMinExtent, radius_ * s));
}

float SphereCollider::volume(const glm::vec3& scale) const {
  float r = radius_ * std::max({scale.x, scale.y, scale.z});
  return 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::setRadius(float r) {
  radius_ = std::abs(finiteOr(r, radius_));
  shapeChanged();
}

// The stored height may be less than twice the radius; capsuleShape then makes a sphere.
void CapsuleCollider::setHeight(float h) {
  height_ = std::abs(finiteOr(h, height_));
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale) const {
  return capsuleShape(radius_, height_, scale);
}

float CapsuleCollider::volume(const glm::vec3& scale) const { return capsuleVolume(radius_, height_, scale); }

void CharacterController::setRadius(float r) {
  radius_ = std::abs(finiteOr(r, radius_));
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  height_ = std::abs(finiteOr(h, height_));
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const glm::vec3&) const {
  // The mover keeps its declared size whatever the object's scale.
  return capsuleShape(radius_, height_, glm::vec3(1.0f));
}

float CharacterController::volume(const glm::vec3&) const { return capsuleVolume(radius_, height_, glm::vec3(1.0f)); }

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale) const {
  MeshData data;
  if (mesh_) {
    const auto& v = mesh_->vertices;
    const auto& idx = mesh_->indices;
    // Starts with the one or two indices left over after the last full triangle; the loop adds
    // three for each triangle that points past the vertices.
    size_t dropped = idx.size() % 3;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
        dropped += 3;
        continue;
      }
      for (int k = 0; k < 3; ++k) data.indices.push_back(int(idx[i + size_t(k)]));
    }
    if (dropped) Log::warning("mesh collider '" + object().name() + "': bad triangle indices dropped");
    data.vertices.reserve(v.size() * 3);
    // A non-finite vertex is moved to the origin, not removed, because removal would shift the
    // numbers the indices refer to.
    for (const glm::vec3& p : v) {
      bool ok = std::isfinite(p.x + p.y + p.z);
      data.vertices.push_back(ok ? p.x : 0.0f);
      data.vertices.push_back(ok ? p.y : 0.0f);
      data.vertices.push_back(ok ? p.z : 0.0f);
    }
  }
  // No mesh, or none of its triangles usable, gives a shape that collides with nothing.
  if (data.indices.empty()) return std::make_unique<btEmptyShape>();
  return std::make_unique<MeshShape>(std::move(data), toBt(scale));
}

}  // namespace eng
