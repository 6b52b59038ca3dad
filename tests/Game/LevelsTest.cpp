// The levels and modes screens: the unlock rule, the weather highlight, the countdown, and Back.
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/PulseAnimation.h"
#include "MenuFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace gametest {
namespace {

// Drives the Levels and Modes scenes by tapping objects by name, then checks the store, the
// widgets and the active scene. The unlock test stores the objective before opening Levels,
// because the buttons are judged as they stand one step after loading. The helpers find a level
// button by index and depend on its child order: child 0 holds the tile image, child 1 the lock.
struct LevelsTest : MenuFixture {
  bool playable(int i) { return find("LevelButton_" + std::to_string(i))->getComponent<eng::Selectable>()->interactable(); }
  bool lockShown(int i) { return find("LevelButton_" + std::to_string(i))->child(1)->activeInHierarchy(); }
  std::string sprite(int i) { return find("LevelButton_" + std::to_string(i))->child(0)->getComponent<eng::Image>()->spriteName(); }
};

TEST_F(LevelsTest, OnlyTheCurrentLevelIsPlayable) {
  // 0 and 4 each leave one playable button; 12 lies past the ten buttons, so all of them must be
  // locked and grey.
  for (int current : {0, 4, 12}) {
    store().setInt(SaveKeys::Objective, current);
    open("Levels");
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(playable(i), i == current) << current << " " << i;
      EXPECT_EQ(lockShown(i), i != current);
      EXPECT_EQ(sprite(i), i == current ? "tileGreen" : "tileGrey");
    }
  }
}

TEST_F(LevelsTest, TheChosenWeatherPulsesAndNextCountsDownToTheCity) {
  open("Levels");
  tap("LevelButton_0");
  EXPECT_TRUE(shown("weatherPanel"));
  tap("SelectWeather_2");
  // A second choice must take the pulse from the first, and button 2 must also get its scale of 1
  // back.
  tap("SelectWeather_1");
  EXPECT_EQ(store().getInt(SaveKeys::Weather), 1);
  for (int w = 0; w < 4; ++w) {
    eng::Object* b = find("SelectWeather_" + std::to_string(w));
    EXPECT_EQ(b->getComponent<PulseAnimation>()->enabled(), w == 1);
    if (w != 1) {
      EXPECT_EQ(b->transform().localScale(), glm::vec3(1));
    }
  }
  tap("Next");
  EXPECT_TRUE(shown("adLoading"));
  // The two waits bracket a five-second countdown: still hidden at about 4.9 s, shown by about 5.1
  // s.
  stepSeconds(4.9f);
  EXPECT_FALSE(shown("loading"));
  stepSeconds(0.2f);
  EXPECT_TRUE(shown("loading"));
  EXPECT_EQ(requests("ShowInterstitial"), 1);
  EXPECT_TRUE(reach("City", 5));
}

TEST_F(LevelsTest, ModesBackReturnsToPositionOneOnceAfterTheMenuScreen) {
  store().setString(SaveKeys::Name, "Ann");
  open("Menu");
  tap("Play");
  ASSERT_TRUE(reach("Modes", 1));
  step();
  tap("Back");
  EXPECT_TRUE(reach("MainMenu", 1));
  EXPECT_FALSE(Menu::fromMenu);
  // Opened directly this time, with Menu::fromMenu already cleared, so Back shows the loading
  // panel instead.
  open("Modes");
  tap("Back");
  EXPECT_TRUE(shown("loading"));
  open("Modes");
  tap("Mode_1");
  EXPECT_EQ(store().getInt(SaveKeys::Mode), 1);
  EXPECT_TRUE(reach("Levels", 1));
}

}  // namespace
}  // namespace gametest
