#pragma once
// An unguided missile: flies on its launch impulse, arms after 0.1 s (collider on, gravity off)
// and is removed 6 s later if it has hit nothing. On its first impact it makes an explosion and,
// when it struck the ground, a person or a car, hurts every person and traffic car whose
// colliders lie within 15 m (once per collider). Impacts on anything else hurt nobody.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class Collider;
class Object;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class MissileScript : public eng::Behaviour {
public:
  static constexpr float kArmDelay = 0.1f;
  static constexpr float kLifeAfterArming = 6.0f;
  static constexpr float kBlastRadius = 15.0f;

  eng::Template explosionPrefab;
  int damagePower = 25;
  eng::Ref<eng::Object> particleFollowing;
  eng::Ref<eng::Collider> newCollider;
  eng::Ref<eng::RigidBody> newRigidbody;

  // What the state report tells of a missile, kept after the missile has gone.
  struct Record {
    std::int64_t spawnFrame = 0;
    float spawnTime = 0.0f;
    glm::vec3 spawnPosition{0.0f};
    glm::vec3 velocity{0.0f};
    bool armed = false;
    bool exists = true;
    std::optional<glm::vec3> impactPoint;
  };
  std::shared_ptr<Record> record = std::make_shared<Record>();
  static std::vector<std::shared_ptr<Record>>& recent();

  // Which impacts hurt people and cars: the ground, a person or a car.
  static bool IsBlastTag(const std::string& tag);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnDestroy() override;

private:
  eng::Sequence Arm();
  // Where it struck: a missile covers almost 2 m a step, so the contact is found after it has
  // gone into the surface; a ray back along its flight finds the surface itself.
  glm::vec3 impactPoint() const;
  bool exploded_ = false;
};

}  // namespace VeltramSystem
