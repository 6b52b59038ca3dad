#pragma once
// A physical bullet: on its first collision it hurts what it hit (hero bullets hurt people and
// traffic cars, enemy bullets hurt the hero and leave blood) and is removed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace VeltramSystem {

class BulletScript : public eng::Behaviour {
public:
  int damagePower = 10;
  eng::Template BloodParticle;
  bool isEnemyBullet = false;

  // What the state report tells of a shot: who fired it, when, how fast, and (enemy shots)
  // where it was aimed. The shooter fills them in.
  std::string owner;
  std::int64_t spawnFrame = 0;
  glm::vec3 initialVelocity{0.0f};
  std::optional<glm::vec3> aimPoint;
  // Bullets made since the report last took them (bounded; dead ones read as none).
  static std::vector<eng::Ref<BulletScript>>& recent();

  // A shooter enemy's bullet carries its damage and hurts the hero instead.
  void EnemyShooted(int Damage);
  void Awake() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

private:
  bool spent_ = false;
};

}  // namespace VeltramSystem
