#pragma once
// Position, rotation and scale of an object relative to its parent, and the world-space view of
// them. Left-handed, Y up: yaw θ turns +Z toward +X, forward = (sin θ, 0, cos θ). Euler angles are
// in degrees, (x pitch, y yaw, z roll), composed as yaw · pitch · roll.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return owner_; }

  // Local (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World.
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void setForward(const glm::vec3& dir);

  // Rotation by Euler degrees, about the object's own axes or the world's.
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
  void translate(const glm::vec3& delta, Space space = Space::Self);

  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;   // rotation only
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 transformVector(const glm::vec3& local) const;      // rotation and scale
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::mat4 localMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  void setParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names joined by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform* ancestor) const;
  size_t siblingIndex() const;

  // Increases whenever this transform or one of its parents is written; physics uses it to tell
  // a teleport by game code from its own writes.
  std::uint64_t worldStamp() const;
  std::uint64_t localStamp() const { return stamp_; }

private:
  friend class Object;
  friend class World;
  void touch();
  void detachFromParent();

  Object& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t stamp_ = 0;
};

// Euler helpers shared by transforms and game code (degrees, yaw · pitch · roll).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat angleAxis(float degrees, const glm::vec3& axis);
float normalizeAngle(float degrees);  // into [0, 360)

}  // namespace eng
