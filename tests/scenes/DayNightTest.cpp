// The clock of the test city: its text and sun curve, the start modes the stored "Weather"
// picks, the day and night looks, midnight, sleeping, the manual buttons and the rain.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"
#include "Game/VeltramSystem/Scripts/Managers/WeatherManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "_Ads/AdsManager.h"
#include "engine/render/Light.h"
#include "engine/services/SimSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "scenes/StaticGeometry.h"
#include "tests/scenes/CityFixture.h"

namespace scenetest {
namespace {

using VeltramSystem::DayNightManager;
using VeltramSystem::WeatherManager;

// ClockText drops what is left of a minute instead of rounding, so 86399.9 is still 23:59. Times
// outside a day wrap round: 90000 - 86400 = 3600 reads 01:00, and -1 becomes 86399, which reads
// 23:59. NaN must give a readable text as well.
TEST(DayNightClock, TextReadsWholeSecondsModuloADayAndTheSunNeverGoesNegative) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{0.0f, "00:00"},     {28800.0f, "08:00"}, {28801.0f, "08:00"}, {86399.9f, "23:59"},
                        {86400.0f, "00:00"}, {86401.0f, "00:00"}, {90000.0f, "01:00"}, {-1.0f, "23:59"},
                        {std::numeric_limits<float>::quiet_NaN(), "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(DayNightManager::ClockText(c.seconds), c.text) << c.seconds;

  // The expected values fit a wave around 0.3 with a swing of 0.5, highest at noon. At 01:00 that
  // would be 0.3 - 0.5 * 0.97, about -0.18, so it is held at 0 like midnight.
  EXPECT_NEAR(DayNightManager::SunIntensity(43200.0f), 0.8f, 1e-5f);  // noon
  EXPECT_NEAR(DayNightManager::SunIntensity(21600.0f), 0.3f, 1e-5f);  // 06:00
  EXPECT_NEAR(DayNightManager::SunIntensity(64800.0f), 0.3f, 1e-5f);  // 18:00
  EXPECT_EQ(DayNightManager::SunIntensity(0.0f), 0.0f);               // midnight: -0.2 clamped
  EXPECT_EQ(DayNightManager::SunIntensity(3600.0f), 0.0f);
}

// The clock is looked up through Instance at each call, not kept in a field, because some tests
// open the scene twice and must then ask the second scene's clock.
struct DayNightTest : CityFixture {
  DayNightManager* clock() { return DayNightManager::Instance; }
  std::string hudText(const char* name) {
    eng::Object* o = find(name);
    return o ? o->getComponent<eng::Text>()->text() : "";
  }
  // True only if the list has lamps and each one exists and is active along with its parents.
  // False therefore means that at least one is off, not that all are.
  bool lampsOn() {
    bool on = true;
    for (auto& l : clock()->lights) on = on && l && l->activeInHierarchy();
    return on && !clock()->lights.empty();
  }
};

TEST_F(DayNightTest, ANewGameStandsAtDaytimeAndWeatherOneAtNight) {
  open("TestCity");
  step(2);
  ASSERT_NE(clock(), nullptr);
  EXPECT_TRUE(clock()->useManualTime);
  // 28801 seconds; the HUD below shows it as 08:00 because the text leaves seconds out.
  EXPECT_FLOAT_EQ(clock()->time, 8 * 3600.0f + 1.0f);
  EXPECT_EQ(clock()->day, 1);
  EXPECT_EQ(hudText("daytext"), "DAY 1");
  EXPECT_EQ(hudText("timetext"), "08:00");
  EXPECT_FALSE(clock()->isDark);
  EXPECT_FALSE(lampsOn());
  stepSeconds(2.0f);
  EXPECT_FLOAT_EQ(clock()->time, 8 * 3600.0f + 1.0f);  // standing still

  // Stored before the scene is opened again, since the clock takes its mode and day from the store
  // when it starts.
  store().setInt(SaveKeys::Weather, 1);
  store().setInt(SaveKeys::Day, 3);
  open("TestCity");
  step(1);
  // The extra second matters here: at exactly 20:00:00 isNightTime() is still false, so a clock
  // standing there would never turn dark.
  EXPECT_FLOAT_EQ(clock()->time, 20 * 3600.0f + 1.0f);
  EXPECT_TRUE(clock()->isDark);  // the night look on the first frame
  EXPECT_TRUE(lampsOn());
  // Starting in the night counts as one sunset, and the second frame must not add another.
  EXPECT_EQ(clock()->sunsetEvents, 1);
  EXPECT_EQ(hudText("daytext"), "DAY 3");
  auto windows = Scenes::cityMaterial(Scenes::CityMaterial::Windows);
  EXPECT_EQ(windows->getTexture("_EmissionMap"), Scenes::cityNightWindowsTexture());
  auto buildings = Scenes::cityMaterial(Scenes::CityMaterial::Buildings);
  EXPECT_TRUE(buildings->isKeywordEnabled("_EMISSION"));
}

TEST_F(DayNightTest, TheRunningClockTurnsToNightAfterSunsetAndCountsMidnight) {
  store().setInt(SaveKeys::Weather, 3);
  open("TestCity");
  step(1);
  EXPECT_FALSE(clock()->useManualTime);
  // Clock seconds per frame: the clock runs 128 times as fast as play, so a frame of 1/60 s moves
  // it by about 2.13 s.
  const float perFrame = float(frameTime) * 128.0f;

  // 20:00:00 and 08:00:00 exactly are still day; the night look comes on the frame after.
  clock()->time = 20 * 3600.0f;
  EXPECT_FALSE(clock()->isNightTime());
  clock()->time = 8 * 3600.0f;
  EXPECT_FALSE(clock()->isNightTime());
  // One and a half frames early: the first step ends half a frame before 20:00 and the second half
  // a frame after it, so the change is pinned to a single frame.
  clock()->time = 20 * 3600.0f - perFrame * 1.5f;
  step(1);
  EXPECT_FALSE(clock()->isDark);
  step(1);
  EXPECT_TRUE(clock()->isDark);
  EXPECT_TRUE(lampsOn());

  clock()->time = 86400.0f - perFrame * 0.5f;
  step(1);
  EXPECT_EQ(clock()->time, 0.0f);  // from 0, not from the overshoot
  EXPECT_EQ(clock()->day, 2);
  EXPECT_EQ(hudText("daytext"), "DAY 2");
  // readDisk sees only what has been flushed, while getInt also sees values merely written. The
  // ASSERT comes first because the next line dereferences the optional.
  ASSERT_TRUE(store().readDisk(SaveKeys::Day).has_value());  // flushed at once
  EXPECT_EQ(store().readDisk(SaveKeys::Day)->i, 2);

  clock()->time = 8 * 3600.0f - perFrame * 0.5f;
  step(1);
  EXPECT_FALSE(clock()->isDark);
  EXPECT_FALSE(lampsOn());
  EXPECT_EQ(clock()->sunriseEvents, 1);
  EXPECT_EQ(Scenes::cityMaterial(Scenes::CityMaterial::Buildings)->getTexture("_EmissionMap"), nullptr);
}

TEST_F(DayNightTest, SleepingWakesAtSunriseOnTheRightDay) {
  struct Case {
    float bedTime;
    int dayBefore, dayAfter;
  };
  // Bedtime at 23:00 on day 3 passes midnight, so he wakes on day 4; at 03:00 the day has already
  // been counted and stays 4. Exactly 0 is the edge: it is treated like the evening before, and
  // day 5 becomes 6.
  const Case cases[] = {{23 * 3600.0f, 3, 4}, {3 * 3600.0f, 4, 4}, {0.0f, 5, 6}};
  open("TestCity");
  step(1);
  for (const Case& c : cases) {
    clock()->time = c.bedTime;
    clock()->day = c.dayBefore;
    // No frame is stepped before the checks, so Sleep() itself must set the time, refresh the HUD
    // and flush the day.
    clock()->Sleep();
    EXPECT_FLOAT_EQ(clock()->time, 8 * 3600.0f) << c.bedTime;
    EXPECT_EQ(clock()->day, c.dayAfter) << c.bedTime;
    EXPECT_EQ(hudText("daytext"), "DAY " + std::to_string(c.dayAfter));
    ASSERT_TRUE(store().readDisk(SaveKeys::Day).has_value());
    EXPECT_EQ(store().readDisk(SaveKeys::Day)->i, c.dayAfter);
  }
}

TEST_F(DayNightTest, ManualButtonsBeforeTheTutorialApplyAtOnceWithoutFlushing) {
  open("TestCity");
  step(1);
  // The mode, the time and the stored value change within the call, but the dark look is only
  // checked after a frame has run.
  clock()->SetNightManually();
  EXPECT_TRUE(clock()->useManualTime);
  EXPECT_FLOAT_EQ(clock()->time, 20 * 3600.0f + 1.0f);
  EXPECT_EQ(store().getInt(SaveKeys::Weather), 1);
  step(1);
  EXPECT_TRUE(clock()->isDark);
  clock()->ResumeAutoCycle();
  EXPECT_FALSE(clock()->useManualTime);
  EXPECT_EQ(store().getInt(SaveKeys::Weather), 3);
  EXPECT_FALSE(store().readDisk(SaveKeys::Weather).has_value());  // written, not flushed
}

TEST_F(DayNightTest, TheTimeButtonsClickUnlessTheyFindTheirModeChosenAfterTheTutorial) {
  struct Case {
    int tutorial, weather;
    const char* button;
    bool clicks;
  };
  // The stored mode is 0 for day, 1 for night and 3 for the running clock. Silence is expected
  // only with the tutorial done and the button's own mode stored: {1, 3, "ResumeAutoCycle"} is
  // silent, {1, 1, "ResumeAutoCycle"} clicks.
  const Case cases[] = {{0, 0, "SetDayManually", true},   {0, 0, "SetNightManually", true},
                        {0, 1, "ResumeAutoCycle", true},  {1, 0, "SetDayManually", false},
                        {1, 0, "SetNightManually", true}, {1, 3, "ResumeAutoCycle", false},
                        {1, 1, "ResumeAutoCycle", true}};
  open("TestCity");
  CreateSoundManager(scene());
  step(1);
  ASSERT_NE(SoundManager::Instance, nullptr);
  eng::AudioSource* click = SoundManager::Instance->clickSource();
  for (const Case& c : cases) {
    store().setInt(SaveKeys::Tutorial, c.tutorial);
    store().setInt(SaveKeys::Weather, c.weather);
    // A click still sounding from the case before would make a silent button look as if it had
    // clicked.
    click->stop();
    ASSERT_TRUE(eng::Ui::click(c.button)) << c.button;
    EXPECT_EQ(click->isPlaying(), c.clicks) << c.button << " tutorial " << c.tutorial << " weather " << c.weather;
  }
}

TEST_F(DayNightTest, AfterTheTutorialAModeChangeCostsARewardedAdAndTheSameModeNothing) {
  eng::SimSettings::reset();
  store().setInt(SaveKeys::Tutorial, 1);
  store().setInt(SaveKeys::Weather, 0);
  open("TestCity");
  AdsManager* ads = AdsManager::Instance();
  ads->myQuendoRewardedID = "r";
  ads->QuendoRewardedIntersID = "ri";
  ads->InitializeAds();
  stepSeconds(1.0f);
  // Counts the requests to show a rewarded video since the start, not since the last call, so the
  // expected number goes from 0 to 1.
  auto asked = [&] {
    int n = 0;
    for (const auto& r : ads->requests()) n += r.operation == "ShowRewardBasedVideo";
    return n;
  };

  clock()->SetDayManually();  // the mode already chosen
  EXPECT_EQ(asked(), 0);

  clock()->SetNightManually();
  EXPECT_EQ(asked(), 1);
  EXPECT_EQ(store().getInt(SaveKeys::Weather), 0);  // nothing until the reward is earned
  EXPECT_FALSE(clock()->isDark);
  ASSERT_TRUE(stepUntil([&] { return store().getInt(SaveKeys::Weather) == 1; }, 10.0f));
  step(1);
  EXPECT_TRUE(clock()->isDark);

  // With ads removed there is no outcome: nothing changes.
  store().setInt(SaveKeys::RemoveAds, 1);
  clock()->ResumeAutoCycle();
  // Long enough for a late reward to show itself: the earlier change was given at most 10 seconds
  // to arrive.
  stepSeconds(8.0f);
  EXPECT_EQ(store().getInt(SaveKeys::Weather), 1);
  EXPECT_TRUE(clock()->useManualTime);
  eng::SimSettings::reset();
}

TEST_F(DayNightTest, RainPlaysFromTheFirstFrameWhenChosenAndStopsAtTheNextCheck) {
  store().setInt(SaveKeys::Weather, 2);
  open("TestCity");
  step(1);
  WeatherManager* weather = find("WeatherManager")->getComponent<WeatherManager>();
  EXPECT_TRUE(weather->isRaining());
  EXPECT_FALSE(clock()->useManualTime);  // rain runs the clock
  store().setInt(SaveKeys::Weather, 3);
  // Writing the store does not stop the rain; the new value is read when this timer runs out. At
  // 1/60 s a frame 0.05 lasts about three frames, so it still rains after one step and has stopped
  // after five more.
  weather->weatherChangeTimer = 0.05f;
  step(1);
  EXPECT_TRUE(weather->isRaining());
  step(5);
  EXPECT_FALSE(weather->isRaining());
  // The check winds the timer up again, to about 100 seconds, instead of letting it run below
  // zero.
  EXPECT_GT(weather->weatherChangeTimer, 99.0f);
}

}  // namespace
}  // namespace scenetest
