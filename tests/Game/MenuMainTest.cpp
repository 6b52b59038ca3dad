// The main menu, its settings panel and the panel menu: handlers, store effects and the
// quality choices, which never select a level the engine lacks.
#include <climits>
#include <cmath>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/ExtraSettings.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/MainMenuCanvas.h"
#include "Game/VeltramSystem/Scripts/SettingsScript.h"
#include "MenuFixture.h"
#include "engine/audio/Audio.h"
#include "engine/render/Quality.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace gametest {
namespace {

// Opens the main menu and the panel menu, works their widgets by tap or by setting values, and
// checks the effect on the store, the engine's audio and quality state, and the active scene.
// Store keys that decide what a screen shows are written before it is opened, since the screens
// are checked as they come up. Tests that need a rewarded ad call startAds after opening the menu
// and then watchAd to let the simulated ad run through. Quality level and resolution multiplier
// are static engine state, so the tests that change them put them back.
struct MainMenuTest : MenuFixture {
  VeltramSystem::MainMenuCanvas* menu() {
    return find("MainMenuCanvas")->getComponent<VeltramSystem::MainMenuCanvas>();
  }
  // A profile, and a daily reward claimed an hour ago (so the calendar does not cover the menu).
  void openMainMenu() {
    store().setString(SaveKeys::Name, "Ann");
    store().setString(SaveKeys::LastClaimTime_UTC, PhoneServices::ToRoundTrip(PhoneServices::UtcNow() - std::chrono::hours(1)));
    open("MainMenu");
  }
};

TEST_F(MainMenuTest, ContinueIsOfferedOnlyWhileASavedPositionExists) {
  openMainMenu();
  EXPECT_FALSE(shown("ButtonContinue"));
  store().setString(SaveKeys::LastLocation, "1_2_3");
  openMainMenu();
  EXPECT_TRUE(shown("ButtonContinue"));
  tap("ButtonContinue");
  EXPECT_TRUE(reach("City", 4));
  // Continuing must not use up the saved position: the key is still there once the city is active.
  EXPECT_TRUE(store().hasKey(SaveKeys::LastLocation));
}

TEST_F(MainMenuTest, ANewGameClearsTheCurrentGameKeepsTheRestAndGoesThroughTheGarage) {
  // Every key gets the same non-default value, so both a deletion and an unwanted reset show up.
  // Of these twelve, six must go and six must stay; the two string keys below must go as well.
  for (const char* k : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi, SaveKeys::MedkitAmount,
                        SaveKeys::Objective, SaveKeys::PistolAmmoAmount, SaveKeys::Coin, SaveKeys::Weather,
                        SaveKeys::Tutorial, SaveKeys::CurrentDay, "Skin_2"})
    store().setInt(k, 3);
  store().setString(SaveKeys::LastLocation, "1_2_3");
  store().setString(SaveKeys::Keys, "4_9");
  openMainMenu();
  tap("Click_PlayGame");
  for (const char* k : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi, SaveKeys::LastLocation,
                        SaveKeys::Keys, SaveKeys::MedkitAmount, SaveKeys::Objective}) {
    EXPECT_FALSE(store().hasKey(k)) << k;
    // hasKey alone would pass if the deletion had not yet been written out; readDisk checks the
    // saved copy too.
    EXPECT_FALSE(store().readDisk(k)) << k << " (flushed)";
  }
  // The pistol's ammunition stays although the pistol itself is cleared.
  for (const char* k : {SaveKeys::PistolAmmoAmount, SaveKeys::Coin, SaveKeys::Weather, SaveKeys::Tutorial,
                        SaveKeys::CurrentDay, "Skin_2"})
    EXPECT_EQ(store().getInt(k), 3) << k;
  EXPECT_EQ(store().getString(SaveKeys::Name), "Ann");
  EXPECT_TRUE(shown("Panel_Loading"));
  EXPECT_EQ(menu()->SceneName_GamePlay, "Garage");
  // The bar counts to 100 percent and never beyond before the garage replaces it.
  std::string last;
  // The label disappears with the menu scene, so its latest text is kept on each pass. The limit
  // is on the engine's frame count, not on passes of this loop, and ends the wait if the garage
  // never loads.
  while (sceneName() == "MainMenu" && eng::Time::frameCount() < 1000) {
    if (shown("text_Progress")) last = text("text_Progress");
    step();
  }
  EXPECT_EQ(sceneName(), "Garage");
  EXPECT_EQ(last, "%100");
}

TEST_F(MainMenuTest, TheCoinBonusPaysOnFinishedAndIsDroppedWithAdsOff) {
  store().setInt(SaveKeys::Coin, 100);
  openMainMenu();
  startAds();
  tap("WatchRewardedVideo");
  watchAd();
  // The bonus is 500: 100 + 500 = 600, in the store and in the label.
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 600);
  EXPECT_EQ(text("totalCoins"), "600");

  // With ads removed the tap pays nothing, and it must not be reported as a failed video either.
  // The key goes back to 0 below so that the last case can pay again.
  store().setInt(SaveKeys::RemoveAds, 1);
  tap("WatchRewardedVideo");
  watchAd();
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 600);
  EXPECT_FALSE(shown("Panel_Error"));
  store().setInt(SaveKeys::RemoveAds, 0);

  // Only 10 below the largest int, so adding 500 would overflow; the total must stop at INT_MAX.
  store().setInt(SaveKeys::Coin, INT_MAX - 10);
  tap("WatchRewardedVideo");
  watchAd();
  EXPECT_EQ(store().getInt(SaveKeys::Coin), INT_MAX);
}

TEST_F(MainMenuTest, AFailedBonusVideoShowsTheErrorPanel) {
  // Set before startAds, so that any request from start-up onwards finds no ad.
  noRewardedAds();
  openMainMenu();
  startAds();
  tap("WatchRewardedVideo");
  EXPECT_TRUE(shown("Panel_Error"));
  tap("Click_Ok");
  EXPECT_FALSE(shown("Panel_Error"));
}

TEST_F(MainMenuTest, ARewardArrivingAfterTheMenuIsGoneChangesNothing) {
  openMainMenu();
  startAds();
  // Called directly because tap would also step a frame. The scene is replaced straight after the
  // request, so the reward falls due when the menu that asked for it no longer exists.
  menu()->WatchRewardedVideo();
  open("Levels");
  watchAd();
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 0);
}

TEST_F(MainMenuTest, SharingAndDialogs) {
  openMainMenu();
  tap("ShareGame");
  // Built from the menu's own fields, so a new message or link does not break the test; only the
  // blank line between them is fixed here.
  EXPECT_EQ(PhoneServices::LastShared(), menu()->shareMessage + "\n\n" + menu()->playStoreLink);
  tap("Click_Settings");
  EXPECT_TRUE(shown("Panel_Settings"));
  EXPECT_FALSE(shown("Panel_MainMenu"));
  tap("Click_Close_Settings");
  EXPECT_TRUE(shown("Panel_MainMenu"));
  tap("Click_Exit");
  EXPECT_TRUE(shown("Panel_Exit"));
  tap("Click_No");
  EXPECT_TRUE(shown("Panel_MainMenu"));
  tap("Click_Exit");
  tap("Click_Yes");
  EXPECT_TRUE(app.quitRequested());
}

// One opening of the settings panel: a scene variant and a stored setting go in, the drop-down
// value and engine level come out. For "Quality_Prefilled" with 1 stored, the drop-down has two
// leading options and must show 2 + 1 = 3, while the engine is at level 1.
struct QualityCase {
  const char* variant;
  int stored;        // -2: absent
  int shownOffset;   // expected drop-down value minus the leading options
  int levelAfter;    // engine level after start
};

TEST_F(MainMenuTest, QualityChoicesNeverSelectALevelTheEngineLacks) {
  // The level in force before the test is also the expected result wherever the stored value is
  // absent or out of range.
  const int current = eng::Quality::currentIndex();
  const QualityCase cases[] = {
      {"", -2, current, current}, {"", 0, 0, 0}, {"", 7, current, current}, {"", -5, current, current},
      {"Quality_Prefilled", 1, 1, 1}, {"Quality_Prefilled", 99, current, current}};
  for (const auto& c : cases) {
    // The previous case may have left another level selected, and the fallback cases expect this
    // one.
    eng::Quality::setLevel(current);
    Scenes::LaunchSettings::current().variant = c.variant;
    // -2 is only a marker for no key at all; -5 in the table is really stored and tests a negative
    // value.
    if (c.stored == -2) store().deleteKey(SaveKeys::QualitySetting);
    else store().setInt(SaveKeys::QualitySetting, c.stored);
    openMainMenu();
    tap("Click_Settings");
    auto* settings = find("Panel_Settings")->getComponent<VeltramSystem::SettingsScript>();
    auto* dd = find("DropDown_Quality")->getComponent<eng::Dropdown>();
    int leading = std::string(c.variant).empty() ? 0 : 2;
    EXPECT_EQ(settings->leadingOptions(), leading);
    EXPECT_EQ(int(dd->options.size()), leading + eng::Quality::count());
    EXPECT_EQ(dd->value(), leading + c.shownOffset) << c.variant << " " << c.stored;
    EXPECT_EQ(eng::Quality::currentIndex(), c.levelAfter) << c.variant << " " << c.stored;
    if (leading) {
      dd->setValue(0);  // "Custom A" names no level: nothing is stored or applied
      // In the case with 99 stored, this also shows that an out-of-range value is left in the
      // store, not corrected.
      EXPECT_EQ(store().getInt(SaveKeys::QualitySetting, -1), c.stored);
      EXPECT_EQ(eng::Quality::currentIndex(), c.levelAfter);
      // Value 2 minus the two leading options is engine level 0.
      dd->setValue(leading);  // the engine's first level
      EXPECT_EQ(store().getInt(SaveKeys::QualitySetting), 0);
      EXPECT_EQ(eng::Quality::currentIndex(), 0);
    }
  }
  eng::Quality::setLevel(current);
}

TEST_F(MainMenuTest, SettingsShowTheStoredValuesAndStoreChanges) {
  openMainMenu();
  tap("Click_Settings");
  auto* mouse = find("Slider_Mouse")->getComponent<eng::Slider>();
  auto* volume = find("Slider_SoundFX")->getComponent<eng::Slider>();
  EXPECT_FLOAT_EQ(mouse->value(), 2.0f);
  EXPECT_FALSE(store().hasKey(SaveKeys::MouseSensivity));  // showing writes nothing
  EXPECT_FLOAT_EQ(volume->value(), 0.0f);  // "Music" absent: no sound manager has started yet
  mouse->setValue(3.0f);
  volume->setValue(0.25f);
  EXPECT_FLOAT_EQ(store().getFloat(SaveKeys::MouseSensivity), 3.0f);
  // The Slider_SoundFX slider writes the Music key and sets the listener volume.
  EXPECT_FLOAT_EQ(store().getFloat(SaveKeys::Music), 0.25f);
  EXPECT_FLOAT_EQ(eng::Audio::listenerVolume(), 0.25f);
}

TEST_F(MainMenuTest, ThePanelMenuKeepsTheVolumesOnAFreshStoreAndStoresItsSliders) {
  open("Boot");  // the sound manager, as the game starts
  const float musicBefore = SoundManager::Instance->musicSource()->volume();
  const float clickBefore = SoundManager::Instance->clickSource()->volume();
  // If either volume started at zero, the checks below could not tell a kept volume from a muted
  // one.
  ASSERT_GT(musicBefore, 0.0f);
  ASSERT_GT(clickBefore, 0.0f);
  open("Menu");
  EXPECT_TRUE(Menu::fromMenu);
  // No volume stored yet: the visit neither mutes the music nor the clicks, and the sliders say so.
  eng::Slider* music = find("MenuCanvas")->getComponent<Menu>()->musicSlider;
  eng::Slider* sound = find("MenuCanvas")->getComponent<Menu>()->soundSlider;
  EXPECT_FLOAT_EQ(SoundManager::Instance->musicSource()->volume(), musicBefore);
  EXPECT_FLOAT_EQ(SoundManager::Instance->clickSource()->volume(), clickBefore);
  EXPECT_FLOAT_EQ(music->value(), musicBefore);
  EXPECT_FLOAT_EQ(sound->value(), clickBefore);
  // Showing the current volume on a slider must not save it as if the player had chosen it.
  EXPECT_FALSE(store().hasKey(SaveKeys::MusicVolume));
  // A stored volume is what the next visit plays at.
  store().setFloat(SaveKeys::SoundVolume, 0.25f);
  // Only the click volume is stored, so the music must stay as it was: the two are handled
  // separately.
  open("Menu");
  EXPECT_FLOAT_EQ(SoundManager::Instance->clickSource()->volume(), 0.25f);
  EXPECT_FLOAT_EQ(SoundManager::Instance->musicSource()->volume(), musicBefore);
  // Opening the scene again built a new menu, so the slider pointer taken earlier belongs to the
  // old one and must be fetched again.
  music = find("MenuCanvas")->getComponent<Menu>()->musicSlider;
  tap("Settings");
  music->setValue(0.7f);
  EXPECT_FLOAT_EQ(store().getFloat(SaveKeys::MusicVolume), 0.7f);
  EXPECT_FLOAT_EQ(SoundManager::Instance->musicSource()->volume(), 0.7f);
  tap("SettingsBack");
  tap("Play");
  EXPECT_TRUE(reach("Modes", 1));
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

TEST_F(MainMenuTest, ControlsRemapKeysWithoutDuplicatesAndResetToTheDefaults) {
  openMainMenu();
  tap("Click_Settings");
  tap("Open_MoreSettings");
  tap("Listen_3");  // Jump
  tapKey("e");      // the key Interact had: Interact takes Jump's old key
  EXPECT_EQ(store().getString(SaveKeys::KeyBinding("Jump")), "E");
  // The second argument is the default used when no binding is stored. Getting Space instead of E
  // proves the swap was saved.
  EXPECT_EQ(ExtraSettings::KeyFor("Interact", eng::Key::E), eng::Key::Space);
  tap("Listen_0");
  tapKey("escape");  // cancels: nothing changes, and the page stays open
  EXPECT_TRUE(shown("Panel_MoreSettings"));
  EXPECT_EQ(ExtraSettings::KeyFor("Interact", eng::Key::E), eng::Key::Space);
  ExtraSettings::Remap("Map", eng::Key::Digit2, eng::Key::M);  // a weapon key is the HUD's
  EXPECT_FALSE(store().hasKey(SaveKeys::KeyBinding("Map")));
  // A stored name that matches no key must give the default, not an unbound action.
  store().setString(SaveKeys::KeyBinding("Horn"), "no such key");
  EXPECT_EQ(ExtraSettings::KeyFor("Horn", eng::Key::H), eng::Key::H);
  // The camera's vehicle follow is on until the toggle turns it off, under its own key.
  auto followCaption = [] {
    eng::Object* t = eng::World::current().find("Toggle_CameraFollow")->find("Text");
    return t->getComponent<eng::Text>()->text();
  };
  EXPECT_EQ(followCaption(), "ON");
  tap("Toggle_CameraFollow");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store().getInt(SaveKeys::CameraFollowsVehicles, -1), 0);
  EXPECT_EQ(followCaption(), "OFF");
  EXPECT_FALSE(ExtraSettings::CameraFollowsVehicles());

  // The remapped keys must also reach the game: the GameManager of a newly opened city has to hold
  // the swapped pair.
  open("TestCity");
  auto* gm = VeltramSystem::GameManager::Instance;
  EXPECT_EQ(gm->Keycode_Jump, eng::Key::E);
  EXPECT_EQ(gm->Keycode_Interact, eng::Key::Space);
  ExtraSettings::ResetKeys();
  for (const auto& a : ExtraSettings::Actions()) EXPECT_FALSE(store().hasKey(SaveKeys::KeyBinding(a))) << a;
}

TEST_F(MainMenuTest, GamepadAndRenderSettingsAreClampedAndShapeTheLookStick) {
  store().setFloat(SaveKeys::PadDeadZone, 0.2f);
  store().setFloat(SaveKeys::PadLookSensitivity, 2.0f);
  // The stick's length is about 0.14, inside the dead zone of 0.2, so both axes give zero.
  EXPECT_EQ(ExtraSettings::ShapeStick({0.1f, 0.1f}), glm::vec2(0.0f));
  EXPECT_NEAR(ExtraSettings::ShapeStick({1.0f, 0.0f}).x, 2.0f, 1e-5f);
  // The range beyond the dead zone is stretched back to 0..1 before the sensitivity applies: (0.6
  // - 0.2) / (1 - 0.2) = 0.5, times 2 is 1. Full tilt gives 1 times 2.
  EXPECT_NEAR(ExtraSettings::ShapeStick({0.6f, 0.0f}).x, 1.0f, 1e-5f);
  // Three kinds of bad value: NaN, which no comparison can clamp, reads as 0.15; the huge
  // sensitivity is cut to 3; the negative scale is raised to 0.5.
  store().setFloat(SaveKeys::PadDeadZone, std::nanf(""));
  store().setFloat(SaveKeys::PadLookSensitivity, 1e9f);
  store().setFloat(SaveKeys::RenderScale, -4.0f);
  EXPECT_FLOAT_EQ(ExtraSettings::PadDeadZone(), 0.15f);
  EXPECT_FLOAT_EQ(ExtraSettings::PadLookSensitivity(), 3.0f);
  EXPECT_FLOAT_EQ(ExtraSettings::RenderScale(), 0.5f);
  EXPECT_FALSE(store().hasKey(SaveKeys::MouseSensivity));  // the menus' own keys are untouched

  // The city hands the stored render scale to the renderer as it starts.
  store().setFloat(SaveKeys::RenderScale, 0.75f);
  open("City");
  EXPECT_FLOAT_EQ(eng::Quality::resolutionMultiplier(), 0.75f);
  // The multiplier outlasts the scene, so it is set back to 1 for whatever test runs next.
  eng::Quality::setResolutionMultiplier(1.0f);
}

}  // namespace
}  // namespace gametest
