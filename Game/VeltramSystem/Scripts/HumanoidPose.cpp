#include "Game/VeltramSystem/Scripts/HumanoidPose.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace VeltramSystem {

namespace {

// Used when no hips joint is found to read the rest height from.
constexpr float kHipsY = kHumanoidHipsHeight;

// The animator parameters read every frame, by id (no name compared).
const int kSpeedId = eng::Animator::stringToHash("Speed");
const int kLocomotionId = eng::Animator::stringToHash("locomotion");
const int kSwimId = eng::Animator::stringToHash("Swim");

// Blends degrees straight, without wrapping: from 170 to -170 it passes through 0 rather than 180.
// Poses should therefore keep their angles in matching ranges.
glm::vec3 mixAngles(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Blends field by field, so a field added to HumanoidPoseAngles has to be added here too or it
// stays 0 in the pose shown.
HumanoidPoseAngles mixPose(const HumanoidPoseAngles& a, const HumanoidPoseAngles& b, float t) {
  HumanoidPoseAngles o;
  o.hips = mixAngles(a.hips, b.hips, t);
  o.spine = mixAngles(a.spine, b.spine, t);
  o.head = mixAngles(a.head, b.head, t);
  o.upperArmL = mixAngles(a.upperArmL, b.upperArmL, t);
  o.lowerArmL = mixAngles(a.lowerArmL, b.lowerArmL, t);
  o.upperArmR = mixAngles(a.upperArmR, b.upperArmR, t);
  o.lowerArmR = mixAngles(a.lowerArmR, b.lowerArmR, t);
  o.upperLegL = mixAngles(a.upperLegL, b.upperLegL, t);
  o.lowerLegL = mixAngles(a.lowerLegL, b.lowerLegL, t);
  o.upperLegR = mixAngles(a.upperLegR, b.upperLegR, t);
  o.lowerLegR = mixAngles(a.lowerLegR, b.lowerLegR, t);
  o.rigRotation = mixAngles(a.rigRotation, b.rigRotation, t);
  o.rigOffset = mixAngles(a.rigOffset, b.rigOffset, t);
  o.hipsHeight = a.hipsHeight + (b.hipsHeight - a.hipsHeight) * t;
  return o;
}

// What a pose is shaped from: the body's speed (m/s), the gait phase (radians), the seconds in
// the pose and a free-running clock (seconds).
struct PoseClock {
  float speed, phase, time, clock;
};

void poseWalk(HumanoidPoseAngles& p, const PoseClock& c) {
  const float speed = c.speed, ph = c.phase;
  float s = std::clamp(speed / 5.3f, 0.0f, 1.3f);
  float legA = 16.0f + 24.0f * s, knee = 22.0f + 48.0f * s, armA = 12.0f + 38.0f * s;
  float sn = std::sin(ph), cs = std::cos(ph);
  p.upperLegL.x = -legA * sn;
  p.upperLegR.x = legA * sn;
  // A knee bends most while its leg swings forward.
  p.lowerLegL.x = knee * (0.2f + 0.8f * std::max(0.0f, cs));
  p.lowerLegR.x = knee * (0.2f + 0.8f * std::max(0.0f, -cs));
  p.upperArmL.x = armA * sn;
  p.upperArmR.x = -armA * sn;
  p.lowerArmL.x = p.lowerArmR.x = -(14.0f + 60.0f * s);
  p.spine = {3.0f + 12.0f * s, 7.0f * s * sn, 0};
  p.hips = {0, -5.0f * s * sn, 0};
  p.head = {-(2.0f + 8.0f * s), -5.0f * s * sn, 0};
  p.hipsHeight = -0.01f - 0.03f * s + (0.012f + 0.03f * s) * std::cos(2.0f * ph);
}

void poseJump(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  float k = std::clamp(t / 0.25f, 0.0f, 1.0f);
  p.upperLegL.x = -55.0f * k;
  p.upperLegR.x = -35.0f * k;
  p.lowerLegL.x = 75.0f * k;
  p.lowerLegR.x = 60.0f * k;
  p.upperArmL = {-130.0f * k, 0, -15.0f - 10.0f * k};
  p.upperArmR = {-120.0f * k, 0, 15.0f + 10.0f * k};
  p.lowerArmL.x = p.lowerArmR.x = -25.0f;
  p.spine.x = 8.0f * k;
  p.hipsHeight = 0.06f * k;
}

void poseFreeFall(HumanoidPoseAngles& p, const PoseClock& c) {
  const float clock = c.clock;
  float w = 9.0f;
  p.upperArmL = {-95.0f + 35.0f * std::sin(clock * w), 0, -55.0f + 20.0f * std::sin(clock * 7.0f)};
  p.upperArmR = {-95.0f + 35.0f * std::sin(clock * w + 2.1f), 0, 55.0f - 20.0f * std::sin(clock * 7.0f + 1.3f)};
  p.lowerArmL.x = -30.0f + 20.0f * std::sin(clock * 11.0f);
  p.lowerArmR.x = -30.0f + 20.0f * std::sin(clock * 11.0f + 1.0f);
  p.upperLegL.x = -25.0f + 28.0f * std::sin(clock * 8.0f);
  p.upperLegR.x = -25.0f - 28.0f * std::sin(clock * 8.0f);
  p.lowerLegL.x = 35.0f + 20.0f * std::sin(clock * 8.0f + 1.2f);
  p.lowerLegR.x = 35.0f - 20.0f * std::sin(clock * 8.0f + 1.2f);
  p.spine.x = -10.0f;
  p.head.x = -12.0f;
}

void poseSwim(HumanoidPoseAngles& p, const PoseClock& c) {
  const float speed = c.speed, ph = c.phase, clock = c.clock;
  if (speed < 0.15f) {
    // Treading water: upright, head and shoulders out, hands sculling.
    p.rigRotation.x = 12.0f;
    p.rigOffset = {0, -0.45f, 0};
    float sc = std::sin(clock * 4.0f);
    p.upperArmL = {-45.0f, 0, -55.0f - 20.0f * sc};
    p.upperArmR = {-45.0f, 0, 55.0f + 20.0f * sc};
    p.lowerArmL.x = p.lowerArmR.x = -35.0f;
    p.upperLegL.x = -15.0f + 20.0f * std::sin(clock * 3.0f);
    p.upperLegR.x = -15.0f - 20.0f * std::sin(clock * 3.0f);
    p.lowerLegL.x = p.lowerLegR.x = 30.0f;
  } else {
    // Front crawl, lying level with the back at the surface (0.75 m above the hero's origin).
    p.rigRotation.x = 80.0f;
    p.rigOffset = {0, 0.55f, -0.9f};
    p.head.x = -35.0f;
    for (int side = 0; side < 2; ++side) {
      float a = ph + float(side) * 3.14159265f;
      float pitch = -90.0f - 90.0f * std::cos(a);
      float out = 55.0f * std::max(0.0f, -std::sin(a));  // the arm comes back over the water
      glm::vec3& upper = side == 0 ? p.upperArmL : p.upperArmR;
      upper = {pitch, 0, side == 0 ? -out - 8.0f : out + 8.0f};
      (side == 0 ? p.lowerArmL : p.lowerArmR).x = -15.0f - 25.0f * std::max(0.0f, -std::sin(a));
    }
    float kick = std::sin(clock * eng::kTwoPi * 2.2f);
    p.upperLegL.x = 14.0f * kick;
    p.upperLegR.x = -14.0f * kick;
    p.lowerLegL.x = 12.0f + 8.0f * kick;
    p.lowerLegR.x = 12.0f - 8.0f * kick;
    p.spine.y = 8.0f * std::sin(ph);
  }
}

void poseRide(HumanoidPoseAngles& p, const PoseClock&) {
  // Astride a motorbike: thighs forward along the tank, shins down to the pegs, hands on the bar.
  p.spine.x = 22.0f;
  p.head.x = -14.0f;
  p.upperLegL = {-75.0f, 0, -12.0f};
  p.upperLegR = {-75.0f, 0, 12.0f};
  p.lowerLegL.x = p.lowerLegR.x = 85.0f;
  p.upperArmL = {-62.0f, 0, -14.0f};
  p.upperArmR = {-62.0f, 0, 14.0f};
  p.lowerArmL.x = p.lowerArmR.x = -22.0f;
}

void poseAlert(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  // Startled: a step back, arms up and out, head forward toward what was seen.
  float k = std::sin(std::clamp(t / 0.3f, 0.0f, 1.0f) * 1.5707963f);
  float settle = std::clamp((t - 0.9f) / 0.5f, 0.0f, 1.0f);
  k *= 1.0f - 0.5f * settle;
  p.spine = {-10.0f * k, 0, 0};
  p.head = {8.0f * k, 0, 0};
  p.upperArmL = {-70.0f * k, 0, -30.0f * k - 6.0f};
  p.upperArmR = {-70.0f * k, 0, 30.0f * k + 6.0f};
  p.lowerArmL.x = p.lowerArmR.x = -60.0f * k;
  p.upperLegL.x = 10.0f * k;
  p.lowerLegL.x = 12.0f * k;
  p.upperLegR.x = -14.0f * k;
  p.hipsHeight = -0.04f * k;
}

void poseStrike(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  // A blow with the right arm: wound up by 0.25 s, through the target at the strike frame
  // (0.4 s into the attack), then back to the guard.
  float wind = std::clamp(t / 0.25f, 0.0f, 1.0f);
  float swing = std::clamp((t - 0.3f) / 0.12f, 0.0f, 1.0f);
  float back = std::clamp((t - 0.55f) / 0.35f, 0.0f, 1.0f);
  float a = wind * (1.0f - swing) - swing * (1.0f - back);
  p.spine = {8.0f * swing * (1.0f - back), -25.0f * a, 0};
  p.upperArmR = {-60.0f - 40.0f * a, 0, 20.0f + 30.0f * wind * (1.0f - swing)};
  p.lowerArmR.x = -90.0f * wind * (1.0f - swing) - 10.0f;
  p.upperArmL = {-50.0f, 0, -20.0f};
  p.lowerArmL.x = -100.0f;  // guard up
  p.upperLegL.x = -18.0f;
  p.lowerLegL.x = 15.0f;
  p.upperLegR.x = 12.0f;
  p.hipsHeight = -0.05f;
}

void poseAim(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  // Both arms straight out toward the target, the gun in the right hand at eye height.
  float k = std::clamp(t / 0.2f, 0.0f, 1.0f);
  p.upperArmR = {-88.0f * k, 0, 6.0f - 8.0f * k};
  p.lowerArmR.x = -4.0f;
  p.upperArmL = {-80.0f * k, 0, -6.0f + 24.0f * k};
  p.lowerArmL.x = -30.0f * k;
  p.spine = {2.0f, -8.0f * k, 0};
  p.head = {3.0f * k, 8.0f * k, 0};
  p.upperLegL = {-6.0f, 0, -4.0f};
  p.upperLegR = {6.0f, 0, 4.0f};
}

void poseTalk(HumanoidPoseAngles& p, const PoseClock& c) {
  const float clock = c.clock;
  // Gestures with one hand and nods while speaking.
  float g = std::sin(clock * 5.0f), h = std::sin(clock * 3.1f);
  p.upperArmR = {-40.0f - 15.0f * g, 0, 14.0f + 8.0f * h};
  p.lowerArmR.x = -70.0f - 20.0f * h;
  p.upperArmL = {-6.0f, 0, -8.0f};
  p.head = {4.0f * std::sin(clock * 4.2f), 6.0f * h, 0};
  p.spine = {-2.0f, 3.0f * g, 0};
}

void poseHit(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  float k = std::sin(std::clamp(t / 0.25f, 0.0f, 1.0f) * 3.14159265f * 0.5f + 0.6f);
  p.spine = {-18.0f * k, 6.0f * k, 0};
  p.head = {-16.0f * k, 0, 5.0f * k};
  p.upperArmL = {-35.0f * k, 0, -20.0f};
  p.upperArmR = {-30.0f * k, 0, 20.0f};
  p.lowerArmL.x = p.lowerArmR.x = -70.0f * k;
  p.upperLegL.x = -8.0f * k;
  p.lowerLegL.x = 14.0f * k;
  p.hipsHeight = -0.03f * k;
}

void poseDie(HumanoidPoseAngles& p, const PoseClock& c) {
  const float t = c.time;
  // Topples backwards, faster as it goes, and lies on the ground.
  float k = std::clamp(t / 0.9f, 0.0f, 1.0f);
  float e = k * k;
  p.rigRotation.x = -88.0f * e;
  p.rigOffset = {0, 0.13f * e, 0};
  p.upperArmL = {-20.0f * e, 0, -10.0f - 55.0f * e};
  p.upperArmR = {-10.0f * e, 0, 10.0f + 65.0f * e};
  p.lowerArmL.x = p.lowerArmR.x = -20.0f * e;
  p.upperLegL = {-10.0f * e, 0, -8.0f * e};
  p.upperLegR = {-4.0f * e, 0, 10.0f * e};
  p.lowerLegL.x = 18.0f * e;
  p.head = {-20.0f * (1.0f - e) + 10.0f * e, 25.0f * e, 0};
  p.spine.x = -10.0f * (1.0f - e);
}

void poseIdle(HumanoidPoseAngles& p, const PoseClock& c) {
  const float clock = c.clock;
  // Idle: slow breathing and a little sway.
  float b = std::sin(clock * eng::kTwoPi / 3.6f);
  p.spine = {-1.0f + 1.5f * b, 0, 0};
  p.head = {2.0f * std::sin(clock * 0.7f), 4.0f * std::sin(clock * 0.31f), 0};
  p.upperArmL = {-2.0f * b, 0, -6.0f - 1.5f * b};
  p.upperArmR = {-2.0f * b, 0, 6.0f + 1.5f * b};
  p.upperLegL.z = -2.0f;
  p.upperLegR.z = 2.0f;
  p.hipsHeight = 0.004f * b;
}

bool isGait(BodyPose p) { return p == BodyPose::Walk || p == BodyPose::Sprint; }

// The animator's states that show as each pose, first match first.
struct StatePose {
  std::string_view state;
  BodyPose pose;
};
constexpr StatePose kStatePoses[] = {
    {"Die", BodyPose::Die},       {"Hit", BodyPose::Hit},         {"Ride", BodyPose::Ride},
    {"Swim", BodyPose::Swim},     {"Jump", BodyPose::Jump},       {"FreeFall", BodyPose::FreeFall},
    {"Sprint", BodyPose::Sprint}, {"Walk", BodyPose::Walk},       {"Move", BodyPose::Walk},
    {"Alert", BodyPose::Alert},   {"Attack1", BodyPose::Strike},  {"Attack2", BodyPose::Strike},
    {"Attack3", BodyPose::Strike}, {"Aim", BodyPose::Aim},        {"Talk", BodyPose::Talk},
};

// The first entry of the table that holds: in its state, or for swimming, the "Swim" flag.
// The state is read once (a crowd asks every frame).
BodyPose poseOf(const eng::Animator& a, float speed) {
  BodyPose gait = speed > 3.5f ? BodyPose::Sprint : BodyPose::Walk;
  std::string_view state = a.currentStateName();
  for (const StatePose& sp : kStatePoses) {
    bool in = state == sp.state || (sp.pose == BodyPose::Swim && a.getBool(kSwimId));
    // "Move" is the enemies' one moving state: its gait follows the speed.
    if (in) return sp.state == "Move" ? gait : sp.pose;
  }
  return state != "Idle" && speed > 0.1f ? gait : BodyPose::Idle;
}

// Each pose's shape, by BodyPose (walk and sprint are one gait at two speeds).
using PoseShape = void (*)(HumanoidPoseAngles&, const PoseClock&);
constexpr PoseShape kShapes[] = {poseIdle, poseWalk, poseWalk, poseJump, poseFreeFall, poseSwim, poseRide,
                                 poseHit,  poseDie,  poseAlert, poseStrike, poseAim, poseTalk};
static_assert(std::size(kShapes) == size_t(BodyPose::Count));

}  // namespace

const char* toString(BodyPose pose) {
  static constexpr const char* kNames[] = {"Idle", "Walk",  "Sprint", "Jump",   "FreeFall", "Swim", "Ride",
                                           "Hit",  "Die",   "Alert",  "Strike", "Aim",      "Talk"};
  static_assert(std::size(kNames) == size_t(BodyPose::Count));
  return pose < BodyPose::Count ? kNames[size_t(pose)] : "Idle";
}

HumanoidPoseAngles HumanoidPose::target(BodyPose pose, float speed, float cycle, float t, float clock) {
  HumanoidPoseAngles p;
  // Arms hang a little away from the body.
  p.upperArmL = {0, 0, -6};
  p.upperArmR = {0, 0, 6};
  p.lowerArmL = p.lowerArmR = {-8, 0, 0};
  if (pose >= BodyPose::Count) pose = BodyPose::Idle;
  kShapes[size_t(pose)](p, {speed, cycle * eng::kTwoPi, t, clock});
  return p;
}

// Overwrites the four arm joints and nothing else, so the legs and spine keep walking or breathing
// underneath.
void HumanoidPose::raiseArmsToAim(HumanoidPoseAngles& p) {
  p.upperArmR = {-88.0f, 0, 4.0f};
  p.lowerArmR = {-4.0f, 0, 0};
  p.upperArmL = {-80.0f, 0, 38.0f};
  p.lowerArmL = {-30.0f, 0, 0};
}

void HumanoidPose::Start() { bind(); }

void HumanoidPose::bind() {
  rig_ = object().find("Rig");
  hips_ = object().find("Rig/Hips");
  spine_ = object().find("Rig/Hips/Spine");
  head_ = object().find("Rig/Hips/Spine/Head");
  const char* side[2] = {"_L", "_R"};
  for (int s = 0; s < 2; ++s) {
    arm_[s][0] = spine_ ? spine_->find(std::string("UpperArm") + side[s]) : nullptr;
    arm_[s][1] = arm_[s][0] ? arm_[s][0]->find(std::string("LowerArm") + side[s]) : nullptr;
    leg_[s][0] = hips_ ? hips_->find(std::string("UpperLeg") + side[s]) : nullptr;
    leg_[s][1] = leg_[s][0] ? leg_[s][0]->find(std::string("LowerLeg") + side[s]) : nullptr;
  }
  weaponHolder_ = object().find("WeaponHolder");
  hipsRestY_ = hips_ ? hips_->transform().localPosition().y : kHipsY;
  animator_ = object().getComponentInParent<eng::Animator>();
  parts_ = rig_ ? rig_->getComponentsInChildren<eng::MeshRenderer>(true) : std::vector<eng::MeshRenderer*>{};
  bound_ = rig_ && hips_ && spine_;
}

bool HumanoidPose::seen() const {
  // The host renders after each frame: what the last render drew, it drew after the previous one.
  std::int64_t previous = eng::Time::frameCount() - 1;
  for (const eng::MeshRenderer* r : parts_)
    if (r->drawnIn(previous)) return true;
  // Without a render after every frame (tests stepping the game, tools) there is no telling.
  return eng::MeshRenderer::renderedGameFrame() < previous;
}

void HumanoidPose::LateUpdate() {
  if (!bound_ || (rig_ && rig_->isDestroying())) bind();
  if (!bound_) return;
  float dt = eng::Time::deltaTime();
  clock_ += dt;

  eng::Animator* a = animator_.get();
  // The hero and civilians write "Speed", enemies "locomotion".
  float speed = a ? std::max(a->getFloat(kSpeedId), a->getFloat(kLocomotionId)) : 0.0f;
  // Death is final: once seen it holds, even if a hit queued with it moves the graph on.
  if (a && (a->isInState("Die") || a->isTriggerSet("Die"))) dead_ = true;
  BodyPose next = dead_ ? BodyPose::Die : a ? poseOf(*a, speed) : BodyPose::Idle;

  if (next != pose) {
    // Gaits blend into each other through speed; everything else crossfades from where it was.
    if (!(isGait(pose) && isGait(next))) {
      fadeFrom_ = current;
      poseTime = 0.0f;
    }
    pose = next;
  } else {
    poseTime += dt;
  }

  if (isGait(pose)) cycle += dt * speed / (1.1f + 0.22f * speed) * (strideLength / 1.5f);
  else if (pose == BodyPose::Swim) cycle += dt * (0.35f + 0.3f * std::min(speed / 2.0f, 1.0f));

  bool aimNow = a && a->layerCount() > kGunLayer && a->getLayerWeight(kGunLayer) > 0.5f &&
                (pose == BodyPose::Idle || isGait(pose));
  if (aimNow != aiming) {
    // Raising and lowering the arms crossfades like a change of pose.
    fadeFrom_ = current;
    poseTime = 0.0f;
    aiming = aimNow;
  }
  // A body with a weapon holder (the hero's: the gun he fires follows the hand) is always posed.
  posed_ = weaponHolder_ || seen() || ++unseenFrames_ >= kUnseenPoseInterval;
  if (!posed_) return;
  unseenFrames_ = 0;
  HumanoidPoseAngles goal = target(pose, speed, cycle, poseTime, clock_);
  if (aiming) raiseArmsToAim(goal);
  float fadeTime = pose == BodyPose::Hit ? 0.06f : pose == BodyPose::Die ? 0.15f : 0.2f;
  float w = std::clamp(poseTime / fadeTime, 0.0f, 1.0f);
  w = w * w * (3.0f - 2.0f * w);
  current = mixPose(fadeFrom_, goal, w);
  if (w >= 1.0f) fadeFrom_ = current;
  apply();
}

void HumanoidPose::apply() {
  auto set = [](eng::Object* o, const glm::vec3& e) {
    if (o) o->transform().setLocalRotation(eng::quatFromEuler(e));
  };
  // rig_ and hips_ are used without a null test because LateUpdate returns before this unless
  // bound_ is true. The other joints go through set(), which skips missing ones.
  rig_->transform().setLocalPosition(current.rigOffset);
  set(rig_, current.rigRotation);
  // Added to the stored rest height, not to the current position, or the bob would pile up frame
  // after frame.
  hips_->transform().setLocalPosition({0, hipsRestY_ + current.hipsHeight, 0});
  set(hips_, current.hips);
  set(spine_, current.spine);
  set(head_, current.head);
  set(arm_[0][0], current.upperArmL);
  set(arm_[0][1], current.lowerArmL);
  set(arm_[1][0], current.upperArmR);
  set(arm_[1][1], current.lowerArmR);
  set(leg_[0][0], current.upperLegL);
  set(leg_[0][1], current.lowerLegL);
  set(leg_[1][0], current.upperLegR);
  set(leg_[1][1], current.lowerLegR);
  // Has to follow the arm rotations, or the weapon would trail the hand by a frame.
  holdInRightHand();
}

// Moves the holder but does not turn it, so the gun follows the hand while its facing stays with
// the body.
void HumanoidPose::holdInRightHand() {
  eng::Object* forearm = arm_[1][1];
  if (!weaponHolder_ || !forearm || weaponHolder_->isDestroying()) return;
  eng::Transform* parent = weaponHolder_->transform().parent();
  if (!parent) return;
  // The palm, a little below the middle of the hand (the forearm hangs along its -y).
  constexpr glm::vec3 kGrip{0.0f, -0.29f, 0.02f};
  glm::vec3 grip = forearm->transform().transformPoint(kGrip);
  // The grip is a world position, so it is converted to the space of the holder's own parent,
  // which need not be the forearm.
  weaponHolder_->transform().setLocalPosition(parent->inverseTransformPoint(grip));
}

}  // namespace VeltramSystem
