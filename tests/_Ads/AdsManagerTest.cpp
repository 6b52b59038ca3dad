// The ad manager: the switch, the fallback order, reloads and the rewarded outcome contract.
#include "tests/_Ads/AdsFixture.h"

#include "_Ads/MyAd.h"
#include "engine/core/Object.h"
#include "engine/store/Store.h"

using namespace adstest;
using eng::AdFormat;
using eng::AdLoadResult;

namespace {

// Runs the ad manager against simulated primary and fallback networks in a headless scene, and
// reads the result from its views, its journal, its request record and the reward callbacks. A
// typical test sets how loads or shows will behave, calls startAds, asks for an ad and steps time
// until it would have closed. Behaviour meant for the first loads has to be set before startAds,
// which requests them. Comparing the whole results vector catches a missing answer as well as a
// repeated one.
struct AdsManagerTest : AdsFixture {};

TEST_F(AdsManagerTest, TheSwitchStopsEveryShowButHidingStillWorks) {
  AdsManager& ads = startAds();
  ads.ShowBannerTop();
  ads.ShowBannerRectangle();
  step();
  ASSERT_TRUE(ads.bannerView->drawn());
  // The switch goes on after start-up with banners already on screen, so the calls below show that
  // the manager obeys the stored value without a restart.
  store().setInt(SaveKeys::RemoveAds, 1);
  // A banner shown before the switch flipped must still go away.
  ads.HideQuendoBannerTop();
  ads.HideAllBannerAds();
  ads.ShowAdaptiveBannerTop();
  ads.ShowInterstitial();
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(2);
  EXPECT_FALSE(ads.bannerView->visible());
  EXPECT_FALSE(ads.rectBannerView->visible());
  EXPECT_FALSE(ads.adaptivebannerView->visible());
  EXPECT_FALSE(fullScreenShowing());
  // With ads switched off the reward callback is not called at all, not even with Failed as it is
  // when no source has an ad.
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ads.journal().shown.empty());
  // Every call is still on record.
  std::vector<std::string> ops;
  for (const auto& r : ads.requests()) ops.push_back(r.operation);
  EXPECT_NE(std::find(ops.begin(), ops.end(), "ShowRewardBasedVideo"), ops.end());
}

TEST_F(AdsManagerTest, BannersAreRectanglesOfTheirFormatAtTheirAnchors) {
  AdsManager& ads = startAds();
  ads.ShowBannerTop();
  ads.ShowBannerRectangle();
  step();
  float d = eng::PrimaryAdNetwork::density();
  EXPECT_EQ(ads.bannerView->pixelSize(), glm::vec2(320, 50) * d);
  EXPECT_EQ(ads.rectBannerView->pixelSize(), glm::vec2(300, 250) * d);
  eng::Object* top = find("AdBanner_Standard");
  ASSERT_TRUE(top);
  EXPECT_FALSE(find("AdBanner_Adaptive"));  // hidden since the start-up
  ads.HideQuendoBannerTop();
  step();
  EXPECT_FALSE(find("AdBanner_Standard"));
}

// One row of the rewarded chain: what the three sources answer to a load, in the order they are
// tried, and what the caller should get.
struct RewardedSource {
  const char* name;
  AdLoadResult rewarded, rewardedInterstitial, fallbackRewarded;
  eng::AdOutcome fallbackOutcome;
  AdsResult expected;
  const char* network;  // null: nothing was shown
};

struct RewardedChainTest : AdsFixture, ::testing::WithParamInterface<RewardedSource> {};

TEST_P(RewardedChainTest, TheFirstSourceWithAnAdAnswers) {
  const RewardedSource& c = GetParam();
  // Set before startAds, since the loads issued there decide which sources hold an ad when the
  // show is asked for.
  primary(AdFormat::Rewarded).load = c.rewarded;
  primary(AdFormat::RewardedInterstitial).load = c.rewardedInterstitial;
  fallback(AdFormat::Rewarded).load = c.fallbackRewarded;
  fallback(AdFormat::Rewarded).outcome = c.fallbackOutcome;
  AdsManager& ads = startAds();
  ads.ShowRewardBasedVideo(collect());
  if (!c.network) {
    EXPECT_EQ(results, std::vector<AdsResult>{c.expected});  // at once, inside the call
  }
  stepSeconds(8);
  EXPECT_EQ(results, std::vector<AdsResult>{c.expected});
  ASSERT_EQ(ads.journal().shown.empty(), c.network == nullptr);
  if (c.network) {
    EXPECT_EQ(ads.journal().shown.back().network, c.network);
  }
}

// Error and NoFill both pass the request on. FallbackSkipped, for example, finds nothing in the
// two primary sources, plays the fallback ad, and its ClosedEarly comes back as Skipped. In
// NothingAnywhere the Earned outcome plays no part, as no ad is there to give it.
INSTANTIATE_TEST_SUITE_P(
    Sources, RewardedChainTest,
    ::testing::Values(
        RewardedSource{"PrimaryRewarded", AdLoadResult::Fill, AdLoadResult::Fill, AdLoadResult::Fill,
                       eng::AdOutcome::Earned, AdsResult::Finished, "primary"},
        RewardedSource{"RewardedInterstitial", AdLoadResult::NoFill, AdLoadResult::Fill, AdLoadResult::Fill,
                       eng::AdOutcome::Earned, AdsResult::Finished, "primary"},
        RewardedSource{"FallbackWatched", AdLoadResult::Error, AdLoadResult::NoFill, AdLoadResult::Fill,
                       eng::AdOutcome::Earned, AdsResult::Finished, "fallback"},
        RewardedSource{"FallbackSkipped", AdLoadResult::NoFill, AdLoadResult::NoFill, AdLoadResult::Fill,
                       eng::AdOutcome::ClosedEarly, AdsResult::Skipped, "fallback"},
        RewardedSource{"FallbackOtherState", AdLoadResult::NoFill, AdLoadResult::NoFill, AdLoadResult::Fill,
                       eng::AdOutcome::Other, AdsResult::Failed, "fallback"},
        RewardedSource{"NothingAnywhere", AdLoadResult::NoFill, AdLoadResult::NoFill, AdLoadResult::NoFill,
                       eng::AdOutcome::Earned, AdsResult::Failed, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A primary ad that ends without a reward leaves the callback uncalled, where the fallback reports
// Skipped or Failed, so a caller cannot count on an answer to every request.
TEST_F(AdsManagerTest, APrimaryRewardedAdClosedEarlyOrFailingToOpenAnswersNothing) {
  primary(AdFormat::Rewarded).outcome = eng::AdOutcome::ClosedEarly;
  AdsManager& ads = startAds();
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(8);
  EXPECT_TRUE(results.empty());
  ASSERT_FALSE(ads.journal().shown.empty());
  EXPECT_EQ(ads.journal().shown.back().ended, "closed");

  primary(AdFormat::Rewarded).showFails = true;
  stepSeconds(1);  // the closed ad was asked for again
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(8);
  EXPECT_TRUE(results.empty());
  // Tells a failed opening apart from finding no ad, which would have answered Failed.
  EXPECT_TRUE(eng::Log::contains("Rewarded ad failed to open full screen content with error : "));
}

TEST_F(AdsManagerTest, ALaterFallbackRequestTakesOverThePendingCallbackAndItPaysOnce) {
  primary(AdFormat::Rewarded).load = AdLoadResult::NoFill;
  primary(AdFormat::RewardedInterstitial).load = AdLoadResult::NoFill;
  fallback(AdFormat::Rewarded).reloadDuringShow = true;  // the network says "loaded" again mid-show
  AdsManager& ads = startAds();
  std::vector<AdsResult> first, second;
  ads.ShowRewardBasedVideo([&](AdsResult r) { first.push_back(r); });
  // Half a second lands while the first ad is still playing; the mid-show reload has set
  // LoadTarvoReward again, which lets the second request reach the fallback instead of answering
  // Failed.
  stepSeconds(0.5f);
  ASSERT_TRUE(ads.LoadTarvoReward);
  ads.ShowRewardBasedVideo([&](AdsResult r) { second.push_back(r); });
  stepSeconds(10);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<AdsResult>{AdsResult::Finished});
}

TEST_F(AdsManagerTest, AFallbackRewardedAdThatFailsToShowIsNotLoadedAgain) {
  primary(AdFormat::Rewarded).load = AdLoadResult::NoFill;
  primary(AdFormat::RewardedInterstitial).load = AdLoadResult::NoFill;
  fallback(AdFormat::Rewarded).showFails = true;
  AdsManager& ads = startAds();
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(3);
  EXPECT_TRUE(results.empty());  // a show failure answers nothing
  EXPECT_FALSE(ads.LoadTarvoReward);
  ASSERT_EQ(ads.journal().fallbackFailures.size(), 1u);
  // Both primary sources are empty and the fallback was not reloaded, so this request runs out of
  // sources and answers inside the call, before any further step.
  ads.ShowRewardBasedVideo(collect());
  EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Failed});
}

TEST_F(AdsManagerTest, AnInterstitialAskedForWhileAnotherAdIsInFrontIsSkippedQuietly) {
  AdsManager& ads = startAds();
  ads.ShowRewardBasedVideo(collect());
  step(2);
  ASSERT_TRUE(fullScreenShowing());
  ads.ShowInterstitial();  // say, the pause panel opened behind the video
  step(2);
  // No such line means the interstitial was held back before trying to open, not refused while
  // opening.
  EXPECT_FALSE(eng::Log::contains("failed to open full screen content"));
  ASSERT_EQ(ads.journal().shown.size(), 1u);
  EXPECT_EQ(ads.journal().shown[0].format, "rewarded");
  EXPECT_TRUE(ads.interstitialAd && ads.interstitialAd->canShow());  // still held for later
}

TEST_F(AdsManagerTest, InterstitialsReloadAfterCloseButAFailedLoadStaysEmpty) {
  // Timeline from the show: the ad closes at about 4 s, the check after 1 + 4 s comes about 1 s
  // later, the next about 2.5 s after the close and the last about 3.5 s, past the 3 s block.
  primary(AdFormat::Interstitial).closeAfterSeconds = 4;
  AdsManager& ads = startAds();
  auto& net = hub().primary();
  EXPECT_EQ(net.loadRequests(AdFormat::Interstitial), 1);
  ads.ShowInterstitial();
  stepSeconds(1);
  EXPECT_TRUE(fullScreenShowing());
  EXPECT_FALSE(ads.Showappopenad);
  stepSeconds(4);
  EXPECT_FALSE(fullScreenShowing());
  EXPECT_EQ(net.loadRequests(AdFormat::Interstitial), 2);
  EXPECT_FALSE(ads.Showappopenad);  // blocked for 3 s after the close (about 1 s ago)
  stepSeconds(1.5f);
  EXPECT_FALSE(ads.Showappopenad);
  stepSeconds(1);
  EXPECT_TRUE(ads.Showappopenad);

  // A failed load is not retried; the fallback placement answers instead.
  primary(AdFormat::Interstitial).load = AdLoadResult::Error;
  // This plays the ad already loaded by the second request; the new Error setting hits the third,
  // made when it closes.
  ads.ShowInterstitial();
  stepSeconds(6);
  EXPECT_EQ(net.loadRequests(AdFormat::Interstitial), 3);
  ads.ShowInterstitial();
  stepSeconds(1);
  // The count stays at 3: showing with no primary ad in hand goes to the fallback without asking
  // the primary for a load.
  EXPECT_EQ(net.loadRequests(AdFormat::Interstitial), 3);
  ASSERT_FALSE(ads.journal().shown.empty());
  EXPECT_EQ(ads.journal().shown.back().network, "fallback");
}

TEST_F(AdsManagerTest, OfflineNoInterstitialAndRewardedFailsAtOnce) {
  settings().online = false;
  AdsManager& ads = startAds();
  ads.ShowInterstitial();
  ads.ShowRewardBasedVideo(collect());
  EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Failed});
  stepSeconds(2);
  EXPECT_FALSE(fullScreenShowing());
  EXPECT_TRUE(ads.journal().fallbackShows.empty());
}

TEST_F(AdsManagerTest, NeverInitialisedTheManagerStillAnswersQuietly) {
  load([](eng::Scene&) {});
  AdsManager* ads = AdsManager::Instance();
  ads->ShowBannerTop();
  ads->HideAllBannerAds();
  ads->ShowInterstitial();
  ads->ShowRewardBasedVideo(collect());
  stepSeconds(1);
  EXPECT_FALSE(AdsManager::isInitialized);
  EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Failed});
  EXPECT_FALSE(fullScreenShowing());
}

TEST_F(AdsManagerTest, AnOutcomeArrivingAfterItsSceneOrOwnerIsGoneIsDropped) {
  AdsManager& ads = startAds();
  app.scenes().add("Other", [](eng::Scene&) {});
  // The player leaves the screen while the ad plays (a load already under way).
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(1);
  // The manager is used again after this, so it has to outlive the scene it was started in; the
  // pending answer is what ends with the scene.
  app.scenes().load("Other");
  stepSeconds(8);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ads.journal().callbacks.empty());

  // With an owner: its removal drops the outcome, even in the same scene.
  eng::Object* screen = scene().createObject("DailyScreen");
  struct Screen : eng::Component {};
  Screen* owner = screen->addComponent<Screen>();
  ads.ShowRewardBasedVideo(collect(), owner);
  stepSeconds(1);
  // The scene stays loaded here, so it is the owner's removal alone that cancels the answer.
  screen->destroy();
  stepSeconds(8);
  EXPECT_TRUE(results.empty());
  // The scene's own later request still pays.
  ads.ShowRewardBasedVideo(collect());
  stepSeconds(8);
  EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Finished});
}

TEST_F(AdsManagerTest, InitialisationHappensOncePerProcess) {
  AdsManager& ads = startAds();
  auto first = ads.bannerView;
  // A second call must neither build new views nor ask for more ads; either would show in the two
  // checks after the step.
  ads.InitializeAds();
  stepSeconds(1);
  EXPECT_EQ(ads.bannerView, first);
  EXPECT_EQ(hub().primary().loadRequests(AdFormat::Interstitial), 1);
  EXPECT_TRUE(eng::Log::contains("Ads Initialised !!"));
  EXPECT_TRUE(eng::Log::contains("Adapter: SimulatedPrimaryAdapter is initialized."));
  EXPECT_TRUE(ads.fallbackInitialized());
}

TEST_F(AdsManagerTest, APanelWithMyAdPutsTheTopBannerBackWhenItCloses) {
  AdsManager& ads = startAds();
  eng::Object* panel = scene().createObject("Panel_Wait");
  panel->addComponent<MyAd>();
  // Hidden first so that the visible top banner at the end can come only from the panel closing.
  ads.HideQuendoBannerTop();
  ads.ShowBannerRectangle();
  // Drops what the setup and the component's own arrival recorded, leaving just the calls made by
  // closing.
  ads.clearRequests();
  panel->setActive(false);
  std::vector<std::string> ops;
  for (const auto& r : ads.requests()) ops.push_back(r.operation);
  EXPECT_EQ(ops, (std::vector<std::string>{"HideQuendoBannerRectangle", "ShowBannerTop"}));
  EXPECT_TRUE(ads.bannerView->visible());
  EXPECT_FALSE(ads.rectBannerView->visible());
}

}  // namespace
