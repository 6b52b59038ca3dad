// The camera coming round behind a moving vehicle: which way counts as the travel direction,
// when it starts (speed, a second without look input, the setting), that look input takes over
// at once, and that after a sharp turn on the real motorbike it settles behind within a second.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Scripts/ExtraSettings.h"
#include "HudFixture.h"
#include "VehicleFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/RigidBody.h"

using namespace gametest;
using namespace VeltramSystem;

namespace {

// Keeps its body sliding at `velocity`, clear of the ground (no gravity).
struct Glide : eng::Component {
  glm::vec3 velocity{8, 0, 0};
  void FixedUpdate() override { getComponent<eng::RigidBody>()->setVelocity(velocity); }
};

float yawGap(float a, float b) { return std::abs(eng::deltaAngle(b, a)); }

struct CameraFollowTest : HudFixture {
  eng::Object* target = nullptr;
  Glide* glide = nullptr;

  // A body gliding east at 8 m/s, nose north-east, seen by a camera looking north.
  void buildGlider(bool withBody = true) {
    load([=, this](eng::Scene& s) {
      addBox(s, "Ground", {0, -0.5f, 0}, {2000, 1, 2000}, Layers::Ground);
      Scenes::BuildGameManager(s, ControllerType::KeyboardMouse);
      Scenes::BuildMainCamera(s, {0, 5, -6}, 0.0f);
      target = s.createObject("Vehicle");
      target->transform().setPosition({0, 3, 0});
      target->transform().setEulerAngles({0, 45, 0});
      if (withBody) {
        target->addComponent<eng::RigidBody>()->setUseGravity(false);
        glide = target->addComponent<Glide>();
      }
    });
    camera = AdvancedTPSCamera::Instance;
    camera->viewTarget = target;
    step(5);
  }
};

}  // namespace

TEST(CameraFollowLaws, TheTravelDirectionOfGroundVehiclesAndAircraft) {
  const glm::vec3 north{0, 0, 1};
  struct Case {
    const char* what;
    glm::vec3 velocity, forward;
    bool aircraft;
    float yaw;  // NAN: no direction to follow
  };
  const Case cases[] = {
      {"driving east", {10, 0, 0}, {1, 0, 0}, false, 90.0f},
      {"drifting: the velocity, not the nose", {6, 0, 6}, north, false, 45.0f},
      {"backing up: stays behind the nose", {0, 0, -5}, north, false, 0.0f},
      {"aircraft slipping: the nose", {6, 0, 6}, north, true, 0.0f},
      {"aircraft climbing west", {-3, 20, 0}, {-0.3f, 0.95f, 0}, true, -90.0f},
      {"below the follow speed", {1.9f, 0, 0}, {1, 0, 0}, false, NAN},
      {"falling straight down", {0, -9, 0}, {0, -1, 0}, false, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto yaw = AdvancedTPSCamera::TravelYaw(c.velocity, c.forward, c.aircraft);
    if (std::isnan(c.yaw)) {
      EXPECT_FALSE(yaw.has_value());
    } else {
      ASSERT_TRUE(yaw.has_value());
      EXPECT_NEAR(yawGap(*yaw, c.yaw), 0.0f, 0.01f);
    }
  }
}

TEST_F(CameraFollowTest, ComesRoundBehindAfterASecondAndLookInputTakesOverAtOnce) {
  buildGlider();
  camera->h = 0.0f;
  stepSeconds(0.8f);  // within a second of the start nothing moves the yaw
  EXPECT_NEAR(camera->h, 0.0f, 0.01f);
  stepSeconds(1.5f);
  EXPECT_LT(yawGap(camera->h, 90.0f), 2.0f);
  EXPECT_TRUE(camera->following);

  // The mouse turns the view and the follow lets it be for a second.
  moveMouse({-400, 0});  // 50 degrees to the left
  step();
  EXPECT_NEAR(yawGap(camera->h, 40.0f), 0.0f, 2.0f);
  EXPECT_FALSE(camera->following);
  stepSeconds(0.8f);
  EXPECT_NEAR(yawGap(camera->h, 40.0f), 0.0f, 2.0f);
  stepSeconds(1.5f);
  EXPECT_LT(yawGap(camera->h, 90.0f), 2.0f);

  // Slow, it stays where it was put.
  glide->velocity = {0, 0, 1.5f};
  step(2);  // the body takes it at the next physics step
  camera->h = 200.0f;
  stepSeconds(2.0f);
  EXPECT_NEAR(camera->h, 200.0f, 0.01f);
}

TEST_F(CameraFollowTest, TheSettingOffOrATargetWithoutABodyLeavesTheYawAlone) {
  buildGlider();
  ExtraSettings::SetCameraFollowsVehicles(false);
  EXPECT_EQ(store().getInt("CameraFollowsVehicles", -1), 0);
  camera->h = 0.0f;
  stepSeconds(2.5f);
  EXPECT_NEAR(camera->h, 0.0f, 0.01f);
  ExtraSettings::SetCameraFollowsVehicles(true);
  stepSeconds(2.5f);
  EXPECT_LT(yawGap(camera->h, 90.0f), 2.0f);

  buildGlider(false);  // a target that is no vehicle
  camera->h = 0.0f;
  stepSeconds(2.5f);
  EXPECT_NEAR(camera->h, 0.0f, 0.01f);
}

namespace {

struct BikeCameraTest : gametest::VehicleFixture {};

}  // namespace

TEST_F(BikeCameraTest, AfterASharpTurnOnTheBikeTheCameraIsBehindWithinASecond) {
  buildVehicles();
  standBeside(*bike);
  interact();
  stepSeconds(0.2f);
  ASSERT_TRUE(bike->isPlayerDriving);
  keyDown("w");
  stepSeconds(3.0f);
  // Full lock for a second and a half, then straight on.
  keyDown("d");
  stepSeconds(1.5f);
  keyUp("d");
  auto travel = [&] {
    return AdvancedTPSCamera::TravelYaw(body(*bike)->velocity(), bike->transform().forward(), false);
  };
  ASSERT_TRUE(travel().has_value());
  stepSeconds(1.0f);
  ASSERT_TRUE(travel().has_value());
  float gap = yawGap(camera->h, *travel());
  EXPECT_LT(gap, 10.0f) << "camera yaw " << camera->h << ", travel " << *travel();
  // On foot again the yaw stays where it is.
  keyUp("w");
  stepSeconds(3.0f);
  interact();
  stepSeconds(0.5f);
  ASSERT_FALSE(heroOn(*bike));
  float h = camera->h;
  stepSeconds(2.0f);
  EXPECT_NEAR(camera->h, h, 0.01f);
}
