// The game's events between play and its HUD and audio: a pick-up reaches the coin text and the
// coin sound through them, in the order things happened, and a HUD that has gone hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "ItemsFixture.h"
#include "scenes/Items.h"

using namespace VeltramSystem;

namespace {
struct GameEventsTest : gametest::ItemsFixture {
  std::vector<std::string> heard;
  std::vector<eng::Subscription> listening;
  void record() {
    eng::EventHub& events = eng::World::current().events();
    listening.push_back(events.subscribe<CoinsChanged>([this](const CoinsChanged& e) {
      heard.push_back("coins " + std::to_string(e.change) + " -> " + std::to_string(e.coins));
    }));
    listening.push_back(events.subscribe<ItemPickedUp>([this](const ItemPickedUp& e) {
      heard.push_back("picked " + std::to_string(int(e.item)) + " x" + std::to_string(e.amount));
    }));
  }
};
}  // namespace

TEST_F(GameEventsTest, ACashPickUpReachesTheHudsCoinTextAndSoundsTheCoinTwice) {
  buildItems([](eng::Scene& s) { Scenes::BuildCash(s, "Cash_100", {10, 0.5f, 10}, 100); });
  record();
  const int coins = hero->Coin;
  place({10, 0, 10});
  EXPECT_EQ(text("Text_Coin"), std::to_string(coins + 100));
  EXPECT_EQ(soundCount("coin"), 2);
  // The hero's coins change first, then the pick-up tells it was taken.
  const std::string change = "coins 100 -> " + std::to_string(coins + 100);
  EXPECT_EQ(heard, (std::vector<std::string>{change, "picked 0 x100"}));
}

TEST_F(GameEventsTest, AHudThatHasGoneHearsNothingWhileTheAudioStillDoes) {
  buildItems();
  eng::EventHub& events = eng::World::current().events();
  ASSERT_EQ(events.subscriberCount<HeroHit>(), 2u);  // the HUD and the audio
  hud->object().destroy();
  step();
  EXPECT_EQ(GameCanvas_Controller::instance, nullptr);
  EXPECT_EQ(events.subscriberCount<HeroHit>(), 1u);

  camera->fCamShakeImpulse = 0.0f;
  hero->GetDamagePlayer(10);
  EXPECT_EQ(hero->Health, 90);
  EXPECT_EQ(soundCount("hurt_1") + soundCount("hurt_2") + soundCount("hurt_3"), 1);
  EXPECT_EQ(camera->fCamShakeImpulse, 0.0f);  // the HUD's damage flash would shake the camera
  hero->UpdateCoin(5);
  EXPECT_EQ(soundCount("coin"), 1);
}
