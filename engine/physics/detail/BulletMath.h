/*
 * Converts vectors, quaternions and rigid poses between glm and Bullet, and composes and inverts
 * poses so that points can be moved between frames.
 */
#pragma once
// glm <-> Bullet conversions.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::detail {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes w last and glm's takes it first, so the two directions list the
// components differently.
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// A rigid pose (no scale).
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  Pose operator*(const Pose& local) const {
    // Normalised so that rounding does not build up over chained products.
    return {position + rotation * local.position, glm::normalize(rotation * local.rotation)};
  }
  Pose inverse() const {
    glm::quat r = glm::inverse(rotation);
    // Solves p = R·x + t for x, giving R⁻¹·p - R⁻¹·t.
    return {r * -position, r};
  }
  glm::vec3 apply(const glm::vec3& p) const { return position + rotation * p; }
  btTransform toBt() const { return btTransform(detail::toBt(rotation), detail::toBt(position)); }
  static Pose fromBt(const btTransform& t) { return {toGlm(t.getOrigin()), glm::normalize(toGlm(t.getRotation()))}; }
};

}  // namespace eng::detail
