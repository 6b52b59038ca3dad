// The ads start-up, the consent flow and the remote switch.
#include "tests/_Ads/AdsFixture.h"

#include "_Ads/AdsSetup.h"
#include "_Ads/GDPRScript.h"
#include "_Ads/RemoteConfig.h"
#include "engine/services/ConsentService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Ui.h"

using namespace adstest;

namespace {

// Loads the ads start-up, or a scene holding just one of its scripts, against simulated services
// and checks what reaches the store, the ads objects and the consent form. Each test sets the
// settings and the stored switch first, then loads a scene, since the scripts act on them as the
// scene runs, and then steps time so that delayed answers can arrive. The stored switch links the
// parts: the launch goes by the value it finds, while a remote fetch writes the value for a later
// launch. Several tests swap scenes part-way to see what an answer does once the scene that asked
// is gone.
struct StartupTest : AdsFixture {
  void boot() {
    load([](eng::Scene& s) { Ads::AddAdsStartup(s, "City"); }, "Boot");
    stepSeconds(1.5f);
  }
  eng::ConsentService& consent() { return hub().consent(); }
};

TEST_F(StartupTest, AFreshStoreGetsTheSwitchAndTheAdsStartHidden) {
  boot();
  // Checking the key as well as its value tells a 0 that was written from a key that was never
  // stored.
  ASSERT_TRUE(store().hasKey(SaveKeys::RemoveAds));
  EXPECT_EQ(store().getInt(SaveKeys::RemoveAds), 0);
  AdsManager& ads = *AdsManager::Instance();
  EXPECT_TRUE(AdsManager::isInitialized);
  EXPECT_EQ(ads.QuendoIntersID, "test-interstitial");
  EXPECT_EQ(AppopenManager::Instance()->QuendoAppOpenID, "test-app-open");
  EXPECT_EQ(AppopenManager::Instance()->NoAppOpenScene, "City");
  // Fatal on failure, because the lines below dereference the banner. It must be loaded yet not
  // visible: loading at start-up must not put it on screen.
  ASSERT_TRUE(ads.bannerView);
  EXPECT_TRUE(ads.bannerView->loaded());
  EXPECT_FALSE(ads.bannerView->visible());
  EXPECT_FALSE(ads.rectBannerView->visible());
  EXPECT_FALSE(ads.adaptivebannerView->visible());
  EXPECT_TRUE(ads.interstitialAd);
  EXPECT_TRUE(ads.LoadTarvoReward);
}

TEST_F(StartupTest, SwitchedOffAtLaunchNoAdIsEverLoaded) {
  // A stored 1 means ads are removed. The remote answer False arrives after the launch has already
  // gone by that 1, so the store ends at 0 while nothing was initialized or requested.
  store().setInt(SaveKeys::RemoveAds, 1);
  settings().remoteRemoveAds = eng::RemoteBool::False;
  boot();
  EXPECT_FALSE(AdsManager::isInitialized);
  EXPECT_EQ(hub().primary().loadRequests(eng::AdFormat::Interstitial), 0);
  // The fetch turns ads on for the next launch only.
  EXPECT_EQ(store().getInt(SaveKeys::RemoveAds), 0);
  // Even with the store now at 0, asking for a banner in this run must not create one.
  AdsManager::Instance()->ShowBannerTop();
  EXPECT_FALSE(AdsManager::Instance()->bannerView);
}

TEST_F(StartupTest, RemoteSwitchFromAFetchAndKeptWhenTheFetchFails) {
  // `stored` is the switch before the fetch and `expected` the switch after it.
  struct Case {
    const char* name;
    bool online, reachable, signIn;
    eng::RemoteBool remote;
    int stored, expected;
  };
  // Where a fetch should change nothing, the remote value is the opposite of the stored one, so a
  // wrong write would show: offline starts at 1 with remote False and must stay 1. A fetch that
  // succeeds without the key still writes, taking 1 to 0.
  const Case cases[] = {
      // First: once signed in, the service stays signed in for the process.
      {"sign-in fails", true, true, false, eng::RemoteBool::True, 0, 0},
      {"remote true", true, true, true, eng::RemoteBool::True, 0, 1},
      {"remote false", true, true, true, eng::RemoteBool::False, 1, 0},
      {"no such key", true, true, true, eng::RemoteBool::Missing, 1, 0},
      {"offline keeps", false, true, true, eng::RemoteBool::False, 1, 1},
      {"unreachable keeps", true, false, true, eng::RemoteBool::True, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().online = c.online;
    settings().remoteReachable = c.reachable;
    settings().remoteSignInOk = c.signIn;
    settings().remoteRemoveAds = c.remote;
    store().setInt(SaveKeys::RemoveAds, c.stored);
    load([](eng::Scene& s) { s.createObject("Remote")->addComponent<RemoteConfig>(); }, "Remote" + std::to_string(n++));
    stepSeconds(1.5f);
    EXPECT_EQ(store().getInt(SaveKeys::RemoveAds), c.expected);
  }
}

TEST_F(StartupTest, TheSwitchIsWrittenWhicheverSceneShowsWhenTheAnswerComes) {
  // The splash hands over after a few seconds; a slow network answers later.
  struct Case {
    const char* name;
    float leaveAfter, delay;
  };
  // In the first case the scene is left at 1 s while the delay is 3 s, so the answer falls in the
  // menu scene; in the last, 0.2 s is over well before the hand-over.
  const Case cases[] = {
      {"answer after the hand-over", 1.0f, 3.0f},
      {"hand-over while signing in", 0.05f, 0.5f},
      {"answer before the hand-over", 1.0f, 0.2f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().remoteRemoveAds = eng::RemoteBool::True;
    settings().remoteDelaySeconds = c.delay;
    store().setInt(SaveKeys::RemoveAds, 0);
    // The fetch list keeps growing across the cases, so each one compares with the count before
    // its own load: exactly one more means the hand-over neither lost nor repeated the fetch.
    const size_t before = hub().remoteConfig().fetches().size();
    load([](eng::Scene& s) { s.createObject("Remote")->addComponent<RemoteConfig>(); }, "Boot" + std::to_string(n));
    stepSeconds(c.leaveAfter);
    load([](eng::Scene&) {}, "Menu" + std::to_string(n++));
    // Long enough to outlast the longest delay of 3 s, wherever the hand-over fell.
    stepSeconds(4);
    ASSERT_EQ(hub().remoteConfig().fetches().size(), before + 1);
    EXPECT_GE(hub().remoteConfig().fetches().back().completedFrame, 0);
    EXPECT_EQ(store().getInt(SaveKeys::RemoveAds), 1);
  }
}

TEST_F(StartupTest, TheConsentFormShowsWhileConsentIsRequired) {
  settings().consentStatus = eng::ConsentStatus::Required;
  boot();
  ASSERT_TRUE(consent().formVisible());
  EXPECT_EQ(consent().lastParameters().testDeviceIds, std::vector<std::string>{GDPRScript::kTestDeviceId});
  EXPECT_TRUE(consent().lastParameters().debugGeographyEea);
  // Dismissed while still required: loaded and shown again.
  EXPECT_TRUE(eng::Ui::tap("ConsentForm_Close"));
  stepSeconds(0.5f);
  EXPECT_TRUE(consent().formVisible());
  // Two shows and two loads: the second show needed a form loaded anew, not the dismissed one.
  EXPECT_EQ(consent().formShows(), 2);
  EXPECT_EQ(consent().formLoads(), 2);
  EXPECT_TRUE(eng::Ui::tap("ConsentForm_Consent"));
  stepSeconds(1);
  EXPECT_FALSE(consent().formVisible());
  EXPECT_EQ(consent().consentStatus(), eng::ConsentStatus::Obtained);
  // Still 2, so closing the form by consenting does not bring it back as dismissing it did.
  EXPECT_EQ(consent().formShows(), 2);
}

TEST_F(StartupTest, NoFormWhenConsentIsNotRequiredOrTheUpdateFails) {
  // The second pass sets consent to Required, so the failed update alone must hold the form back.
  for (bool fails : {false, true}) {
    settings().consentStatus = fails ? eng::ConsentStatus::Required : eng::ConsentStatus::NotRequired;
    settings().consentUpdateFails = fails;
    load([](eng::Scene& s) { s.createObject("Consent")->addComponent<GDPRScript>(); }, fails ? "B" : "A");
    stepSeconds(1);
    EXPECT_FALSE(consent().formVisible());
    EXPECT_EQ(consent().formShows(), 0);
  }
  EXPECT_TRUE(eng::Log::contains("Consent information update failed"));
}

TEST_F(StartupTest, AConsentAnswerAfterItsSceneIsGoneShowsNoForm) {
  settings().consentStatus = eng::ConsentStatus::Required;
  load([](eng::Scene& s) { s.createObject("Consent")->addComponent<GDPRScript>(); }, "Boot");
  // One step lets the script send its request; the scene is then replaced before the answer is
  // handled.
  step();
  load([](eng::Scene&) {}, "Menu");
  stepSeconds(1);
  // Proves that the request really went out, so the zero shows below are not just a script that
  // never started.
  EXPECT_EQ(consent().updates(), 1);
  EXPECT_EQ(consent().formShows(), 0);
}

}  // namespace
