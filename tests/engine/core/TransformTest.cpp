/*
 * Pins down the conventions of object transforms: which way yaw and pitch turn, what range Euler
 * angles are read in, and how a child's world placement follows from its parent. Each test makes
 * its own objects in the fixture's scene, writes through one setter and reads the result back
 * through another view, such as a direction vector or the local position. Vectors are compared
 * within a tolerance, since rotations pass through quaternions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// A quaternion and its negation describe the same rotation, hence the absolute value of the dot
// product.
bool sameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 0.99999f; }

struct TransformTest : ::testing::Test {
  App app;
  Scene scene{"T", 0};
  Object* make(const char* n, Object* parent = nullptr) { return scene.createObject(n, parent); }
};
}  // namespace

TEST_F(TransformTest, YawTurnsForwardTowardPlusX) {
  Object* o = make("o");
  o->transform().setEulerAngles({0, 90, 0});
  expectNear(o->transform().forward(), {1, 0, 0});
  expectNear(o->transform().right(), {0, 0, -1});
  o->transform().setEulerAngles({0, 30, 0});
  expectNear(o->transform().forward(), {std::sin(glm::radians(30.f)), 0, std::cos(glm::radians(30.f))});
  // Positive pitch looks down.
  o->transform().setEulerAngles({45, 0, 0});
  EXPECT_LT(o->transform().forward().y, 0.0f);
}

TEST_F(TransformTest, EulerReadsInRangeAndWritesBackLosslessly) {
  Object* o = make("o");
  struct Case { glm::vec3 in, out; };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 370, -5}, {10, 10, 355}}, {{-30, -90, 0}, {330, 270, 0}},
      {{80, 45, 20}, {80, 45, 20}}, {{0, 720.5f, 0}, {0, 0.5f, 0}}, {{359.9f, 0, 0}, {359.9f, 0, 0}},
  };
  // Angles come back wrapped into 0 to 360, so {10, 370, -5} reads as {10, 10, 355}. Writing the
  // reading back must leave the rotation as it was.
  for (const auto& c : cases) {
    o->transform().setEulerAngles(c.in);
    glm::vec3 e = o->transform().eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    expectNear(e, c.out, 2e-3f);
    glm::quat before = o->transform().rotation();
    o->transform().setEulerAngles(e);
    EXPECT_TRUE(sameRotation(before, o->transform().rotation()));
  }
  // Gimbal: straight down still round-trips the rotation.
  o->transform().setEulerAngles({90, 30, 10});
  // At a pitch of 90 yaw and roll turn about the same axis, so the angles may read differently;
  // only the rotation is compared.
  glm::quat q = o->transform().rotation();
  o->transform().setEulerAngles(o->transform().eulerAngles());
  EXPECT_TRUE(sameRotation(q, o->transform().rotation()));
}

TEST_F(TransformTest, ParentChildWorldAndLocal) {
  Object* p = make("p");
  Object* c = make("c", p);
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  c->transform().setLocalPosition({0, 0, 2});
  // The parent's yaw turns the local offset (0, 0, 2) into (2, 0, 0), and its position adds 10 on
  // x.
  expectNear(c->transform().position(), {12, 0, 0});
  expectNear(p->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 2});
  expectNear(p->transform().transformDirection({0, 0, 1}), {1, 0, 0});
  expectNear(p->transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
  c->transform().setPosition({10, 5, 0});
  expectNear(c->transform().localPosition(), {0, 5, 0});
  // Re-parenting keeps the world placement by default.
  c->transform().setParent(nullptr);
  expectNear(c->transform().position(), {10, 5, 0});
  // No cycles.
  c->transform().setParent(&p->transform());
  p->transform().setParent(&c->transform());
  // Making the parent a child of its own child is refused, and the earlier link stays.
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(p->find("c"), c);
}

TEST_F(TransformTest, RotateLookAtAndSlerp) {
  Object* o = make("o");
  o->transform().rotate({0, 90, 0});
  expectNear(o->transform().forward(), {1, 0, 0});
  // A further quarter turn about world Y makes 180 degrees in all, so forward ends on -Z.
  o->transform().rotate(glm::vec3(0, 1, 0), 90.0f, Space::World);
  expectNear(o->transform().forward(), {0, 0, -1});
  o->transform().setPosition({1, 2, 3});
  // The argument is a point, not a direction: from (1, 2, 3) it lies straight along +Z.
  o->transform().lookAt({1, 2, 10});
  expectNear(o->transform().forward(), {0, 0, 1});
  glm::quat a = quatFromEuler({0, 0, 0}), b = quatFromEuler({0, 90, 0});
  expectNear(eulerFromQuat(glm::slerp(a, b, 0.5f)), {0, 45, 0}, 1e-3f);
  expectNear(lookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  expectNear(lookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});  // degenerate up
}

TEST_F(TransformTest, WorldStampChangesWithParentWrites) {
  Object* p = make("p");
  Object* c = make("c", p);
  auto s = c->transform().worldStamp();
  p->transform().setPosition({1, 0, 0});
  // The child itself was not written to, yet its stamp must rise, because its world placement
  // moved with the parent.
  EXPECT_GT(c->transform().worldStamp(), s);
}
