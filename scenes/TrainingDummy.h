#pragma once
// Training dummies (VeltramSystem::TrainingDummy) with a visible body and a reach volume.
#include <string>

#include <glm/glm.hpp>

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

// A dummy named `name` standing at `position` facing `yaw` degrees, Health `health`.
eng::Object* BuildTrainingDummy(eng::Scene& scene, const std::string& name, const glm::vec3& position, float yaw,
                                int health, const glm::vec4& shirt);

}  // namespace Scenes
