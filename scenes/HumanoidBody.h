#pragma once
// A person's visible body made of primitives (head, torso, hips, upper and lower arms and legs,
// each its own object so it can be posed by VeltramSystem::HumanoidPose).
//
// The joints hang under "<Body>/Rig": Hips, Hips/Spine, Hips/Spine/Head, Hips/Spine/UpperArm_L
// (/LowerArm_L), ..._R, Hips/UpperLeg_L (/LowerLeg_L), ..._R. A limb's mesh hangs from its joint
// so a rotation about local x swings it (positive pitch swings it backwards).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>


namespace eng {
class Object;
}  // namespace eng

namespace Scenes {

struct HumanoidLook {
  glm::vec4 shirt{0.20f, 0.36f, 0.62f, 1.0f};
  glm::vec4 trousers{0.16f, 0.17f, 0.22f, 1.0f};
  glm::vec4 skin{0.87f, 0.68f, 0.55f, 1.0f};
  glm::vec4 hair{0.18f, 0.12f, 0.08f, 1.0f};
  glm::vec4 shoes{0.10f, 0.09f, 0.09f, 1.0f};
};

// Builds the body under `character`'s child "Body" (made when missing) and adds its HumanoidPose.
// Calling it again replaces the previous body. Returns the "Body" object.
eng::Object* AttachHumanoidBody(eng::Object& character, const HumanoidLook& look);
eng::Object* AttachHumanoidBody(eng::Object& character, const glm::vec4& shirtColour);
eng::Object* AttachHumanoidBody(eng::Object& character, const glm::vec4& shirtColour, const glm::vec4& trouserColour);

}  // namespace Scenes
