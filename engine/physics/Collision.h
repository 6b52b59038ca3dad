#pragma once
// What a collision callback receives. Seen from the receiver: `collider`, `object` and
// `rigidbody` are the other side's, contact normals point from the other side toward the receiver.
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;  // negative while penetrating
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Object* object = nullptr;        // the other collider's object
  RigidBody* rigidbody = nullptr;  // the body the other collider belongs to (none when static)
  // Velocity of the other side minus the receiver's, taken before the solver resolved the impact
  // (m/s). Zero on exit.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace eng
