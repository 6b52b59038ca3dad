// Projection between world, viewport and screen for perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace {

// Checks the camera's projections against points whose place on screen can be worked out by hand.
// The fixture sets a 1920x1080 screen, which puts the centre at (960, 540), and loads an empty
// scene to which each test adds cameras. World points go to viewport fractions or to pixels, and
// back again as points or rays. In both directions z carries the depth along the camera's forward
// axis. Later tests cover pixel sizes, the choice of main camera and degenerate settings.
struct CameraTest : ::testing::Test {
  CameraTest() {
    eng::Log::setEcho(false);
    eng::Screen::setSize(1920, 1080);
    app.scenes().add("S", [](eng::Scene&) {});
    app.scenes().loadNow("S");
  }
  ~CameraTest() override { eng::Screen::reset(); }
  // Each call adds another camera object to the same scene, and earlier ones stay enabled. The
  // size of 5 is half the visible height, and matters only when ortho is true.
  eng::Camera* makeCamera(bool ortho, glm::vec3 pos = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
    eng::Object* o = app.scenes().active()->createObject("Cam");
    o->transform().setPosition(pos);
    o->transform().setEulerAngles(euler);
    auto* c = o->addComponent<eng::Camera>();
    c->orthographic = ortho;
    c->orthographicSize = 5;
    return c;
  }
  eng::App app;
};

struct Case {
  const char* name;
  bool ortho;
  glm::vec3 pos, euler;
};

// The turned cases combine pitch with yaw, so a swapped rotation order or a wrong sign that stays
// hidden at the origin shows up here.
const Case kCases[] = {
    {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}},
    {"perspective turned and raised", false, {10, 5, -3}, {20, 75, 0}},
    {"orthographic at origin", true, {0, 0, 0}, {0, 0, 0}},
    {"orthographic looking down", true, {0, 100, 0}, {90, 30, 0}},
};

TEST_F(CameraTest, ScreenAxesFollowTheCameraAxes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    eng::Camera* cam = makeCamera(c.ortho, c.pos, c.euler);
    const eng::Transform& t = cam->transform();
    glm::vec3 ahead = t.position() + t.forward() * 20.0f;
    glm::vec3 centre = cam->worldToViewportPoint(ahead);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 20.0f, 1e-3f);  // a point in front has positive depth
    // The camera's right is on the right of the screen, its up at the top.
    glm::vec3 right = cam->worldToScreenPoint(ahead + t.right() * 2.0f);
    glm::vec3 up = cam->worldToScreenPoint(ahead + t.up() * 2.0f);
    // The margin of one pixel rules out rounding noise. In the orthographic cases, 2 units of a
    // half height of 5 give 2 / 5 * 540 = 216 pixels, so right.x is about 1176.
    EXPECT_GT(right.x, 960.0f + 1.0f);
    EXPECT_NEAR(right.y, 540.0f, 1e-2f);
    EXPECT_GT(up.y, 540.0f + 1.0f);
    EXPECT_NEAR(up.x, 960.0f, 1e-2f);
    // Behind the camera reads as negative depth.
    EXPECT_LT(cam->worldToViewportPoint(t.position() - t.forward() * 5.0f).z, 0.0f);
  }
}

TEST_F(CameraTest, ScreenToWorldAndRaysRoundTrip) {
  // x and y are pixels, z is the depth at which to place the world point. Two of the points sit at
  // opposite corners, where errors in aspect or field of view are largest.
  const glm::vec3 screens[] = {{0, 0, 7}, {1919, 1079, 40}, {300, 800, 3}, {960, 540, 100}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    eng::Camera* cam = makeCamera(c.ortho, c.pos, c.euler);
    for (glm::vec3 s : screens) {
      glm::vec3 w = cam->screenToWorldPoint(s);
      glm::vec3 back = cam->worldToScreenPoint(w);
      EXPECT_NEAR(back.x, s.x, 1e-2f);
      EXPECT_NEAR(back.y, s.y, 1e-2f);
      EXPECT_NEAR(back.z, s.z, 1e-3f);
      // The ray through the screen point passes through the world point, forwards.
      eng::Ray r = cam->screenPointToRay(s);
      EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
      glm::vec3 toPoint = w - r.origin;
      float along = glm::dot(toPoint, r.direction);
      EXPECT_GT(along, 0.0f);
      // Measures how far the point lies off the ray. The tolerance grows with the distance because
      // float error does too.
      EXPECT_LT(glm::length(toPoint - r.direction * along), 1e-3f * std::max(1.0f, along));
      EXPECT_GT(glm::dot(r.direction, cam->transform().forward()), 0.0f);
    }
  }
}

TEST_F(CameraTest, PerspectiveFieldOfViewAndOrthographicSizeSpanTheScreen) {
  eng::Camera* p = makeCamera(false);
  p->fieldOfView = 90;  // top edge at 45°: y = z at the top of the screen
  EXPECT_NEAR(p->worldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
  // The half width is the half height times the aspect: 10 * 1920 / 1080 is about 17.78 at depth
  // 10, which is the right edge.
  EXPECT_NEAR(p->worldToViewportPoint({10 * 1920.0f / 1080.0f, 0, 10}).x, 1.0f, 1e-4f);
  eng::Camera* o = makeCamera(true);
  EXPECT_NEAR(o->worldToViewportPoint({0, 5, 30}).y, 1.0f, 1e-4f);
  EXPECT_NEAR(o->worldToViewportPoint({-5 * 1920.0f / 1080.0f, 0, 30}).x, 0.0f, 1e-4f);
  // Orthographic size does not shrink with distance.
  EXPECT_NEAR(o->worldToViewportPoint({0, 2.5f, 1}).y, o->worldToViewportPoint({0, 2.5f, 90}).y, 1e-5f);
}

TEST_F(CameraTest, PointStraightBehindMirrorsToTheCentreWithNegativeDepth) {
  // The target pointer relies on the projective divide: straight behind lands mid-screen.
  eng::Camera* cam = makeCamera(false);
  // The divisor is the depth, -30. Zero divided by it stays in the centre, while a positive x
  // changes sign, so (5, 0, -30) lands left of the middle.
  glm::vec3 v = cam->worldToViewportPoint({0, 0, -30});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, -30.0f, 1e-3f);
  // Behind and to the right mirrors to the left half.
  EXPECT_LT(cam->worldToViewportPoint({5, 0, -30}).x, 0.5f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixels) {
  eng::Camera* cam = makeCamera(false);
  cam->rect = {0, 0, 200.0f / 1920.0f, 200.0f / 1080.0f};  // a radar square in the corner
  EXPECT_EQ(cam->pixelWidth(), 200);
  EXPECT_EQ(cam->pixelHeight(), 200);
  glm::vec3 c = cam->worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(c.x, 100.0f, 1e-2f);
  EXPECT_NEAR(c.y, 100.0f, 1e-2f);
  // The aspect follows the camera's own pixels, 200 / 200, not the 16:9 screen.
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);

  cam->rect = {0, 0, 1, 1};
  // A target texture replaces the screen as the base for pixel sizes, so the centre moves to 256 /
  // 2 = 128.
  cam->targetTexture = eng::Texture::renderTarget(256, 128);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  EXPECT_NEAR(cam->worldToScreenPoint({0, 0, 10}).x, 128.0f, 1e-2f);

  // Out-of-range rectangles are clamped to the screen.
  cam->targetTexture = nullptr;
  // x runs from -1 to 4 and is cut to 0..1, the full 1920. y runs from 0.5 to 1 and keeps its
  // half, 540.
  cam->rect = {-1, 0.5f, 5, 0.5f};
  EXPECT_EQ(cam->pixelWidth(), 1920);
  EXPECT_EQ(cam->pixelHeight(), 540);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  eng::Camera* other = makeCamera(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
  eng::Camera* a = makeCamera(false);
  a->object().setTag("MainCamera");
  eng::Camera* b = makeCamera(false);
  b->object().setTag("MainCamera");
  // With two candidates, the one created first wins. Disabling it hands the role to the next.
  EXPECT_EQ(eng::Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(eng::Camera::main(), b);
  b->object().setActive(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
  // The list leaves out both the disabled camera and the one on an inactive object, so the
  // untagged camera remains.
  EXPECT_EQ(eng::Camera::allCameras().size(), 1u);
  EXPECT_EQ(eng::Camera::allCameras()[0], other);
}

TEST_F(CameraTest, AbsurdSettingsStayFinite) {
  eng::Camera* cam = makeCamera(false);
  // An angle of 0 has a tangent of 0, and the size of 0 below makes the view flat. Either would
  // divide by zero if used as it stands, and the result would spread as infinity or NaN.
  cam->fieldOfView = 0;
  cam->nearClipPlane = -5;
  cam->farClipPlane = -10;
  glm::vec3 v = cam->worldToViewportPoint({1, 1, 10});
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  cam->orthographic = true;
  cam->orthographicSize = 0;
  eng::Ray r = cam->screenPointToRay({5, 5, 0});
  EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.direction.z));
}

}  // namespace
