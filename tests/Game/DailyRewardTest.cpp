// The daily reward: the 24-hour rule, the seven-day wrap, the doubled claim and bad stored values.
#include <climits>

#include "Game/DailyReward/Script/DailyRewardManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "MenuFixture.h"

namespace gametest {
namespace {

using namespace std::chrono_literals;

struct DailyRewardTest : MenuFixture {
  // Found anew on each call, because opening the menu again replaces the object; do not keep the
  // pointer across open().
  DailyRewardManager* daily() { return find("DailyReward")->getComponent<DailyRewardManager>(); }
  // Saved coins, day and claim time have to be written before this call, since the calendar reads
  // them as it opens.
  void openMenu() {
    store().setString(SaveKeys::Name, "Ann");
    open("MainMenu");
  }
  // Read from the tile even while the calendar is closed.
  std::string status(int i) { return daily()->statusTexts[size_t(i)]->text(); }
};

TEST_F(DailyRewardTest, AFreshInstallOpensTheCalendarOnDayOneAndHidesClose) {
  openMenu();
  EXPECT_TRUE(shown("popupPanel"));
  EXPECT_FALSE(shown("closeButton"));
  // Tiles count from 0, so status(0) is day one.
  EXPECT_EQ(status(0), "TODAY");
  for (int i = 1; i < 7; ++i) EXPECT_EQ(status(i), "REWARD");
  EXPECT_TRUE(daily()->rewardAvailable);
}

TEST_F(DailyRewardTest, AClaimPaysTheDayAndTheNextComesTwentyFourHoursLater) {
  store().setInt(SaveKeys::Coin, 50);
  openMenu();
  tap("toClaimBtn");
  EXPECT_TRUE(shown("rewardDoublePanel"));
  tap("claimNowButton");
  // 50 saved coins plus 100 for day one.
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 150);
  EXPECT_EQ(store().readDisk(SaveKeys::CurrentDay)->i, 1);  // flushed at once
  PhoneServices::Clock::time_point claimed;
  ASSERT_TRUE(PhoneServices::ParseRoundTrip(store().getString(SaveKeys::LastClaimTime_UTC), claimed));
  EXPECT_LT(std::chrono::abs(claimed - utc("2030-05-01T10:00:00.0000000Z")), 1s);
  EXPECT_EQ(requests("ShowInterstitial"), 1);
  tap("openPopupButton");
  EXPECT_EQ(status(0), "CLAIMED");
  EXPECT_EQ(status(1), "COME BACK LATER");
  EXPECT_TRUE(shown("closeButton"));
  // 24 h less 10 s is 23:59:50; the moment that has passed since the clock was set brings the
  // display down to 23:59:49.
  PhoneServices::SetClock(claimed + 10s);
  step(70);
  EXPECT_EQ(text("countdownText"), "Next reward in \n 23:59:49");  // whole seconds, rounded down
  EXPECT_EQ(text("extraTimer"), "23:59:49");
  daily()->ClaimCurrentReward();  // not claimable: nothing happens
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 150);
  // Three seconds short of the full day the reward is still refused. At 24 h it opens in the
  // running scene, without loading the menu again.
  PhoneServices::SetClock(claimed + 24h - 3s);
  step(60);
  EXPECT_FALSE(daily()->rewardAvailable);
  PhoneServices::SetClock(claimed + 24h);
  step(70);
  EXPECT_TRUE(daily()->rewardAvailable);
  EXPECT_EQ(status(1), "TODAY");
}

TEST_F(DailyRewardTest, SevenClaimsWrapToDayOne) {
  openMenu();
  int total = 0;
  for (int day = 0; day < 7; ++day) {
    total += daily()->rewards[size_t(day)];
    daily()->ClaimCurrentReward();
    EXPECT_EQ(store().getInt(SaveKeys::Coin), total) << day;
    // Each round moves on a full day and reopens the menu, so the next reward is claimable and the
    // stored day is read back.
    PhoneServices::AdvanceClock(24h);
    open("MainMenu");
  }
  EXPECT_EQ(total, 3100);
  EXPECT_EQ(daily()->currentDay, 0);
  // Takes back the last advance, to the time of the seventh claim. The calendar has already
  // wrapped: day one is waiting and the other tiles are reset, not left as claimed.
  PhoneServices::AdvanceClock(-24h);
  open("MainMenu");
  EXPECT_EQ(status(0), "COME BACK LATER");
  for (int i = 1; i < 7; ++i) EXPECT_EQ(status(i), "REWARD");
}

TEST_F(DailyRewardTest, TheDoubledClaimDoublesTheBalanceAndStopsAtTheLargestInt) {
  store().setInt(SaveKeys::Coin, 100);
  // The stored day is an index from 0, so 2 is the third day.
  store().setInt(SaveKeys::CurrentDay, 2);
  openMenu();
  startAds();
  tap("toClaimBtn");
  tap("Claim2xReward");
  watchAd();
  // The reward joins the balance first and the sum is doubled: (100 + 300) * 2 = 800.
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 800);
  EXPECT_FALSE(shown("rewardDoublePanel"));

  PhoneServices::AdvanceClock(24h);
  // Half of INT_MAX, rounded down, doubles to one below INT_MAX, so any reward added before
  // doubling would overflow. The balance must stop at the limit instead of turning negative.
  store().setInt(SaveKeys::Coin, INT_MAX / 2);
  open("MainMenu");
  daily()->Claim2x();
  EXPECT_EQ(store().getInt(SaveKeys::Coin), INT_MAX);

}

TEST_F(DailyRewardTest, AFailedVideoShowsTheErrorAndTheRewardStaysClaimable) {
  // Set before the ads start, so the request for a video finds none.
  noRewardedAds();
  openMenu();
  startAds();
  tap("toClaimBtn");
  tap("Claim2xReward");
  EXPECT_TRUE(shown("errorPanel"));
  // The failure must not use up the day: no claim is recorded.
  EXPECT_TRUE(daily()->rewardAvailable);
  tap("Ok");
  EXPECT_FALSE(shown("errorPanel"));
}

TEST_F(DailyRewardTest, BadStoredValuesStartTheCalendarOver) {
  // Valid days are 0 to 6; these lie above, below and at the far end of the int range.
  for (int day : {9, -3, INT_MIN}) {
    store().setInt(SaveKeys::CurrentDay, day);
    openMenu();
    EXPECT_EQ(daily()->currentDay, 0) << day;
    // The corrected day is written back to the store, not only held in memory.
    EXPECT_EQ(store().getInt(SaveKeys::CurrentDay), 0);
  }
  // Times the clock cannot hold (it spans about 1678 to 2261) are as unreadable as text.
  for (const char* bad : {"yesterday", "2030-02-30T10:00:00.0000000Z", "", "2030-05-01T10:00:00.0000000",
                          "1600-01-01T00:00:00.0000000Z", "2262-05-01T00:00:00.0000000Z", "9999-12-31T23:59:59.9999999Z",
                          "0001-01-01T00:00:00Z"}) {
    store().setString(SaveKeys::LastClaimTime_UTC, bad);
    openMenu();
    // An unreadable claim time is deleted and counts as no claim at all, so the reward is open at
    // once.
    EXPECT_FALSE(store().hasKey(SaveKeys::LastClaimTime_UTC)) << bad;
    EXPECT_TRUE(daily()->rewardAvailable);
  }
}

TEST_F(DailyRewardTest, ANegativeStoredBalanceCountsAsNoneWhenTheRewardIsAdded) {
  store().setInt(SaveKeys::Coin, -50);
  openMenu();
  tap("toClaimBtn");
  tap("claimNowButton");
  // The balance is raised to 0 before the 100 is added; a plain sum would give 50.
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 100);
}

TEST(RoundTripTime, WritesSevenFractionalDigitsAndReadsItBack) {
  PhoneServices::Clock::time_point t;
  ASSERT_TRUE(PhoneServices::ParseRoundTrip("2024-05-01T12:34:56.1234567Z", t));
  EXPECT_EQ(PhoneServices::ToRoundTrip(t), "2024-05-01T12:34:56.1234567Z");
  // The fraction may be missing when reading but is always written, as seven zeros here. The added
  // second carries through every field into the next year.
  ASSERT_TRUE(PhoneServices::ParseRoundTrip("1999-12-31T23:59:59Z", t));
  EXPECT_EQ(PhoneServices::ToRoundTrip(t + std::chrono::seconds(1)), "2000-01-01T00:00:00.0000000Z");
}

}  // namespace
}  // namespace gametest
