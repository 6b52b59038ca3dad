#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/HumanoidPose.h"
#include "engine//anim/Animator.h"
#include "engine/audio/Audio.h"
#include "scenes/HeroRig.h"
#include "scenes/HumanoidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "scenes/StaticGeometry.h"
#include "tests/support/SceneFixture.h"

using namespace VeltramSystem;

// A floor with a shallow water volume 21 m ahead, and the hero wearing his body.
struct HumanoidBodyTest : eng::test::SceneFixture {
  eng::Object* heroObject = nullptr;
  HeroController* hero = nullptr;
  VeltramSystem::HumanoidPose* pose = nullptr;

  void SetUp() override {
    Clips::LoadGameClips();
    eng::Audio::reset();
    // load runs the builder before it returns, so heroObject is set by the time the lookups below
    // use it.
    load([this](eng::Scene& s) {
      auto& geo = Scenes::StaticGeometry::of(s);
      geo.box({.name = "Floor", .center = {0, -0.5f, 0}, .size = {200, 1, 200}, .visible = false});
      // The pond is 10 m long and centred at z = 26, so its near edge is at 26 - 5 = 21. Its
      // surface lies 0.6 m above the floor's top, which is at -0.5 + 0.5 = 0.
      geo.water({.name = "Pond", .surfaceCenter = {0, 0.6f, 26}, .size = {10, 10}, .depth = 1.2f});
      Scenes::BuildGameManager(s, ControllerType::KeyboardMouse);
      Scenes::BuildAudioManager(s);
      Scenes::BuildMainCamera(s, {0, 2, -4}, 0.0f);
      heroObject = Scenes::BuildHero(s, {{0, 0, 0}, 0.0f});
      Scenes::AttachHumanoidBody(*heroObject, glm::vec4(0.8f, 0.2f, 0.2f, 1));
    });
    hero = heroObject->getComponent<HeroController>();
    pose = heroObject->find("Body")->getComponent<VeltramSystem::HumanoidPose>();
    step(3);
  }

  // The largest thigh swing over `seconds` with `keys` held.
  float thighSwing(std::initializer_list<const char*> keys, float seconds) {
    for (const char* k : keys) keyDown(k);
    float peak = 0.0f;
    // Counts 60 frames to the second, which matches the fixture's default frameTime: 1.5 s is 90
    // frames. The absolute value lets forward and backward swings count alike.
    for (int i = 0; i < int(seconds * 60); ++i) {
      step();
      peak = std::max(peak, std::abs(pose->current.upperLegL.x));
    }
    // No frame runs after the release, so pose->pose still names the gait of the last held frame
    // when the caller reads it.
    for (const char* k : keys) keyUp(k);
    return peak;
  }
};

TEST_F(HumanoidBodyTest, BodyIsMadeOfPosableParts) {
  eng::Object* body = heroObject->find("Body");
  ASSERT_NE(body, nullptr);
  for (const char* path : {"Rig/Hips", "Rig/Hips/Spine", "Rig/Hips/Spine/Head", "Rig/Hips/Spine/UpperArm_L/LowerArm_L",
                           "Rig/Hips/Spine/UpperArm_R/LowerArm_R", "Rig/Hips/UpperLeg_L/LowerLeg_L", "Rig/Hips/UpperLeg_R/LowerLeg_R"})
    EXPECT_NE(body->find(path), nullptr) << path;
  ASSERT_NE(pose, nullptr);

  // A second call dresses him again instead of adding a second body.
  Scenes::AttachHumanoidBody(*heroObject, glm::vec4(0.1f, 0.6f, 0.2f, 1));
  step();
  size_t rigs = 0;
  for (size_t i = 0; i < body->childCount(); ++i) rigs += body->child(i)->name() == "Rig";
  EXPECT_EQ(rigs, 1u);
  EXPECT_EQ(body->getComponents<VeltramSystem::HumanoidPose>().size(), 1u);
  step(2);
  EXPECT_STREQ(pose->poseName(), "Idle");
}

TEST_F(HumanoidBodyTest, PeopleShareTheirPartMeshesAndWearTheirOwnColours) {
  // Two looks, one mesh per part for both (so a crowd draws instanced), each renderer with its
  // own palette, and a lighter version for far away.
  eng::Object* other = scene().createObject("Other");
  Scenes::HumanoidLook look;
  look.shirt = {0.9f, 0.8f, 0.1f, 1};
  look.skin = {0.4f, 0.3f, 0.2f, 1};
  Scenes::AttachHumanoidBody(*other, look);
  step();
  struct Row {
    const char* path;
    int slot;
    glm::vec4 hero, other;
  } rows[] = {
      {"Body/Rig/Hips/Spine", 0, {0.8f, 0.2f, 0.2f, 1}, look.shirt},
      {"Body/Rig/Hips/Spine/UpperArm_L/LowerArm_L", 1, Scenes::HumanoidLook{}.skin, look.skin},
      {"Body/Rig/Hips/Spine/Head", 0, Scenes::HumanoidLook{}.skin, look.skin},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    auto* a = heroObject->find(r.path)->getComponent<eng::MeshRenderer>();
    auto* b = other->find(r.path)->getComponent<eng::MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh, b->mesh);
    ASSERT_NE(a->mesh->lowDetail, nullptr);
    EXPECT_LT(a->mesh->lowDetail->triangleCount(), a->mesh->triangleCount());
    EXPECT_LT(glm::length(a->paletteColor(r.slot) - r.hero), 0.01f);
    EXPECT_LT(glm::length(b->paletteColor(r.slot) - r.other), 0.01f);
  }
}

TEST_F(HumanoidBodyTest, StridesGrowWithSpeed) {
  EXPECT_LT(thighSwing({}, 0.5f), 5.0f);
  float walk = thighSwing({"w"}, 1.5f);
  EXPECT_STREQ(pose->poseName(), "Walk");
  float sprint = thighSwing({"w", "leftShift"}, 1.5f);
  EXPECT_STREQ(pose->poseName(), "Sprint");
  EXPECT_GT(walk, 15.0f);
  EXPECT_GT(sprint, walk + 8.0f);
}

TEST_F(HumanoidBodyTest, JumpAndSwimPoses) {
  stepSeconds(0.6f);  // past the jump timeout of a fresh game
  tapKey("space");
  step(12);
  EXPECT_STREQ(pose->poseName(), "Jump");
  EXPECT_LT(pose->current.upperLegL.x, -20.0f);  // knees tucked up
  stepSeconds(1.5f);
  EXPECT_STREQ(pose->poseName(), "Idle");

  // Into the pond: level in the water while stroking, upright while treading.
  keyDown("w");
  keyDown("leftShift");
  ASSERT_TRUE(stepUntil([&] { return pose->pose == VeltramSystem::BodyPose::Swim; }, 8.0f));
  keyUp("leftShift");
  stepSeconds(0.5f);
  EXPECT_GT(pose->current.rigRotation.x, 60.0f);
  keyUp("w");
  stepSeconds(1.0f);
  EXPECT_LT(pose->current.rigRotation.x, 20.0f);
}

TEST_F(HumanoidBodyTest, HitFlinchesAndDeathLaysHimDown) {
  hero->GetDamagePlayer(10);
  step(4);
  EXPECT_STREQ(pose->poseName(), "Hit");
  EXPECT_LT(pose->current.spine.x, -8.0f);  // thrown back
  stepSeconds(0.5f);
  EXPECT_STREQ(pose->poseName(), "Idle");

  hero->GetDamagePlayer(1000);
  stepSeconds(1.5f);
  EXPECT_STREQ(pose->poseName(), "Die");
  EXPECT_LT(pose->current.rigRotation.x, -80.0f);
  // Lying down: the head is near the floor.
  glm::vec3 head = heroObject->find("Body/Rig/Hips/Spine/Head")->transform().position();
  EXPECT_LT(head.y, 0.5f);
}

TEST_F(HumanoidBodyTest, BodiesNobodySeesArePosedNowAndThen) {
  // Two people standing still (breathing moves their joints every frame): one in front of the
  // camera, one far behind it.
  eng::Object* ahead = scene().createObject("Ahead");
  eng::Object* behind = scene().createObject("Behind");
  ahead->transform().setPosition({1, 0, 6});
  behind->transform().setPosition({0, 0, -80});
  auto* seenPose = Scenes::AttachHumanoidBody(*ahead, glm::vec4(0.2f, 0.2f, 0.8f, 1))->getComponent<HumanoidPose>();
  auto* unseenPose = Scenes::AttachHumanoidBody(*behind, glm::vec4(0.2f, 0.8f, 0.2f, 1))->getComponent<HumanoidPose>();
  eng::Transform& unseenHead = behind->find("Body/Rig/Hips/Spine/Head")->transform();

  // Without rendering nothing tells who is seen: everyone is posed every frame.
  for (int i = 0; i < 6; ++i) {
    step();
    EXPECT_TRUE(seenPose->posedThisFrame() && unseenPose->posedThisFrame());
  }

  find("MainCamera")->addComponent<eng::Camera>();
  eng::Renderer renderer;
  auto frame = [&] {
    step();
    renderer.render(app, 320, 180);
  };
  frame();
  int seen = 0, unseen = 0;
  float unseenTime = unseenPose->poseTime;
  for (int i = 0; i < 4 * HumanoidPose::kUnseenPoseInterval; ++i) {
    std::uint64_t stamp = unseenHead.localStamp();
    frame();
    seen += seenPose->posedThisFrame();
    unseen += unseenPose->posedThisFrame();
    EXPECT_EQ(unseenPose->posedThisFrame(), unseenHead.localStamp() != stamp);  // the joints moved only when posed
  }
  EXPECT_EQ(seen, 4 * HumanoidPose::kUnseenPoseInterval);
  EXPECT_EQ(unseen, 4);
  // Its pose goes on all the same: what it does, and for how long.
  EXPECT_STREQ(unseenPose->poseName(), "Idle");
  EXPECT_NEAR(unseenPose->poseTime - unseenTime, 4 * HumanoidPose::kUnseenPoseInterval / 60.0f, 1e-3f);

  // Walking into the picture, it is posed from the frame after it is first drawn.
  behind->transform().setPosition({-1, 0, 6});
  frame();
  frame();
  EXPECT_TRUE(unseenPose->posedThisFrame());
  frame();
  EXPECT_TRUE(unseenPose->posedThisFrame());
}
