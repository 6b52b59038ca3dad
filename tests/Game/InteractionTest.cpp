// The hero's interaction: prompts per volume, leaving volumes, keys, door timing and sounds,
// pick-ups on contact, sleeping (a dead sleeper stays down, a rider keeps his seat), a keyless
// "Item", and boarding and leaving a vehicle, where one interact release makes exactly one exit.
#include <string>

#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "Game/VeltramSystem/Scripts/KeyScript.h"
#include "ItemsFixture.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "scenes/VehicleFixtures.h"

using namespace VeltramSystem;
using gametest::addBox;

namespace {

// A real car or motorbike from the city's builders: the vehicle, whether the hero rides it, its
// in-use flag and exit point.
struct Ride {
  eng::Component* vehicle = nullptr;
  eng::Object& object() const { return vehicle->object(); }
  bool inUse() const {
    if (auto* c = dynamic_cast<CarController*>(vehicle)) return c->isPlayerDriving;
    return static_cast<BikeController*>(vehicle)->isPlayerDriving;
  }
  eng::Object* exitPoint() const {
    if (auto* c = dynamic_cast<CarController*>(vehicle)) return c->playerGetOutPoint.get();
    return static_cast<BikeController*>(vehicle)->playerGetOutPoint.get();
  }
  bool ridden() const { return HeroController::instance && HeroController::instance->object().parent() && inUse(); }
};

Ride ride(eng::Scene& s, const char* name, glm::vec3 at, float yaw, bool isMotor) {
  if (isMotor) return {Scenes::BuildBike(s, name, at, yaw, {0.1f, 0.1f, 0.1f, 1})->getComponent<BikeController>()};
  return {Scenes::BuildCar(s, name, at, yaw, {})->getComponent<CarController>()};
}

// A volume of `size` centred `at` (1 m up) tagged `tag`.
eng::Object* volume(eng::Scene& s, const char* name, const char* tag, glm::vec3 at, glm::vec3 size = {3, 2, 3}) {
  return addBox(s, name, at + glm::vec3(0, 1, 0), size, Layers::IgnoreRaycast, true, tag);
}

struct ClockOwner : eng::Component {
  float time = 0.0f;
  int sleeps = 0;
};

struct InteractionTest : gametest::ItemsFixture {
  std::string prompt() const { return shown("InteractionText") ? text("InteractionText") : ""; }
  void interact() { tapKey("e"); }
};

}  // namespace

TEST_F(InteractionTest, EachVolumeGivesItsTypeAndPrompt) {
  struct Case {
    const char* tag;
    bool key;
    ItemType type;
    const char* prompt;  // "" = none
  };
  const Case cases[] = {
      {"Character", false, ItemType::Character, "PRESS E TO TALK"},
      {"Enemy", false, ItemType::Character, ""},
      {"Door", false, ItemType::Door, "PRESS E TO OPEN"},
      {"Bed", false, ItemType::Bed, "PRESS E TO SLEEP"},
      {"Boat", false, ItemType::Boat, "PRESS E TO GET ON"},
      {"Helicopter", false, ItemType::Helicopter, "PRESS E TO GET ON"},
      {"Airplane", false, ItemType::Airplane, "PRESS E TO GET ON"},
      {"Car", false, ItemType::Car, "PRESS E TO GET ON"},
      {"Bike", false, ItemType::Bike, "PRESS E TO GET ON"},
      {"Item", true, ItemType::Key, "PRESS E TO INTERACT"},
  };
  buildItems([&](eng::Scene& s) {
    float x = 10;
    for (const Case& c : cases) {
      eng::Object* v = volume(s, c.tag, c.tag, {x, 0, 10});
      if (c.key) v->addComponent<KeyScript>()->Key_ID = 3;
      x += 10;
    }
  });
  float x = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    place({x, 0, 10});
    EXPECT_EQ(hero->InteractedItemType, c.type);
    ASSERT_TRUE(hero->InteractedItem);
    EXPECT_EQ(hero->InteractedItem->name(), c.tag);
    EXPECT_EQ(prompt(), c.prompt);
    place({x, 0, 0});  // out again
    if (std::string(c.tag) != "Enemy") {
      EXPECT_FALSE(hero->InteractedItem);
      EXPECT_EQ(prompt(), "");
    }
    EXPECT_EQ(hero->InteractedItemType, ItemType::None);
    x += 10;
  }
  // The prompt names the key the interaction is bound to.
  GameManager::Instance->Keycode_Interact = eng::Key::F;
  place({80, 0, 10});
  EXPECT_EQ(prompt(), "PRESS F TO GET ON");
}

TEST_F(InteractionTest, LeavingOneOfTwoOverlappingVolumesDropsTheOthersType) {
  Ride car;
  buildItems([&](eng::Scene& s) {
    volume(s, "Door_Overlap", "Door", {10, 0, 10}, {4, 2, 4});  // x 8..12
    car = ride(s, "Car_Test", {13, 0, 10}, 90.0f, false);       // volume x 10.3..15.7, z 8.4..11.6
  });
  // Along the car's flank, clear of its body.
  place({9, 0, 11.3f});
  EXPECT_EQ(hero->InteractedItemType, ItemType::Door);
  walkTo({11.0f, 0, 11.3f});  // in both: the car came last
  EXPECT_EQ(hero->InteractedItemType, ItemType::Car);
  walkTo({12.6f, 0, 11.3f});  // out of the door's volume only
  EXPECT_EQ(hero->InteractedItem.get(), &car.object());
  EXPECT_EQ(hero->InteractedItemType, ItemType::None);
  interact();
  stepSeconds(0.2f);
  EXPECT_FALSE(car.ridden());
  walkTo({20, 0, 11.3f});
  walkTo({12.6f, 0, 11.3f});  // entered again: usable
  interact();
  stepSeconds(0.2f);
  EXPECT_TRUE(car.ridden());
}

TEST_F(InteractionTest, AnItemWithoutAKeyIsNothingInReach) {
  Ride car;
  buildItems([&](eng::Scene& s) {
    car = ride(s, "Car_Test", {10, 0, 10}, 0.0f, false);  // volume x 8.4..11.6, z 7.3..12.7
    volume(s, "Item_NoKey", "Item", {9, 0, 11.5f});       // overlaps the car's volume
    volume(s, "Item_Alone", "Item", {30, 0, 10});
  });
  // Alone: no prompt, nothing in reach, interacting does nothing.
  place({30, 0, 10});
  EXPECT_FALSE(hero->InteractedItem);
  EXPECT_EQ(hero->InteractedItemType, ItemType::None);
  EXPECT_EQ(prompt(), "");
  interact();
  // Beside a car: the car stays in reach with its own type, entering and leaving the item alike.
  place({8.2f, 0, 8.5f});
  ASSERT_EQ(hero->InteractedItemType, ItemType::Car);
  walkTo({8.2f, 0, 11});
  EXPECT_EQ(hero->InteractedItemType, ItemType::Car);
  EXPECT_EQ(hero->InteractedItem.get(), &car.object());
  walkTo({8.2f, 0, 8.5f});
  EXPECT_EQ(hero->InteractedItemType, ItemType::Car);
  interact();
  stepSeconds(0.2f);
  EXPECT_TRUE(car.ridden());
}

TEST_F(InteractionTest, KeysAreTakenOnceEachAndRecordedInOrder) {
  buildItems([](eng::Scene& s) {
    Scenes::BuildKey(s, "Key_7", {10, 0.5f, 10}, 7);
    Scenes::BuildKey(s, "Key_9", {20, 0.5f, 10}, 9);
    Scenes::BuildKey(s, "Key_7b", {30, 0.5f, 10}, 7);
  });
  for (float x : {10.0f, 20.0f, 30.0f}) {
    place({x, 0, 10});
    EXPECT_EQ(hero->InteractedItemType, ItemType::Key);
    interact();
    step();
    EXPECT_FALSE(hero->InteractedItem);  // the key is gone, so nothing is in reach
  }
  EXPECT_EQ(object("Key_7"), nullptr);
  EXPECT_EQ(object("Key_7b"), nullptr);
  EXPECT_EQ(hero->Keys_Grabbed, (std::vector<int>{7, 9}));
  EXPECT_EQ(soundCount("pickup"), 3);
  reopenStore();
  EXPECT_EQ(store().getString(SaveKeys::Keys, ""), "7_9");
}

TEST_F(InteractionTest, LockedDoorUnlocksAtOnceAndOpensHalfASecondLater) {
  buildItems([](eng::Scene& s) {
    Scenes::BuildDoor(s, "Door_Locked", {10, 0, 10}, 0.0f,
                      {.locked = true, .keyId = 5, .type = "A", .material = "Wooden"});
    Scenes::BuildDoor(s, "Door_LockedNoKey", {30, 0, 10}, 0.0f,
                      {.locked = true, .keyId = 99, .type = "A", .material = "Wooden"});
  });
  hero->Grab_Key(5);
  stepSeconds(1.1f);
  auto* door = object("Door_Locked")->getComponent<DoorScript>();
  place({10, 0, 8.5f});
  ASSERT_EQ(hero->InteractedItemType, ItemType::Door);
  EXPECT_EQ(prompt(), "PRESS E TO OPEN");
  interact();
  EXPECT_FALSE(door->isLocked);
  EXPECT_FALSE(door->isOpened);
  EXPECT_EQ(soundCount("door_unlock"), 1);
  EXPECT_EQ(prompt(), "");
  stepSeconds(0.4f);
  EXPECT_FALSE(door->isOpened);
  stepSeconds(0.2f);  // 0.5 s after the unlock, with no second press
  EXPECT_TRUE(door->isOpened);
  EXPECT_EQ(soundCount("door_open_wood"), 1);
  EXPECT_EQ(door->anim->lastPlayed(), "Open_Door_A");
  // A try within a second of the last is ignored; after it, the door closes.
  interact();
  EXPECT_TRUE(door->isOpened);
  stepSeconds(1.0f);
  interact();
  EXPECT_FALSE(door->isOpened);
  EXPECT_EQ(soundCount("door_close"), 1);
  EXPECT_EQ(door->anim->lastPlayed(), "Close_Door_A");

  // Without the key: rattle, warning and the try clip; it stays locked.
  place({30, 0, 8.5f});
  interact();
  auto* other = object("Door_LockedNoKey")->getComponent<DoorScript>();
  EXPECT_TRUE(other->isLocked);
  EXPECT_EQ(soundCount("door_rattle"), 1);
  EXPECT_TRUE(shown("Panel_Objective_Warning"));
  EXPECT_EQ(text("Text_Warning"), "LOCKED!");
  EXPECT_EQ(other->anim->lastPlayed(), "TryToOpen_A");
}

TEST_F(InteractionTest, DoorOpenSoundFollowsTheExactMaterialName) {
  struct Case {
    const char* material;
    int wood, metal;
  };
  const Case cases[] = {{"Wooden", 1, 0}, {"Metal", 0, 1}, {"metal", 0, 0}, {"", 0, 0}};
  buildItems([&](eng::Scene& s) {
    float x = 10;
    for (const Case& c : cases) {
      Scenes::BuildDoor(s, std::string("Door_") + c.material, {x, 0, 10}, 0.0f, {.material = c.material});
      x += 10;
    }
  });
  stepSeconds(1.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    eng::Audio::clearEvents();
    object(std::string("Door_") + c.material)->getComponent<DoorScript>()->TryToOpen();
    EXPECT_EQ(soundCount("door_open_wood"), c.wood);
    EXPECT_EQ(soundCount("door_open_metal"), c.metal);
  }
}

TEST_F(InteractionTest, PickupsAreTakenOnContact) {
  buildItems([](eng::Scene& s) {
    Scenes::BuildCash(s, "Cash_100", {10, 0.5f, 10}, 100);
    Scenes::BuildMedkit(s, "Medkit_Test", {20, 0.5f, 10});
    Scenes::BuildAmmo(s, "Ammo_Pistol20", {30, 0.5f, 10}, WeaponType::Pistol, 20);
    Scenes::BuildWeaponPickup(s, "WeaponPickup_Uzi", {40, 0.5f, 10}, WeaponType::Uzi);
  });
  int coins = hero->Coin;
  place({10, 0, 10});
  step();
  EXPECT_EQ(hero->Coin, coins + 100);
  EXPECT_EQ(soundCount("coin"), 2);  // the coin update's and the pick-up's own
  EXPECT_EQ(object("Cash_100"), nullptr);

  place({20, 0, 10});
  place({30, 0, 10});
  EXPECT_EQ(soundCount("pickup"), 2);
  EXPECT_EQ(object("Medkit_Test"), nullptr);
  EXPECT_EQ(object("Ammo_Pistol20"), nullptr);

  // A weapon found goes straight into the hand, replacing the one held.
  hero->GrabWeapon(WeaponType::BaseballBat);
  place({40, 0, 10});
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Uzi);
  EXPECT_TRUE(hero->WeaponsOnHands);
  EXPECT_TRUE(hero->Weapon_Uzi->activeSelf());
  EXPECT_FALSE(hero->Weapon_BaseballBat->activeSelf());
  EXPECT_TRUE(hero->Weapon_Uzi_Grabbed);
  EXPECT_TRUE(shown("Button_Uzi"));

  // Every count was flushed at once.
  reopenStore();
  EXPECT_EQ(store().getInt(SaveKeys::MedkitAmount, 0), 1);
  EXPECT_EQ(store().getInt(SaveKeys::PistolAmmoAmount, 0), 20);
  EXPECT_EQ(store().getInt(SaveKeys::Uzi, 0), 1);
  EXPECT_EQ(store().getInt(SaveKeys::BaseballBat, 0), 1);
}

TEST_F(InteractionTest, BedSleepsOnlyAtNightAndOneSleepAtATime) {
  ClockOwner* clock = nullptr;
  buildItems([&](eng::Scene& s) {
    clock = s.createObject("Clock")->addComponent<ClockOwner>();
    Scenes::BuildBed(s, "Bed_Test", {10, 0, 10}, 0.0f);
  });
  HeroController::sleepClock = {clock, [clock] { return clock->time; }, [] { return 6.0f; }, [] { return 18.0f; },
                                [clock] { ++clock->sleeps; }};
  place({10, 0, 10});
  ASSERT_EQ(hero->InteractedItemType, ItemType::Bed);
  EXPECT_EQ(prompt(), "PRESS E TO SLEEP");

  clock->time = 12 * 3600.0f;
  interact();
  EXPECT_EQ(clock->sleeps, 0);
  EXPECT_EQ(text("Text_Warning"), "You can't sleep before Sun Set!");
  EXPECT_TRUE(loco->enabled());

  for (float hour : {23.0f, 3.0f}) {
    SCOPED_TRACE(hour);
    clock->time = hour * 3600.0f;
    int before = clock->sleeps;
    interact();
    EXPECT_EQ(clock->sleeps, before + 1);
    EXPECT_FALSE(loco->enabled());
    EXPECT_FALSE(hero->characterController->enabled());
    EXPECT_FALSE(camera->enabled());
    // Asking again while asleep starts nothing: the first sleep still ends on time.
    stepSeconds(4.0f);
    interact();
    EXPECT_EQ(clock->sleeps, before + 1);
    stepSeconds(6.1f);
    EXPECT_TRUE(loco->enabled());
    EXPECT_TRUE(hero->characterController->enabled());
    EXPECT_TRUE(camera->enabled());
  }

  // Dying asleep: the sleep's end does not stand the hero up again (killed late in the sleep,
  // so it ends before the game-over screen freezes the game).
  interact();
  ASSERT_FALSE(loco->enabled());
  stepSeconds(9.0f);
  hero->GetDamagePlayer(1000);
  stepSeconds(1.3f);
  EXPECT_EQ(hero->Health, 0);
  EXPECT_FALSE(loco->enabled());
  EXPECT_FALSE(hero->characterController->enabled());
  EXPECT_TRUE(camera->enabled());

  // Without a clock there is no night.
  EXPECT_FALSE(HeroController::IsDaytime(6 * 3600.0f, 6, 18));  // sunrise itself is still night
  EXPECT_TRUE(HeroController::IsDaytime(6 * 3600.0f + 1, 6, 18));
  EXPECT_FALSE(HeroController::IsDaytime(18 * 3600.0f, 6, 18));
}

// One interact release reaches a ridden vehicle twice (the hero's interaction and the vehicle's
// own key check, in either order within the frame). It must make exactly one exit.
TEST_F(InteractionTest, OneReleaseMakesOneExitWhicheverPathRunsFirst) {
  for (bool vehicleFirst : {false, true})
    for (bool motor : {false, true}) {
      SCOPED_TRACE(std::string(vehicleFirst ? "vehicle first" : "hero first") + (motor ? ", motorbike" : ", car"));
      Ride car;
      auto make = [&](eng::Scene& s) { car = ride(s, "Car_Test", {10, 0, 10}, 90.0f, motor); };
      if (vehicleFirst)
        buildItems({}, ControllerType::KeyboardMouse, {0, 0, 0}, make);
      else
        buildItems(make);
      place(car.object().transform().position() - car.object().transform().right() * (motor ? 1.1f : 1.7f) -
            glm::vec3(0, 0.3f, 0));
      ASSERT_EQ(hero->InteractedItemType, motor ? ItemType::Bike : ItemType::Car);
      hero->EquipWeapon(WeaponType::Pistol);
      hero->HoldTheWeapon(WeaponType::Pistol);
      hero->Animator->setLayerWeight(HeroController::kGunLayer, 1.0f);

      interact();
      EXPECT_EQ(heroObject->parent(), &car.object());
      EXPECT_EQ(hero->Weapon_Pistol->activeInHierarchy(), motor);  // hidden with the body in a car
      EXPECT_EQ(hero->Animator->getLayerWeight(HeroController::kGunLayer), 0.0f);
      EXPECT_FALSE(loco->enabled());
      EXPECT_FALSE(hero->characterController->enabled());
      EXPECT_EQ(hero->bodyVisual->activeSelf(), motor);
      EXPECT_EQ(camera->viewTarget.get(), &car.object());
      EXPECT_FALSE(hud->VehiclePanel->activeSelf());  // the pedals are for touch only
      stepSeconds(0.3f);
      ASSERT_TRUE(car.inUse());
      EXPECT_EQ(hero->InteractedItem.get(), &car.object());  // riding keeps it in reach

      interact();
      glm::vec3 exitPoint = car.exitPoint()->transform().position();
      EXPECT_EQ(heroObject->parent(), nullptr);
      EXPECT_LT(glm::distance(heroPos(), exitPoint), 0.05f);
      EXPECT_LT(glm::distance(glm::vec3(heroObject->transform().eulerAngles()), glm::vec3(0.0f)), 0.01f);
      EXPECT_TRUE(loco->enabled());
      EXPECT_TRUE(hero->characterController->enabled());
      EXPECT_TRUE(hero->bodyVisual->activeSelf());
      EXPECT_TRUE(hero->Weapon_Pistol->activeInHierarchy());
      EXPECT_FALSE(hud->CharacterPanel->activeSelf());  // so is the on-foot panel
      EXPECT_FALSE(hud->VehiclePanel->activeSelf());
      EXPECT_NEAR(camera->distance, 4.0f, 0.2f);  // set to 4, the camera then eases it out
      EXPECT_NEAR(camera->height, 0.65f, 0.1f);
      EXPECT_EQ(camera->viewTarget.get(), hero->playerCameraRoot.get());
      if (motor) {
        EXPECT_EQ(triggerCount("GoOut"), 1);
      }
      stepSeconds(0.3f);
      EXPECT_FALSE(car.inUse());
      EXPECT_LT(glm::distance(heroPos() * glm::vec3(1, 0, 1), exitPoint * glm::vec3(1, 0, 1)), 0.05f);
    }
}

namespace {

TEST_F(InteractionTest, TheFirstPressAfterBeingPutBesideADoorOpensIt) {
  buildItems([](eng::Scene& s) { Scenes::BuildDoor(s, "Door_Plain", {10, 0, 10}, 0.0f, {.type = "A"}); });
  auto* door = object("Door_Plain")->getComponent<DoorScript>();
  // Put there as a loaded game or a script puts him (a transform write), then one press, at
  // every phase of the frames against the physics steps; the first right after the scene starts.
  for (int phase = 0; phase < 6; ++phase) {
    SCOPED_TRACE(testing::Message() << "phase " << phase);
    heroObject->transform().setPosition({10, 0, 8.5f});
    step();
    bool was = door->isOpened;
    interact();
    EXPECT_NE(door->isOpened, was);
    heroObject->transform().setPosition({40, 0, 0});
    stepSeconds(1.1f);
    step(phase);
  }
}

}  // namespace
