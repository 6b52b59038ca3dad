// What the player does in the menus reaches the store file at once, not at some later flush: a
// purchase, a setting, a key remap and each answer of the profile wizard survive a crash the
// moment after.
#include <functional>

#include "Game/Scripts/ExtraSettings.h"
#include "Game/Scripts/Profile.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "MenuFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace gametest {
namespace {

struct SavedAtOnceTest : MenuFixture {
  void openMainMenu() {
    store().setString(SaveKeys::Name, "Ann");
    store().setString(SaveKeys::LastClaimTime_UTC, PhoneServices::ToRoundTrip(PhoneServices::UtcNow()));
    open("MainMenu");
  }
  eng::Slider* slider(const char* name) { return find(name)->getComponent<eng::Slider>(); }
  Profile* wizard() { return find("ProfileCanvas")->getComponent<Profile>(); }
  // What the file holds for `key`, as text ("absent" when it has no row).
  std::string onDisk(const std::string& key) {
    auto v = store().readDisk(key);
    if (!v) return "absent";
    switch (v->type) {
      case eng::StoreValueType::Int: return std::to_string(v->i);
      case eng::StoreValueType::Float: return std::to_string(v->f);
      case eng::StoreValueType::String: return "'" + v->s + "'";
      default: return "none";
    }
  }
};

TEST_F(SavedAtOnceTest, WhatThePlayerDoesInTheMenusIsOnDiskAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::pair<std::string, std::string>> disk;  // key, value the file must hold
  };
  const Case cases[] = {
      {"a garage purchase",
       [this] {
         store().setInt(SaveKeys::Coin, 600);
         open("Garage");
         tap("ChangeSkin_1");
         store().flush();  // only what the purchase changes is left to reach the disk
         tap("BuyButton");
       },
       {{"Skin_1", "1"}, {SaveKeys::Coin, "100"}}},
      {"the skin chosen",
       [this] {
         open("Garage");
         store().flush();
         tap("ChangeSkin_3");
       },
       {{SaveKeys::MySkin, "3"}}},
      {"the mouse sensitivity and the volume",
       [this] {
         openMainMenu();
         tap("Click_Settings");
         store().flush();
         slider("Slider_Mouse")->setValue(3.0f);
         slider("Slider_SoundFX")->setValue(0.25f);
       },
       {{SaveKeys::MouseSensivity, "3.000000"}, {SaveKeys::Music, "0.250000"}}},
      {"a gamepad setting",
       [this] {
         openMainMenu();
         tap("Click_Settings");
         tap("Open_MoreSettings");
         store().flush();
         slider("Slider_DeadZone")->setValue(0.25f);
       },
       {{SaveKeys::PadDeadZone, "0.250000"}}},
      {"a key remap",
       [this] {
         openMainMenu();
         tap("Click_Settings");
         tap("Open_MoreSettings");
         store().flush();
         tap("Listen_3");  // Jump
         tapKey("k");
       },
       {{SaveKeys::KeyBinding("Jump"), "'K'"}}},
      {"keys reset",
       [this] {
         store().setString(SaveKeys::KeyBinding("Jump"), "K");
         openMainMenu();
         tap("Click_Settings");
         tap("Open_MoreSettings");
         store().flush();
         tap("ResetKeys");
       },
       {{SaveKeys::KeyBinding("Jump"), "absent"}}},
      {"the profile wizard's answers",
       [this] {
         open("Profile");
         store().flush();
         Profile* p = wizard();
         p->_name->setText("Bo");
         p->age->setText("31");
         p->SelectGender(1);
         p->SelectAvatar(2);
         p->SelectCountry(4);
       },
       {{SaveKeys::Name, "'Bo'"},
        {SaveKeys::Age, "31"},
        {SaveKeys::Gender, "1"},
        {SaveKeys::Avatar, "2"},
        {SaveKeys::Country, "4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().deleteAll();
    store().flush();
    c.act();
    for (const auto& [key, value] : c.disk) EXPECT_EQ(onDisk(key), value) << key;
  }
}

}  // namespace
}  // namespace gametest
