#pragma once
// Poses a humanoid body every frame from the character's animator: idle breathing, walk and
// sprint cycles, jump tuck, free-fall flail, swim strokes with the body level, astride a motorbike,
// a flinch when hit, falling over on death, and for the city's people a startled alert, a blow, a
// raised gun and talking gestures.
//
// The joints hang under "<Body>/Rig": Hips, Hips/Spine, Hips/Spine/Head, Hips/Spine/UpperArm_L
// (/LowerArm_L), ..._R, Hips/UpperLeg_L (/LowerLeg_L), ..._R. A limb's mesh hangs from its joint
// so a rotation about local x swings it (positive pitch swings it backwards).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class MeshRenderer;
class Object;
}  // namespace eng

namespace VeltramSystem {

// Rest height of the hips joint above the feet (metres); the body builder places it there.
inline constexpr float kHumanoidHipsHeight = 0.94f;

// What the body is doing, read from its animator each frame.
enum class BodyPose { Idle, Walk, Sprint, Jump, FreeFall, Swim, Ride, Hit, Die, Alert, Strike, Aim, Talk, Count };
// "Idle", "Walk", ... as state reports and tests name them.
const char* toString(BodyPose pose);

// The pose of one frame: joint angles in degrees (x pitch, y yaw, z roll) and the rig's offset.
struct HumanoidPoseAngles {
  glm::vec3 hips{0.0f}, spine{0.0f}, head{0.0f};
  glm::vec3 upperArmL{0.0f}, lowerArmL{0.0f}, upperArmR{0.0f}, lowerArmR{0.0f};
  glm::vec3 upperLegL{0.0f}, lowerLegL{0.0f}, upperLegR{0.0f}, lowerLegR{0.0f};
  glm::vec3 rigRotation{0.0f};  // the whole body (swimming level, lying dead)
  glm::vec3 rigOffset{0.0f};
  float hipsHeight = 0.0f;      // added to the hips' rest height (bob, crouch)
};

// On "Body": reads the animator of the character (the nearest one up the hierarchy) each
// LateUpdate and poses the joints, blending smoothly between poses. A body the last frame did
// not draw (off screen, beyond its draw distance, out of the shadow map) keeps its pose state
// going but moves its joints only every kUnseenPoseInterval frames: the limbs are all nobody
// sees, and a third of the city's frame went into posing people out of view.
class HumanoidPose : public eng::Component {
public:
  // How fast the joints follow a new pose (per second).
  float blendRate = 14.0f;
  // Metres covered per full walk cycle at walking speed (two steps).
  float strideLength = 1.5f;

  // What the pose is made from, kept for state reports and tests.
  BodyPose pose = BodyPose::Idle;
  const char* poseName() const { return toString(pose); }
  float cycle = 0.0f;      // gait phase in cycles
  float poseTime = 0.0f;   // seconds in the current pose
  HumanoidPoseAngles current;

  void Start() override;
  void LateUpdate() override;

  // The target pose for a state (pure: the cycle and time are the caller's).
  static HumanoidPoseAngles target(BodyPose pose, float speed, float cycle, float poseTime, float clock);
  // Both arms raised straight ahead, the left hand steadying the right, over any pose's arms.
  static void raiseArmsToAim(HumanoidPoseAngles& p);

  // The animator layer that holds a gun up (the hero's gun layer): while its weight is on, the
  // arms aim. A "WeaponHolder" under the body is kept in the right hand, facing the body's way.
  static constexpr int kGunLayer = 2;
  bool aiming = false;

  // Frames between poses of a body nobody saw: it comes back into view at most this many frames
  // behind, for one frame.
  static constexpr int kUnseenPoseInterval = 6;
  // Whether the joints were moved this frame.
  bool posedThisFrame() const { return posed_; }

private:
  void bind();
  bool seen() const;
  void apply();
  void holdInRightHand();
  eng::Ref<eng::Animator> animator_;
  eng::Object* rig_ = nullptr;
  eng::Object* hips_ = nullptr;
  eng::Object* spine_ = nullptr;
  eng::Object* head_ = nullptr;
  eng::Object* arm_[2][2] = {};  // [left/right][upper/lower]
  eng::Object* leg_[2][2] = {};
  eng::Object* weaponHolder_ = nullptr;
  std::vector<eng::MeshRenderer*> parts_;  // the body's renderers, under the rig
  HumanoidPoseAngles fadeFrom_;  // the pose being blended away from
  float hipsRestY_ = 0.0f;
  float clock_ = 0.0f;
  bool bound_ = false;
  bool dead_ = false;
  bool posed_ = false;
  int unseenFrames_ = 0;
};

}  // namespace VeltramSystem
