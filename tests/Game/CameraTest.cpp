// The third-person camera: it follows its target after all movement, pulls in before walls, zooms
// one metre per wheel notch, aims only when aiming can start, wraps a viewpoint index beyond a
// vehicle's viewpoints, and turns by a fixed angle per pixel of look input.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/VeltramSystem/Scripts/Foliage.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "HudFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using namespace gametest;
using namespace VeltramSystem;

namespace {

// Moves its object every frame in Update, as locomotion and vehicles do.
struct Mover : eng::Component {
  glm::vec3 step{0.5f, 0.0f, 0.0f};
  void Update() override { transform().setPosition(transform().position() + step); }
};

}  // namespace

struct CameraTest : HudFixture {
  eng::Object* target = nullptr;

  // A bare camera target (no hero), optionally with vehicle viewpoints.
  void buildTarget(std::function<void(eng::Scene&)> extra = {}) {
    load([=, this](eng::Scene& s) {
      addBox(s, "Ground", {0, -0.5f, 0}, {400, 1, 400}, Layers::Ground);
      Scenes::BuildGameManager(s, ControllerType::KeyboardMouse);
      Scenes::BuildMainCamera(s, {0, 2, -6}, 0.0f);
      target = s.createObject("Target");
      target->transform().setPosition({0, 1, 0});
      if (extra) extra(s);
    });
    camera = AdvancedTPSCamera::Instance;
    camera->viewTarget = target;
    step(5);  // past the frames that ignore the cursor's capture jump
  }
  glm::vec3 cameraPos() const { return camera->object().transform().position(); }
};

TEST_F(CameraTest, FollowsItsTargetAfterAllMovementOfTheFrame) {
  buildTarget();
  target->addComponent<Mover>();
  step(30);
  // The camera sits at the orbit point of where the target is now, not where it was last frame.
  glm::vec3 offset = camera->smoothRotation * glm::vec3(0, camera->height, -camera->smoothDistance);
  glm::vec3 expected = target->transform().position() + offset;
  EXPECT_NEAR(glm::distance(cameraPos(), expected), 0.0f, 1e-3f);
  EXPECT_GT(target->transform().position().x, 14.0f);

  // A shake displaces the camera from that point by at most a quarter of the impulse per axis and
  // dies out within a second.
  camera->fCamShakeImpulse = 0.25f;
  step();
  glm::vec3 shake = cameraPos() - camera->newPosition;
  EXPECT_NEAR(glm::distance(shake, camera->shakeOffset), 0.0f, 1e-5f);
  EXPECT_GT(glm::length(shake), 0.0f);
  EXPECT_LE(std::max({std::abs(shake.x), std::abs(shake.y), std::abs(shake.z)}), 0.0625f);
  stepSeconds(0.9f);
  EXPECT_EQ(camera->fCamShakeImpulse, 0.0f);
  EXPECT_EQ(camera->shakeOffset, glm::vec3(0.0f));
}

TEST_F(CameraTest, AWallBehindTheTargetBringsTheCameraToThreeTenthsInFrontOfIt) {
  // Wall face at z = -2.5, well inside the 6 m orbit.
  buildTarget([](eng::Scene& s) { addBox(s, "Wall", {0, 3, -3}, {20, 8, 1}, Layers::Default); });
  step(60);
  EXPECT_NEAR(cameraPos().z, -2.5f + 0.3f, 0.02f);
  EXPECT_NEAR(cameraPos().x, 0.0f, 0.02f);

  // Without the wall the camera goes back out to its distance.
  eng::World::current().find("Wall")->setActive(false);
  step(60);
  EXPECT_LT(cameraPos().z, -5.0f);
}

TEST_F(CameraTest, OneWheelNotchZoomsOneMetreWithinTheLimits) {
  buildTarget();
  step(120);  // settled on the on-foot distance of 6
  ASSERT_NEAR(camera->distance, 6.0f, 0.01f);
  eng::Input::mouse().addScroll({0, 1});
  step();
  EXPECT_NEAR(camera->distance, 5.0f, 0.01f);
  eng::Input::mouse().addScroll({0, 10});
  step();
  EXPECT_FLOAT_EQ(camera->distance, camera->minDistance);
  eng::Input::mouse().addScroll({0, -20});
  step();
  EXPECT_FLOAT_EQ(camera->distance, camera->maxDistance);
}

TEST_F(CameraTest, LookTurnsAFixedAnglePerPixelScaledBySensitivity) {
  buildTarget();
  float h0 = camera->h, v0 = camera->v;
  moveMouse({100, 0});
  step();
  EXPECT_NEAR(camera->h - h0, 12.5f, 0.01f);  // 0.125 degrees per pixel at sensitivity 1
  moveMouse({0, 100});
  step();
  EXPECT_NEAR(camera->v - v0, -7.5f, 0.01f);  // moving up looks up

  // "MouseSensivity" is read every frame: 2 doubles the turn at once.
  store().setFloat("MouseSensivity", 2.0f);
  float h1 = camera->h;
  moveMouse({100, 0});
  step();
  EXPECT_NEAR(camera->h - h1, 25.0f, 0.01f);
  store().setFloat("MouseSensivity", 1.0f);

  // Hand-edited sensitivities stay playable: none outside the slider's 0.1 to 5, a value that
  // is no number reads as the default.
  struct Sensitivity { float stored, turn; };
  for (Sensitivity c : {Sensitivity{-5.0f, 1.25f}, Sensitivity{1e30f, 62.5f}, Sensitivity{NAN, 12.5f}}) {
    store().setFloat("MouseSensivity", c.stored);
    float before = camera->h;
    moveMouse({100, 0});
    step();
    EXPECT_NEAR(camera->h - before, c.turn, 0.01f) << c.stored;
  }
  store().setFloat("MouseSensivity", 1.0f);
  camera->h = 0.0f;  // the yaw wraps at 360: start the next turns from zero

  // The gamepad's right stick, fully over for one second: 150 degrees.
  eng::Input::gamepad().setConnected(true);
  eng::Input::gamepad().setStick(eng::GamepadStick::Right, {1, 0});
  float h2 = camera->h;
  stepSeconds(1.0f);
  EXPECT_NEAR(camera->h - h2, 150.0f, 0.5f);
  eng::Input::gamepad().setStick(eng::GamepadStick::Right, {0, 0});

  // Capturing the cursor (play resumes) may be reported as a jump to the window centre: the
  // frames right after it do not turn the view.
  eng::Input::setCursorLocked(false);
  step();
  eng::Input::setCursorLocked(true);
  step();
  float hc = camera->h;
  moveMouse({960, 540});
  step();
  EXPECT_FLOAT_EQ(camera->h, hc);
  step(3);
  moveMouse({100, 0});
  step();
  EXPECT_NEAR(camera->h - hc, 12.5f, 0.01f);

  // A frozen game frees the pointer for the panels: no turning behind them.
  eng::Time::setTimeScale(0.0f);
  float h3 = camera->h;
  moveMouse({300, 0});
  step();
  EXPECT_FLOAT_EQ(camera->h, h3);
}

TEST_F(CameraTest, AViewpointIndexBeyondAVehicleWrapsAndSwitchingCycles) {
  buildTarget();
  auto* settings = target->addComponent<VehicleCameraSettings>();
  settings->distances = {7.0f, 10.0f};
  settings->heights = {2.0f, 3.0f};
  camera->currentAngleIndex = 2;  // chosen in a vehicle with three viewpoints
  stepSeconds(4.0f);
  EXPECT_NEAR(camera->distance, 7.0f, 0.05f);
  EXPECT_NEAR(camera->height, 2.0f, 0.05f);
  EXPECT_EQ(camera->currentAngleIndex, 2);  // kept for the next vehicle

  camera->SwitchCameraAngle();  // from the viewpoint in use, 0, to 1
  EXPECT_EQ(camera->currentAngleIndex, 1);
  stepSeconds(4.0f);
  EXPECT_NEAR(camera->distance, 10.0f, 0.05f);
  camera->SwitchCameraAngle();
  EXPECT_EQ(camera->currentAngleIndex, 0);

  // Uneven arrays use the pairs both have; empty ones are the on-foot view.
  settings->heights = {2.5f};
  camera->currentAngleIndex = 1;
  stepSeconds(4.0f);
  EXPECT_NEAR(camera->distance, 7.0f, 0.05f);
  settings->distances.clear();
  stepSeconds(4.0f);
  EXPECT_NEAR(camera->distance, AdvancedTPSCamera::kOnFootDistance, 0.05f);
}

TEST_F(CameraTest, AimingStartsOnlyWithAGunInHandOnTheGround) {
  buildWithHud();
  eng::Object* root = hero->playerCameraRoot.get();
  ASSERT_EQ(camera->viewTarget.get(), root);
  eng::Object* bat = scene().createObject("Bat", heroObject);
  hero->Weapon_BaseballBat = bat;
  bat->setActive(false);

  // The toggle leaves the flag alone when aiming cannot start.
  struct Case {
    const char* what;
    bool weaponInHand, batShown, grounded, aims;
  };
  for (Case c : {Case{"no weapon", false, false, true, false}, Case{"the bat", true, true, true, false},
                 Case{"airborne", true, false, false, false}, Case{"a gun on the ground", true, false, true, true}}) {
    SCOPED_TRACE(c.what);
    hero->WeaponsOnHands = c.weaponInHand;
    bat->setActive(c.batShown);
    loco->Grounded = c.grounded;
    camera->toggleAimMode();
    EXPECT_EQ(camera->aimingMode, c.aims);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, c.aims ? AdvancedTPSCamera::kAimShoulderOffset : 0.0f);
    EXPECT_FLOAT_EQ(hero->Animator->getLayerWeight(2), c.aims ? 1.0f : 0.0f);
  }
  step();
  EXPECT_FLOAT_EQ(camera->distance, AdvancedTPSCamera::kAimDistance);
  camera->toggleAimMode();
  EXPECT_FALSE(camera->aimingMode);
  EXPECT_FLOAT_EQ(root->transform().localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(hero->Animator->getLayerWeight(2), 0.0f);

  // The gamepad's left trigger aims like the right mouse button.
  eng::Input::gamepad().setConnected(true);
  eng::Input::gamepad().setTrigger(eng::GamepadTrigger::Left, 1.0f);
  step();
  EXPECT_TRUE(camera->aimingMode);
  EXPECT_FLOAT_EQ(camera->distance, AdvancedTPSCamera::kAimDistance);
  eng::Input::gamepad().setTrigger(eng::GamepadTrigger::Left, 0.0f);
  step();
  EXPECT_FALSE(camera->aimingMode);
  EXPECT_NEAR(camera->distance, 6.0f, 0.2f);  // back to the distance before aiming
}

TEST_F(CameraTest, TouchpadLookTurnsPerPixelOfFingerTravelAtAnyFrameRate) {
  for (double fps : {60.0, 30.0}) {
    SCOPED_TRACE(fps);
    frameTime = 1.0 / fps;
    buildWithHud(ControllerType::Mobile, [](eng::Scene& s) { s.createObject("Pad")->addComponent<Touchpad>(); });
    Touchpad* pad = Touchpad::Instance;
    ASSERT_NE(pad, nullptr);
    float h0 = camera->h, v0 = camera->v;
    // A finger on the pad that moved 100 px right and 40 px up in this frame.
    pad->_isCurrentlyTweaking = true;
    pad->_lastDragFrameNumber = eng::Time::frameCount() + 1;
    pad->HorizontalValue = 100.0f * float(frameTime);
    pad->VerticalValue = 40.0f * float(frameTime);
    step();
    EXPECT_NEAR(camera->h - h0, 25.0f, 0.01f);  // 0.25 degrees per pixel at sensitivity 1
    EXPECT_NEAR(camera->v - v0, -6.0f, 0.01f);
  }
}

TEST_F(CameraTest, TheWalkingHerosFeetStayClearOfTheBottomOfTheScreen) {
  buildWithHud();
  camera->v = 10.0f;  // the city's starting pitch
  keyDown("w");
  stepSeconds(1.5f);
  eng::Camera* view = camera->object().addComponent<eng::Camera>();  // the city's lens
  float feet = view->worldToViewportPoint(heroPos()).y;
  float head = view->worldToViewportPoint(heroPos() + glm::vec3(0, 1.8f, 0)).y;
  EXPECT_GT(feet, 0.06f);
  EXPECT_LT(head, 0.5f);  // still below the centre of the screen
  keyUp("w");
}

TEST_F(CameraTest, ALowWallBehindTheHeroNeverHidesHim) {
  // The test city's 3 m wall, its near face 3 m behind the hero: the line to the orbit centre
  // above his head passes over it.
  buildWithHud(ControllerType::KeyboardMouse,
               [](eng::Scene& s) { addBox(s, "Wall_Behind", {0, 1.5f, -3.25f}, {6, 3, 0.5f}, Layers::Default); });
  camera->v = 10.0f;
  step(90);
  glm::vec3 root = hero->playerCameraRoot->transform().position();
  for (glm::vec3 p : {root, root - glm::vec3(0, 0.5f, 0)}) {
    glm::vec3 d = cameraPos() - p;
    EXPECT_FALSE(eng::Physics::raycast(p, glm::normalize(d), glm::length(d), camera->collisionLayers))
        << "from " << p.y << " m the wall hides the hero";
  }
  // In the open the camera keeps its distance.
  eng::World::current().find("Wall_Behind")->setActive(false);
  step(90);
  EXPECT_LT(cameraPos().z, -5.0f);
}

TEST_F(CameraTest, ATreeCrownBehindTheTargetBringsTheCameraInFrontOfIt) {
  // Leaves have no collider; the crown is listed as a sphere 4 m behind the target.
  buildTarget([](eng::Scene& s) {
    s.createObject("Trees")->addComponent<Foliage>()->crowns = {{{0, 1.7f, -4.0f}, 1.5f}};
  });
  step(60);
  EXPECT_GT(glm::distance(cameraPos(), glm::vec3(0, 1.7f, -4.0f)), 1.5f);
  EXPECT_GT(cameraPos().z, -2.5f);
  // Under a tree (the crown holds the orbit centre) the camera stays within that crown: from
  // outside it would look back at the target through the leaves.
  glm::vec3 crown = target->transform().position();
  eng::World::current().find("Trees")->getComponent<Foliage>()->crowns = {{crown, 3.0f}};
  step(60);
  EXPECT_LT(glm::distance(cameraPos(), crown), 3.0f);
  EXPECT_LT(cameraPos().z, -1.5f);  // still behind the target
}
