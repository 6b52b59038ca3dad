#pragma once
// The capsule mover for people: kinematic, moved only by move(displacement), which slides along
// what it meets, climbs steps up to stepOffset, treats slopes steeper than slopeLimit as walls
// and keeps skinWidth of clearance. The capsule stays upright whatever the object's rotation.
// Rays, triggers and dynamic bodies (bullets) see it with its object's tag and layer; it pushes
// nothing and nothing pushes it. Switched off, it takes no part at all and the transform can be
// written freely (a teleport); a transform written while on is a teleport too.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace eng {

enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool has(CollisionFlags set, CollisionFlags f) { return (std::uint32_t(set) & std::uint32_t(f)) != 0; }

class CharacterController : public Collider {
public:
  CharacterController() = default;
  CharacterController(float radius, float height, const glm::vec3& center = glm::vec3(0.0f))
      : radius_(radius), height_(height) {
    setCenter(center);
  }

  float radius() const { return radius_; }
  float height() const { return height_; }  // full height including both caps
  void setRadius(float r);
  void setHeight(float h);
  float slopeLimit = 45.0f;  // degrees: steeper surfaces are walls
  float stepOffset = 0.3f;   // metres
  float skinWidth = 0.02f;   // clearance kept from what it touches, metres

  // Moves by `displacement` (metres) now, against the world as it stands; returns what it touched.
  // Does nothing (returns None) while switched off.
  CollisionFlags move(const glm::vec3& displacement);
  bool isGrounded() const { return has(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // Displacement actually made by the last move divided by that frame's Time::deltaTime().
  const glm::vec3& velocity() const { return velocity_; }

  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
  float volume(const glm::vec3& scale) const override;
  bool isCharacterController() const override { return true; }

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
};

}  // namespace eng
