// A parked car is frozen in position: another car driving into it does not shift it, although
// its centre of mass sits half a metre below its origin and the blow may turn it.
#include <gtest/gtest.h>

#include "VehicleFixture.h"

namespace {

struct ParkedCarTest : gametest::VehicleFixture {};

TEST_F(ParkedCarTest, ADrivenCarDoesNotShiftAParkedOne) {
  struct Case {
    const char* name;
    glm::vec3 offset, velocity;
  } cases[] = {{"side", {-7, 0, 0}, {12, 0, 0}}, {"front", {0, 0, -9}, {0, 0, 12}}, {"corner", {-6, 0, -7}, {7, 0, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Object* rammer = nullptr;
    buildVehicles(VeltramSystem::ControllerType::KeyboardMouse, [&](eng::Scene& s) {
      rammer = Scenes::BuildCar(s, "Car_Rammer", kCarAt + c.offset, 0.0f, {});
    });
    stepSeconds(1.0f);
    eng::RigidBody* parked = body(*car);
    ASSERT_EQ(parked->constraints(), eng::RigidbodyConstraints::FreezePosition);
    glm::vec3 at = car->transform().position();
    eng::RigidBody* ram = rammer->getComponent<eng::RigidBody>();
    ram->setConstraints(eng::RigidbodyConstraints::None);
    step();
    ram->setVelocity(c.velocity);
    stepSeconds(2.0f);
    glm::vec3 moved = car->transform().position() - at;
    EXPECT_LT(glm::length(moved), 0.02f);
    EXPECT_GT(glm::length(ram->velocity() - c.velocity), 1.0f) << "the rammer struck";
  }
}

}  // namespace
