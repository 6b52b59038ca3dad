/*
 * Derives world-space placement from local position, rotation and scale by walking up the parent
 * chain on each call; no world matrix is cached. World setters convert into the parent's space and
 * end in the local setters, which store the value and stamp the write. The stamps let a caller
 * notice a change anywhere up the chain by comparing numbers. A child's parent_ and its parent's
 * children_ mirror each other, so both must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace eng {
namespace {
// Shared by all transforms, so a later write gets a larger stamp than every earlier one. With a
// counter per object, a parent going from 3 to 4 would be hidden in worldStamp() by a child
// already at 9.
std::uint64_t g_stampCounter = 0;
}  // namespace

// fmod keeps the sign of its input, so negatives are lifted by one turn: -450 becomes -90, then
// 270. NaN and infinities give 0.
float normalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;  // fmod of a tiny negative can round up to 360
  return a;
}

// The axis may have any usable length; one of almost zero length gives the identity instead of a
// division by zero.
glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  float len = glm::length(axis);
  if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

glm::quat quatFromEuler(const glm::vec3& d) {
  // yaw · pitch · roll multiplied out from the half angles (every posed joint comes through here
  // every frame; three axis-angle quaternions and two products cost several times as much).
  float hx = d.x * kDegToRad * 0.5f, hy = d.y * kDegToRad * 0.5f, hz = d.z * kDegToRad * 0.5f;
  float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy), sz = std::sin(hz), cz = std::cos(hz);
  float cycx = cy * cx, sysx = sy * sx, cysx = cy * sx, sycx = sy * cx;
  // The constructor takes w first. A yaw of 90 alone gives (0.707, 0, 0.707, 0).
  return glm::quat(cycx * cz + sysx * sz, cysx * cz + sycx * sz, sycx * cz - cysx * sz, cycx * sz - sysx * cz);
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  // In yaw · pitch · roll this entry is minus the sine of the pitch, so pitch can be read without
  // knowing the other two angles.
  float sx = -at(1, 2);
  float x, y, z;
  if (std::abs(sx) > 0.99999f) {
    // Looking straight up or down: roll folds into yaw.
    x = sx > 0 ? 90.0f : -90.0f;
    // Near the pole yaw and roll turn about the same line, so only their combination can be
    // recovered: (90, 30, 10) comes back as (90, 20, 0), which is the same rotation.
    y = std::atan2(-at(2, 0), at(0, 0)) / kDegToRad;
    z = 0.0f;
  } else {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f)) / kDegToRad;
    y = std::atan2(at(0, 2), at(2, 2)) / kDegToRad;
    z = std::atan2(at(1, 0), at(1, 1)) / kDegToRad;
  }
  // Negative angles come out wrapped, so a pitch of -90 is returned as 270.
  return {normalizeAngle(x), normalizeAngle(y), normalizeAngle(z)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 u = up;
  // Left-handed basis: right = up × forward.
  glm::vec3 r = glm::cross(u, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to the given up, so another one is chosen. For a vertical forward, (0,
    // 0, -f.y) makes right come out as +X whether looking up or down.
    u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -f.y);
    r = glm::cross(u, f);
  }
  r = glm::normalize(r);
  // The given up is just a hint; it is rebuilt at right angles to forward and right so that the
  // matrix is a pure rotation.
  u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the images of +X, +Y, +Z
  return glm::normalize(glm::quat_cast(m));
}

void Transform::touch() { stamp_ = ++g_stampCounter; }

// Takes the newest stamp on the chain, since a write to an ancestor moves this transform without
// touching its own stamp.
std::uint64_t Transform::worldStamp() const {
  std::uint64_t s = stamp_;
  for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
  return s;
}

void Transform::setLocalPosition(const glm::vec3& p) { localPosition_ = p; touch(); }
// Normalising on each write keeps rounding from building up when rotate() multiplies onto the
// stored value again and again.
void Transform::setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); touch(); }
void Transform::setLocalScale(const glm::vec3& s) { localScale_ = s; touch(); }
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

// Scale applies first, then rotation, then translation, so the local position is not affected by
// the object's own scale.
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// An object's own rotation and scale don't move its origin, so the parent's matrix is enough.
glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so it is
// approximate when a rotated child sits under unevenly scaled parents.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(const glm::vec3& p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  setLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

void Transform::setRotation(const glm::quat& q) {
  if (!parent_) {
    setLocalRotation(q);
    return;
  }
  // Solves parent · local = q for the local rotation.
  setLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::setForward(const glm::vec3& dir) { setRotation(lookRotation(dir)); }

// Multiplying on the right turns about the object's own axes; multiplying on the left turns about
// the world's.
void Transform::rotate(const glm::vec3& e, Space space) {
  glm::quat r = quatFromEuler(e);
  if (space == Space::Self) setLocalRotation(localRotation_ * r);
  else setRotation(r * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  glm::quat r = angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(localRotation_ * r);
  else setRotation(r * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat r = angleAxis(degrees, axis);
  // Swings the offset from the point, then turns the object by the same rotation, so it keeps its
  // facing relative to the point.
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(d) < 1e-9f) return;
  setRotation(lookRotation(d, worldUp));
}

void Transform::translate(const glm::vec3& delta, Space space) {
  // The delta is turned into world space but not scaled: one unit along Self stays one world unit
  // under a scaled parent.
  if (space == Space::Self) setPosition(position() + rotation() * delta);
  else setPosition(position() + delta);
}

glm::vec3 Transform::transformPoint(const glm::vec3& l) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(l, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& w) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(w, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& l) const { return rotation() * l; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& w) const {
  return glm::inverse(rotation()) * w;
}
glm::vec3 Transform::transformVector(const glm::vec3& l) const {
  // With w = 0 the translation drops out, leaving rotation and scale.
  return glm::vec3(localToWorldMatrix() * glm::vec4(l, 0.0f));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Counts a transform as a child of itself, which is how setParent() also refuses to make an object
// its own parent.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return size_t(std::find(c.begin(), c.end(), this) - c.begin());
}

// Walks one name per level and takes the first child that matches. An empty path returns this
// transform; a missing step returns null.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Keeps the order of the remaining siblings. It writes no stamp, so a caller that needs the change
// noticed must call touch().
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(this)) return;  // would make a cycle
  // The world placement has to be read while the old parent is still linked.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  detachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // Divides the parent's scale back out: world scale 2 under a parent of scale 4 becomes local
    // 0.5. An axis where the parent's scale is 0 can't be divided and takes the world value.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  // Without worldPositionStays no setter has run, yet the world placement may have changed, so the
  // stamp is written here. The owner is told last, when the links are final.
  touch();
  owner_.onParentChanged();
}

}  // namespace eng
