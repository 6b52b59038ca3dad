// Boarding and leaving the real car, motorbike and boat: the hero attached and hidden (or seated),
// the panels, the camera target, distance and height, the in-use flag 0.1 s late, exactly one
// exit per release (whichever path runs first, and a second release within the lag), the dead
// rider who stays dead, the parked car that is frozen only once at rest, and vehicles missing
// their sounds or parts.
#include <string>

#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace VeltramSystem;

namespace {

struct VehicleBoardingTest : gametest::VehicleFixture {
  struct Ride {
    const char* name;
    eng::Component* vehicle;
    bool isMotor;
    std::function<bool()> inUse;
  };
  std::vector<Ride> rides() {
    return {{"car", car, false, [this] { return car->isPlayerDriving; }},
            {"bike", bike, true, [this] { return bike->isPlayerDriving; }},
            {"boat", boat, false, [this] { return boat->isInUse; }}};
  }
  eng::Object* exitPoint(const Ride& r) {
    if (r.vehicle == car) return car->playerGetOutPoint.get();
    if (r.vehicle == bike) return bike->playerGetOutPoint.get();
    return boat->playerGetOutPoint.get();
  }
};

}  // namespace

TEST_F(VehicleBoardingTest, BoardingAttachesTheHeroSwapsPanelsAndLagsTheFlag) {
  buildVehicles(ControllerType::Mobile);
  for (const Ride& r : rides()) {
    SCOPED_TRACE(r.name);
    standBeside(*r.vehicle);
    ASSERT_EQ(hero->InteractedItem.get(), &r.vehicle->object());
    hero->CheckInteractionInputs();  // the touch interaction button
    EXPECT_TRUE(heroOn(*r.vehicle));
    EXPECT_FALSE(r.inUse());  // 0.1 s late
    EXPECT_FALSE(loco->enabled());
    EXPECT_FALSE(hero->characterController->enabled());
    // The rider shows on the motorbike and at the boat's helm, not inside the car.
    EXPECT_EQ(hero->bodyVisual->activeSelf(), r.vehicle != car);
    EXPECT_EQ(camera->viewTarget.get(), &r.vehicle->object());
    EXPECT_FLOAT_EQ(camera->height, 1.75f);
    EXPECT_FLOAT_EQ(camera->distance, r.isMotor ? 8.0f : 18.0f);
    EXPECT_TRUE(hud->VehiclePanel->activeSelf());
    EXPECT_FALSE(hud->CharacterPanel->activeSelf());
    EXPECT_TRUE(shown("Button_Interact"));  // the same button gets him off again
    step(3);
    EXPECT_FALSE(r.inUse());
    stepSeconds(0.1f);
    EXPECT_TRUE(r.inUse());

    hero->CheckInteractionInputs();
    EXPECT_FALSE(heroOn(*r.vehicle));
    EXPECT_LT(glm::distance(heroPos(), exitPoint(r)->transform().position()), 0.05f);
    EXPECT_TRUE(loco->enabled());
    EXPECT_TRUE(hero->characterController->enabled());
    EXPECT_TRUE(hero->bodyVisual->activeSelf());
    EXPECT_EQ(camera->viewTarget.get(), hero->playerCameraRoot.get());
    EXPECT_FLOAT_EQ(camera->height, 0.65f);
    EXPECT_FLOAT_EQ(camera->distance, 4.0f);
    EXPECT_FALSE(hud->VehiclePanel->activeSelf());
    EXPECT_TRUE(hud->CharacterPanel->activeSelf());
    EXPECT_TRUE(r.inUse());  // still, for 0.1 s
    stepSeconds(0.15f);
    EXPECT_FALSE(r.inUse());
    if (r.isMotor) {
      EXPECT_EQ(triggerCount("Ride"), 1);
      EXPECT_EQ(triggerCount("GoOut"), 1);
    }
    place({0, 0, -20});  // away, out of every volume
  }
}

// The touch panels follow the control scheme, not the boarding: pedals and steering while riding
// and the on-foot panel after, on touch only; no touch button lies over a weapon tile.
TEST_F(VehicleBoardingTest, TouchPanelsFollowTheSchemeOnEveryRide) {
  auto overlapsAWeaponTile = [this](eng::Object& panel) -> std::string {
    for (const char* tile : {"Button_BaseballBat", "Button_Pistol", "Button_Uzi"}) {
      eng::Object* t = object(tile);
      if (!t || !t->activeInHierarchy()) continue;
      eng::Rect a = t->getComponent<eng::RectTransform>()->screenRect();
      for (const auto& o : eng::World::current().objects()) {
        auto* g = o->getComponent<eng::Graphic>();
        if (!g || !g->raycastTarget || !o->activeInHierarchy() || !o->transform().isChildOf(&panel.transform())) continue;
        if (eng::overlaps(a, o->getComponent<eng::RectTransform>()->screenRect())) return o->name() + " over " + tile;
      }
    }
    return "";
  };
  for (ControllerType scheme : {ControllerType::KeyboardMouse, ControllerType::Mobile}) {
    const bool touch = scheme == ControllerType::Mobile;
    buildVehicles(scheme);
    hero->EquipWeapon(WeaponType::Pistol);
    hero->EquipWeapon(WeaponType::Uzi);
    for (const Ride& r : rides()) {
      SCOPED_TRACE(std::string(r.name) + (touch ? ", touch" : ", keyboard"));
      standBeside(*r.vehicle);
      if (touch) hero->CheckInteractionInputs();
      else interact();
      step();
      ASSERT_TRUE(heroOn(*r.vehicle));
      EXPECT_EQ(hud->VehiclePanel->activeInHierarchy(), touch);
      EXPECT_FALSE(hud->CharacterPanel->activeInHierarchy());
      EXPECT_EQ(overlapsAWeaponTile(*hud->VehiclePanel), "");
      stepSeconds(0.2f);
      if (touch) hero->CheckInteractionInputs();
      else interact();
      step();
      ASSERT_FALSE(heroOn(*r.vehicle));
      EXPECT_FALSE(hud->VehiclePanel->activeInHierarchy());
      EXPECT_EQ(hud->CharacterPanel->activeInHierarchy(), touch);
      EXPECT_EQ(hud->Joystick->activeInHierarchy(), touch);
      stepSeconds(0.3f);
      place({0, 0, -20});
    }
  }
}

// One keyboard release reaches the ridden vehicle twice in a frame (the hero's interaction and
// the vehicle's own key check), and a second release may follow within the lag: one exit only,
// at the exit point; no touch panel shows on the keyboard.
TEST_F(VehicleBoardingTest, OneExitPerRideOnTheKeyboard) {
  for (bool vehiclesFirst : {false, true}) {
    buildVehicles(ControllerType::KeyboardMouse, {}, vehiclesFirst);
    for (const Ride& r : rides()) {
      SCOPED_TRACE(std::string(r.name) + (vehiclesFirst ? ", vehicle's check first" : ", hero's interaction first"));
      standBeside(*r.vehicle);
      interact();
      stepSeconds(0.2f);
      ASSERT_TRUE(r.inUse());
      glm::vec3 out = exitPoint(r)->transform().position();
      interact();
      EXPECT_FALSE(heroOn(*r.vehicle));
      EXPECT_LT(glm::distance(heroPos(), out), 0.1f);
      glm::vec3 putDown = heroPos();
      interact();  // a second release inside the lag: no new exit, no new ride
      EXPECT_FALSE(heroOn(*r.vehicle));
      EXPECT_LT(glm::distance(heroPos(), putDown), 0.1f);
      EXPECT_GT(glm::length(heroPos()), 5.0f);  // never put down near the world's origin
      EXPECT_FALSE(hud->VehiclePanel->activeSelf());
      EXPECT_FALSE(hud->CharacterPanel->activeSelf());
      stepSeconds(0.3f);
      EXPECT_FALSE(r.inUse());
      place({0, 0, -20});
    }
  }
}

TEST_F(VehicleBoardingTest, LeaveOnAVehicleNotInUseOrNotRiddenDoesNothing) {
  buildVehicles();
  glm::vec3 at = heroPos();
  car->Leave();
  boat->Leave();
  EXPECT_LT(glm::distance(heroPos(), at), 0.01f);
  // Riding the car, the boat's Leave cannot take the hero out of the car.
  standBeside(*car);
  interact();
  stepSeconds(0.2f);
  boat->isInUse = true;
  boat->Leave();
  EXPECT_TRUE(heroOn(*car));
}

TEST_F(VehicleBoardingTest, TheRiderSitsOnTheSaddleAfterTheLag) {
  buildVehicles();
  standBeside(*bike);
  interact();
  EXPECT_EQ(heroObject->parent(), &bike->object());
  EXPECT_LT(glm::length(heroObject->transform().localPosition()), 1e-4f);  // at the bike's origin first
  stepSeconds(0.15f);
  eng::Object* seat = bike->playerGetInPoint.get();
  EXPECT_EQ(heroObject->parent(), seat->parent());
  EXPECT_LT(glm::distance(heroObject->transform().localPosition(), seat->transform().localPosition()), 1e-4f);
  EXPECT_LT(glm::distance(heroPos(), seat->transform().position()), 0.01f);
  EXPECT_TRUE(hero->bodyVisual->activeSelf());
}

TEST_F(VehicleBoardingTest, ADeadRiderStaysDownWhenLeaving) {
  buildVehicles();
  for (const Ride& r : rides()) {
    SCOPED_TRACE(r.name);
    standBeside(*r.vehicle);
    interact();
    stepSeconds(0.2f);
    hero->Health = 0;
    interact();
    EXPECT_FALSE(heroOn(*r.vehicle));
    EXPECT_FALSE(loco->enabled());
    EXPECT_FALSE(hero->characterController->enabled());
    hero->Health = 100;
    hero->characterController->setEnabled(true);
    loco->setEnabled(true);
    stepSeconds(0.2f);
    place({0, 0, -20});
  }
}

TEST_F(VehicleBoardingTest, AParkedCarIsFrozenYetCanBeTurnedOver) {
  buildVehicles();
  eng::RigidBody* rb = body(*car);
  EXPECT_TRUE(car->isParked());
  EXPECT_EQ(rb->constraints(), eng::RigidbodyConstraints::FreezePosition);
  EXPECT_FALSE(car->frontLeftWheelCollider->enabled());
  stepSeconds(3.0f);
  EXPECT_TRUE(rb->isSleeping());  // a parked car costs the physics step nothing

  // Ride and leave: frozen again once it has stopped.
  standBeside(*car);
  interact();
  stepSeconds(0.2f);
  EXPECT_EQ(rb->constraints(), eng::RigidbodyConstraints::None);
  EXPECT_TRUE(car->frontLeftWheelCollider->enabled());
  interact();
  stepSeconds(1.0f);
  ASSERT_TRUE(car->isParked());
  glm::vec3 at = rb->position();
  glm::quat turned = car->transform().rotation();
  rb->wakeUp();
  rb->addForce({0, 0, 3e5f}, eng::ForceMode::Impulse);
  rb->addTorque({0, 0, 2.5e4f}, eng::ForceMode::Impulse);
  stepSeconds(0.5f);
  EXPECT_LT(glm::distance(rb->position(), at), 0.01f);                                             // not moved
  EXPECT_GT(glm::degrees(glm::angle(glm::inverse(turned) * car->transform().rotation())), 20.0f);  // but rolled
}

TEST_F(VehicleBoardingTest, ACarLeftInTheAirFallsAndIsFrozenOnlyOnceAtRest) {
  buildVehicles();
  standBeside(*car);
  interact();
  stepSeconds(0.2f);
  // Lifted 3 m up and left there: it must come down before it is parked.
  body(*car)->setVelocity({0, 0, 0});
  car->transform().setPosition(car->transform().position() + glm::vec3(0, 3, 0));
  interact();
  stepSeconds(0.15f);
  EXPECT_FALSE(car->isParked());
  ASSERT_TRUE(stepUntil([&] { return car->isParked(); }, 5.0f));
  EXPECT_NEAR(car->transform().position().y, Scenes::kCarRideHeight, 0.08f);
  // Boarded again before it settled: the pending park is dropped.
  standBeside(*car);
  interact();
  stepSeconds(0.2f);
  car->transform().setPosition(car->transform().position() + glm::vec3(0, 2, 0));
  interact();
  stepSeconds(0.15f);
  standBeside(*car);
  interact();
  stepSeconds(3.0f);
  EXPECT_FALSE(car->isParked());
  EXPECT_TRUE(car->isPlayerDriving);
}

namespace {
struct MissionProbe : eng::Component {
  int collected = 0;
  void Collected() { ++collected; }
};
const eng::OperationRegistrar<MissionProbe> kMissionProbeOps{{"Collected", &MissionProbe::Collected}};
}  // namespace

// A mission step asking to get into a car or onto the motorbike is told on boarding (the boat
// has no such step).
TEST_F(VehicleBoardingTest, BoardingACarOrBikeTellsItsMissionStep) {
  buildVehicles();
  MissionProbe* probes[] = {car->object().addComponent<MissionProbe>(), bike->object().addComponent<MissionProbe>(),
                            boat->object().addComponent<MissionProbe>()};
  for (const Ride& r : rides()) {
    standBeside(*r.vehicle);
    interact();
    stepSeconds(0.2f);
    interact();
    stepSeconds(0.2f);
    place({0, 0, -20});
  }
  EXPECT_EQ(probes[0]->collected, 1);
  EXPECT_EQ(probes[1]->collected, 1);
  EXPECT_EQ(probes[2]->collected, 0);
}

// Without their sounds (and the bike without its body, wheels and seat) the vehicles board, run
// and leave all the same; nothing plays.
TEST_F(VehicleBoardingTest, MissingSoundsAndPartsAreSkipped) {
  buildVehicles();
  car->engineSound.reset();
  car->audioSourceHorn.reset();
  bike->engineSound.reset();
  bike->audioSource_Horn.reset();
  bike->bodyVisual.reset();
  bike->frontWheelCollider.reset();
  bike->rearWheelCollider.reset();
  bike->frontWheelTransform.reset();
  bike->playerGetInPoint.reset();
  boat->engineSound.reset();
  eng::Audio::clearEvents();
  for (const Ride& r : rides()) {
    SCOPED_TRACE(r.name);
    standBeside(*r.vehicle);
    interact();
    keyDown("w");
    keyDown("h");
    stepSeconds(0.5f);
    EXPECT_TRUE(r.inUse());
    EXPECT_TRUE(heroOn(*r.vehicle));
    keyUp("h");
    keyUp("w");
    interact();
    stepSeconds(0.2f);
    EXPECT_FALSE(r.inUse());
    EXPECT_FALSE(heroOn(*r.vehicle));
    place({0, 0, -20});
  }
  EXPECT_EQ(heroObject->parent(), nullptr);
  EXPECT_FALSE(soundStarted("engine_car"));
  EXPECT_FALSE(soundStarted("horn"));
  EXPECT_FALSE(soundStarted("engine_bike"));
  EXPECT_FALSE(soundStarted("engine_boat"));
}
