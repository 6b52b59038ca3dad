// Numbers a hand-edited or damaged store holds outside what the game writes are read inside it.
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "MenuFixture.h"

namespace gametest {
namespace {

struct StoredRangeTest : MenuFixture {};

TEST_F(StoredRangeTest, ANegativeCoinTotalReadsAsNoneOnEveryScreen) {
  struct Case {
    const char* scene;
    const char* text;  // the label showing the total
  };
  const Case cases[] = {{"Garage", "CashInHand"}, {"MainMenu", "totalCoins"}, {"TestCity", "Text_Coin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    store().setString(SaveKeys::Name, "Ann");
    store().setString(SaveKeys::LastClaimTime_UTC, PhoneServices::ToRoundTrip(PhoneServices::UtcNow()));
    store().setInt(SaveKeys::Coin, -50);
    open(c.scene);
    EXPECT_EQ(text(c.text), "0");
  }
  // The hero picks up from nothing, not from the debt.
  ASSERT_NE(VeltramSystem::HeroController::instance, nullptr);
  VeltramSystem::HeroController::instance->UpdateCoin(100);
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 100);
}

}  // namespace
}  // namespace gametest
