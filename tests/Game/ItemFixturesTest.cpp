// The test city's item fixtures carry the names, tags and settings scripts rely on; the test
// hooks reach what no input does; the state report's item sections carry their names.
#include <string>

#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/HeroSections.h"
#include "Game/Scripts/ScriptedPlay/ItemSections.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/AmmoScript.h"
#include "Game/VeltramSystem/Scripts/CashScript.h"
#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "Game/VeltramSystem/Scripts/KeyScript.h"
#include "Game/VeltramSystem/Scripts/WeaponScript.h"
#include "scenes/TestHooks.h"
#include "ItemsFixture.h"
#include "engine/core/Template.h"
#include "engine/ui/Ui.h"

using namespace VeltramSystem;
using ScriptedPlay::Json;

namespace {
// These tests share the items fixture unchanged; each test passes buildItems only the extra scene
// parts it needs, and those are added after the hero, the HUD and his guns.
struct ItemFixturesTest : gametest::ItemsFixture {};
}  // namespace

TEST_F(ItemFixturesTest, FixturesCarryTheirNamesTagsAndSettings) {
  buildItems([](eng::Scene& s) { Scenes::AddItemFixtures(s); });
  struct Key {
    const char* name;
    int id;
  };
  // Ids are not unique: 4 and 7 each belong to two keys. Only the object name tells such a pair
  // apart, so every lookup goes by name.
  for (Key k : {Key{"Key_4a", 4}, Key{"Key_4b", 4}, Key{"Key_9", 9}, Key{"Key_7", 7}, Key{"Key_7b", 7}, Key{"Key_5", 5},
                Key{"Key_Count", 11}}) {
    // The lookup returns null for a missing object or one being destroyed. The ASSERT ends the
    // test there, before the pointer is used.
    eng::Object* o = object(k.name);
    ASSERT_NE(o, nullptr) << k.name;
    EXPECT_EQ(o->tag(), "Item");
    EXPECT_EQ(o->getComponent<KeyScript>()->Key_ID, k.id);
  }
  // The two keys with id 4 lie three units apart in full 3D distance, height included.
  EXPECT_NEAR(glm::distance(object("Key_4a")->transform().position(), object("Key_4b")->transform().position()), 3.0f, 1e-4f);
  // Multiplying by (1, 0, 1) drops the height from both positions, so the ten units are measured
  // along the ground however high the key or the door's origin sits.
  EXPECT_NEAR(glm::distance(object("Key_5")->transform().position() * glm::vec3(1, 0, 1),
                            object("Door_Locked")->transform().position() * glm::vec3(1, 0, 1)),
              10.0f, 1e-4f);

  struct Door {
    const char* name;
    bool locked;
    int key;
    const char* material;
  };
  // Door_LockedNoKey asks for id 99, which none of the keys checked above has. "Metal" and "metal"
  // are separate cases because the material is compared with its exact spelling, and Door_Empty
  // carries no material at all.
  for (Door d : {Door{"Door_Locked", true, 5, "Wooden"}, Door{"Door_LockedNoKey", true, 99, "Wooden"},
                 Door{"Door_Metal", false, 0, "Metal"}, Door{"Door_metal", false, 0, "metal"}, Door{"Door_Empty", false, 0, ""},
                 Door{"Door_Overlap", false, 0, "Wooden"}}) {
    eng::Object* o = object(d.name);
    ASSERT_NE(o, nullptr) << d.name;
    auto* door = o->getComponent<DoorScript>();
    EXPECT_EQ(o->tag(), "Door");
    EXPECT_EQ(door->isLocked, d.locked) << d.name;
    EXPECT_FALSE(door->isOpened);
    EXPECT_EQ(door->KeyID_ToOpen, d.key);
    EXPECT_EQ(door->doorMaterial, d.material);
    EXPECT_EQ(door->doorType, "A");
  }
  EXPECT_EQ(object("Cash_100")->getComponent<CashScript>()->CashAmount, 100);
  for (const char* c : {"Cash_R1", "Cash_R2", "Cash_R3"}) EXPECT_EQ(object(c)->getComponent<CashScript>()->CashAmount, 10);
  auto* ammo = object("Ammo_Pistol20")->getComponent<AmmoScript>();
  EXPECT_EQ(object("Ammo_Pistol20")->tag(), "Ammo");
  EXPECT_EQ(ammo->AmmoAmont, 20);
  EXPECT_EQ(ammo->AmmoWeaponType, WeaponType::Pistol);
  EXPECT_EQ(object("WeaponPickup_Uzi")->getComponent<WeaponScript>()->weaponType, WeaponType::Uzi);
  EXPECT_EQ(object("Bed_Test")->tag(), "Bed");
  for (const char* d : {"Dummy_1", "Dummy_2", "Dummy_3"}) EXPECT_EQ(object(d)->tag(), "Enemy");

  // The loot template enemies drop.
  const eng::Template* loot = eng::Templates::find("Loot_Cash");
  // The template is found by name and comes back as a pointer, so a missing one must stop the test
  // before it is dereferenced below.
  ASSERT_NE(loot, nullptr);
  // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
  eng::Object* drop = scene().instantiate(*loot, {50, 0.5f, 50}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(drop->tag(), "Cash");
  EXPECT_EQ(drop->getComponent<CashScript>()->CashAmount, 50);

  // The hero's guns as the test city sets them.
  EXPECT_EQ(gun(WeaponType::Pistol)->Capacity, 12);
  EXPECT_FLOAT_EQ(gun(WeaponType::Pistol)->FiringRate, 0.2f);
  EXPECT_EQ(gun(WeaponType::Uzi)->Capacity, 30);
  EXPECT_EQ(gun(WeaponType::Uzi)->damagePower, 8);
}

TEST_F(ItemFixturesTest, TestHooksReachHealthTheMedkitAndTheHeroTag) {
  buildItems([](eng::Scene& s) { Scenes::AddTestHooks(s); });
  // One medkit is stored up front for Test_UseMedkit to spend; the count is read back as 0 further
  // down.
  store().setInt("MedkitAmount", 1);
  EXPECT_TRUE(eng::Ui::click("Test_Damage10"));
  EXPECT_EQ(hero->Health, 90);
  stepSeconds(0.3f);
  EXPECT_TRUE(eng::Ui::click("Test_AddHealth30"));
  // 90 plus 30 would be 120; health stops at the full 100.
  EXPECT_EQ(hero->Health, 100);
  EXPECT_TRUE(eng::Ui::click("Test_Damage90"));
  stepSeconds(0.3f);
  EXPECT_TRUE(eng::Ui::click("Test_UseMedkit"));
  // The 90 damage had left 10 of 100, so the medkit restores everything rather than a fixed step.
  EXPECT_EQ(hero->Health, 100);
  // The default of -1 tells a stored zero from a key that is absent.
  EXPECT_EQ(store().getInt("MedkitAmount", -1), 0);
  EXPECT_TRUE(eng::Ui::click("Test_UntagHero"));
  // The hero is checked through the fixture's pointer, which still reaches him when his tag has
  // changed.
  EXPECT_EQ(heroObject->tag(), "Untagged");
  EXPECT_TRUE(eng::Ui::click("Test_RetagHero"));
  EXPECT_EQ(heroObject->tag(), "Player");
  EXPECT_TRUE(eng::Ui::click("Test_EnemyEscape"));  // no Enemy_Patrol here: nothing happens
  EXPECT_TRUE(eng::Ui::click("Test_Kill"));
  EXPECT_EQ(hero->Health, 0);
  EXPECT_TRUE(eng::Ui::click("Test_UseMedkit"));  // the dead stay dead
  EXPECT_EQ(hero->Health, 0);
}

TEST_F(ItemFixturesTest, ReportSectionsCarryTheNamesScriptsRead) {
  ScriptedPlay::InstallHeroSections();
  ScriptedPlay::InstallItemSections();
  buildItems([](eng::Scene& s) { Scenes::AddItemFixtures(s); }, ControllerType::Mobile);
  // Ownership is written to the store first and picked up by RefreshTheItems; no medkit is stored,
  // so its entry is expected to stay unusable.
  store().setInt("Pistol", 1);
  inventory->RefreshTheItems();
  hero->HoldTheWeapon(WeaponType::Pistol);
  stepSeconds(0.3f);
  // One shot from the full magazine of 12 leaves 11 and puts a single bullet in the report.
  gun(WeaponType::Pistol)->Fire();
  // The report is built once and kept, because building it uses up the bullet list. Another build
  // before the checks below would leave them without the shot.
  Json s = ScriptedPlay::StateReport::build(true);

  EXPECT_TRUE(s["inventory"]["usable"]["Item_Pistol"].get<bool>());
  EXPECT_FALSE(s["inventory"]["usable"]["Item_Medkit"].get<bool>());
  EXPECT_EQ(s["weapons"]["Pistol"]["capacity"], 12);
  EXPECT_EQ(s["weapons"]["Pistol"]["currentAmmo"], 11);
  EXPECT_FALSE(s["weapons"]["Pistol"]["reloading"].get<bool>());
  // Sizes are asserted before the bullet is indexed, so an empty list ends the test instead of
  // reading element 0.
  ASSERT_EQ(s["weapons"]["Uzi"]["muzzleForward"].size(), 3u);
  ASSERT_EQ(s["weapons"]["bullets"].size(), 1u);
  EXPECT_EQ(s["weapons"]["bullets"][0]["owner"], "Weapon_Pistol");
  // The pistol's bullet carries 10, unlike the Uzi's damagePower of 8 checked in the fixture test.
  EXPECT_EQ(s["weapons"]["bullets"][0]["damagePower"], 10);
  EXPECT_EQ(s["hero"]["weapon"]["visibleModel"], "Pistol");
  EXPECT_TRUE(s["items"]["Door_Locked"]["isLocked"].get<bool>());
  EXPECT_EQ(s["items"]["Door_Locked"]["lastAnimation"], "");
  EXPECT_EQ(s["joystick"]["movementRange"], 50.0f);
  EXPECT_EQ(s["joystick"]["horizontal"], 0.0f);
  EXPECT_EQ(s["touchpad"]["isTweaking"], false);
  EXPECT_EQ(s["mobileInput"]["throttle"], 0.0f);
  // Bullets are listed once: the next report has only newer ones.
  EXPECT_TRUE(ScriptedPlay::StateReport::build(true)["weapons"]["bullets"].empty());
}
