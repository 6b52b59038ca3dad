// The inventory: its arithmetic with the store (flushed at every change), the panel's entries and
// buttons by what is stored, using an entry, and what comes back after a restart.
#include <string>

#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "ItemsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

using namespace VeltramSystem;

namespace {

struct InventoryTest : gametest::ItemsFixture {
  bool usable(const char* entry) const {
    eng::Object* o = object(entry);
    return o && o->getComponent<eng::Button>()->interactable();
  }
  int onDisk(const char* key) {
    reopenStore();
    return store().getInt(key, -1);
  }
};

}  // namespace

TEST_F(InventoryTest, GetAmmoGivesTheRoomInTheMagazineOrWhateverIsLeft) {
  buildItems();
  struct Case {
    int stored, requested, capacity;
    int taken, left;
  };
  const Case cases[] = {
      {7, 0, 12, 7, 0},     // less than the room: all of it
      {30, 0, 12, 12, 18},  // more: the room
      {12, 0, 12, 12, 0},
      {0, 0, 12, 0, 0},
      {30, 5, 12, 7, 23},   // a part-full magazine takes the rest of its room
      {30, 15, 12, 0, 30},  // more in it than fits: nothing, and nothing added to the store
      {-4, 0, 12, 0, 0},    // a corrupt negative count reads as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.requested) + " of " + std::to_string(c.capacity));
    store().setInt(SaveKeys::PistolAmmoAmount, c.stored);
    EXPECT_EQ(inventory->AvailableAmmo(WeaponType::Pistol, c.requested, c.capacity), c.taken);
    EXPECT_EQ(inventory->GetAmmo(WeaponType::Pistol, c.requested, c.capacity), c.taken);
    EXPECT_EQ(onDisk(SaveKeys::PistolAmmoAmount), c.left);
  }
}

TEST_F(InventoryTest, PickupsAddToTheStoreAndTheTexts) {
  buildItems();
  store().setInt(SaveKeys::PistolAmmoAmount, 5);
  inventory->GetMagazine(WeaponType::Pistol, 20);
  EXPECT_EQ(onDisk(SaveKeys::PistolAmmoAmount), 25);
  EXPECT_EQ(text("Item_PistolAmmo_Text"), "25");
  inventory->GetMagazine(WeaponType::Uzi, 60);
  EXPECT_EQ(onDisk(SaveKeys::UziAmmoAmount), 60);
  EXPECT_EQ(text("Item_UziAmmo_Text"), "60");
  inventory->GetMagazine(WeaponType::Pistol, -10);  // never takes away
  EXPECT_EQ(onDisk(SaveKeys::PistolAmmoAmount), 25);
  inventory->GetMedkit();
  inventory->GetMedkit();
  EXPECT_EQ(onDisk(SaveKeys::MedkitAmount), 2);
  EXPECT_EQ(text("Item_Medkit_Text"), "2");
  inventory->Update_Text_CurrentAmmo(WeaponType::Uzi, 17);
  EXPECT_EQ(text("Item_Uzi_Current_Ammo_Text"), "17");
  inventory->Update_Text_CurrentAmmo(WeaponType::BaseballBat, 3);  // ignored
  EXPECT_EQ(text("Item_Pistol_Current_Ammo_Text"), "0");
}

TEST_F(InventoryTest, UsingAMedkitHealsToFullAndEveryUseClosesThePanel) {
  buildItems();
  store().setInt(SaveKeys::MedkitAmount, 1);
  hero->GetDamagePlayer(90);
  stepSeconds(0.5f);
  ASSERT_EQ(hero->Health, 10);
  hud->Show_Inventory();
  inventory->RefreshTheItems();  // what opening the panel asks of the inventory
  ASSERT_TRUE(shown("Panel_Inventory"));
  ASSERT_TRUE(usable("Item_Medkit"));
  EXPECT_TRUE(eng::Ui::click("Item_Medkit"));
  EXPECT_EQ(hero->Health, 100);
  EXPECT_EQ(onDisk(SaveKeys::MedkitAmount), 0);
  EXPECT_EQ(text("Item_Medkit_Text"), "0");
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  // None left: the panel only closes (the entry is not usable, so the use comes by code).
  hero->GetDamagePlayer(50);
  stepSeconds(0.5f);
  hud->Show_Inventory();
  inventory->RefreshTheItems();
  EXPECT_FALSE(usable("Item_Medkit"));
  inventory->Use(3);
  EXPECT_EQ(hero->Health, 50);
  EXPECT_FALSE(shown("Panel_Inventory"));
  // Unknown entries close it too; a weapon entry puts the weapon in the hand.
  hud->Show_Inventory();
  inventory->Use(7);
  EXPECT_FALSE(shown("Panel_Inventory"));
  hud->Show_Inventory();
  inventory->Use(1);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Pistol);
  EXPECT_FALSE(shown("Panel_Inventory"));
}

TEST_F(InventoryTest, TheEntriesAndButtonsFollowTheStore) {
  for (ControllerType scheme : {ControllerType::KeyboardMouse, ControllerType::Mobile}) {
    bool touch = scheme == ControllerType::Mobile;
    SCOPED_TRACE(touch ? "touch" : "keyboard");
    store().deleteAll();
    buildItems({}, scheme);
    EXPECT_FALSE(usable("Item_BaseballBat"));
    EXPECT_FALSE(usable("Item_Pistol"));
    EXPECT_FALSE(usable("Item_Medkit"));
    EXPECT_FALSE(shown("Button_WeaponInOut"));
    EXPECT_EQ(shown("Button_Inventory"), touch);

    store().setInt(SaveKeys::Pistol, 1);
    store().setInt(SaveKeys::PistolAmmoAmount, 40);
    store().setInt(SaveKeys::MedkitAmount, 3);
    inventory->RefreshTheItems();
    EXPECT_TRUE(usable("Item_Pistol"));
    EXPECT_FALSE(usable("Item_Uzi"));
    EXPECT_TRUE(usable("Item_Medkit"));
    EXPECT_EQ(text("Item_PistolAmmo_Text"), "40");
    EXPECT_EQ(text("Item_Medkit_Text"), "3");
    EXPECT_EQ(text("Item_Pistol_Current_Ammo_Text"), "12");  // the gun's magazine before it was ever drawn
    EXPECT_TRUE(hero->Weapon_Pistol_Grabbed);
    EXPECT_FALSE(hero->WeaponsOnHands);  // owned, not in the hand
    EXPECT_TRUE(object("Button_Pistol")->activeSelf());
    EXPECT_EQ(shown("Button_WeaponInOut"), touch);
  }
}

TEST_F(InventoryTest, AfterARestartTheOwnedThingsAreBackAndTheMagazinesFull) {
  buildItems();
  hero->GrabWeapon(WeaponType::Uzi);
  inventory->GetMedkit();
  inventory->GetMagazine(WeaponType::Uzi, 45);
  gun(WeaponType::Uzi)->CurrentAmmoAmount = 4;  // not saved
  reopenStore();
  buildItems();
  EXPECT_TRUE(hero->Weapon_Uzi_Grabbed);
  EXPECT_FALSE(hero->Weapon_Pistol_Grabbed);
  EXPECT_TRUE(usable("Item_Uzi"));
  EXPECT_TRUE(usable("Item_Medkit"));
  EXPECT_EQ(text("Item_UziAmmo_Text"), "45");
  EXPECT_EQ(gun(WeaponType::Uzi)->CurrentAmmoAmount, Scenes::kUziSettings.currentAmmo);
  EXPECT_FALSE(hero->WeaponsOnHands);
}
