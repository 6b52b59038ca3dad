#pragma once
// Builders of the objects every game scene shares: the hero, the game manager, the audio
// manager and the main camera.
#include <memory>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/ControllerType.h"

namespace eng {
class AnimatorController;
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct HeroSettings {
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float speed = 2.0f;
  float sprintSpeed = 5.335f;
};

eng::Object* BuildHero(eng::Scene& scene, const HeroSettings& settings);
eng::Object* BuildGameManager(eng::Scene& scene, VeltramSystem::ControllerType scheme);
eng::Object* BuildAudioManager(eng::Scene& scene);
eng::Object* BuildMainCamera(eng::Scene& scene, const glm::vec3& position, float yaw);

// The hero's animation graph: idle, walk, sprint, jump, free fall, swim, hit, die.
std::shared_ptr<eng::AnimatorController> HeroAnimatorController();

}  // namespace Scenes
