#pragma once
// A person to try the weapons on (tag "Enemy", so the bat's swing reaches it from its 2 m
// volume): a Human with a visible body that flinches and bleeds when hurt, falls and drops its
// loot at zero health, and stands up again with full health a few seconds later. It never
// attacks.
#include <string>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Human.h"
#include "engine/core/Sequence.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

class TrainingDummy : public VeltramSystem::Human {
public:
  float ReviveSeconds = 6.0f;
  int hits = 0;  // hurts taken, for reports

  void GetDamage(int DamagePower, glm::vec3 point) override;

private:
  eng::Sequence standUpLater();
  bool down_ = false;
};

// A dummy named `name` standing at `position` facing `yaw` degrees, Health `health`.
eng::Object* BuildTrainingDummy(eng::Scene& scene, const std::string& name, const glm::vec3& position, float yaw,
                                int health, const glm::vec4& shirt);

}  // namespace Scenes
