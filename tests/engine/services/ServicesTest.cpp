// The simulated platform services: answers arrive later than the call, as the settings say.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/ConsentService.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/SimSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/SceneFixture.h"

namespace {

// Drives the simulated platform services through a scene fixture and checks what they answer and
// when. Each test sets the behaviour it wants in the shared settings, makes a call on the hub, and
// steps frames or seconds until the callbacks have arrived; these record into locals that are then
// compared. The settings are one process-wide object, so the fixture resets them before and after
// every test and no outcome or delay leaks into the next. A check made before the first step after
// a call shows what changes at once, a check after it what waits for a frame.
struct ServicesTest : eng::test::SceneFixture {
  ServicesTest() {
    eng::SimSettings::reset();
    load([](eng::Scene&) {});
  }
  ~ServicesTest() override { eng::SimSettings::reset(); }
  eng::ServiceHub& hub() { return eng::ServiceHub::current(); }
  eng::SimSettings& settings() { return eng::SimSettings::get(); }
};

TEST_F(ServicesTest, PostedCallbacksRunOnALaterFrameInOrder) {
  std::vector<int> ran;
  hub().post([&] { ran.push_back(1); });
  hub().post([&] { ran.push_back(2); });
  // The second argument is a delay in frames. After one step the list is {1, 2}; two more steps,
  // three in all, add the 3.
  hub().post([&] { ran.push_back(3); }, 3);
  EXPECT_TRUE(ran.empty());
  step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  step(2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(ServicesTest, LoadsAnswerAsTheFormatIsSet) {
  struct Case {
    eng::AdLoadResult result;
    bool filled;
  };
  for (Case c : {Case{eng::AdLoadResult::Fill, true}, Case{eng::AdLoadResult::NoFill, false},
                 Case{eng::AdLoadResult::Error, false}, Case{eng::AdLoadResult::Loaded, true}}) {
    // A reference into the live settings, so each case overwrites the behaviour the previous one
    // left.
    auto& b = settings().behaviour(eng::AdNetwork::Primary, eng::AdFormat::Interstitial);
    b.load = c.result;
    b.delayFrames = 5;
    int answers = 0;
    bool filled = false;
    hub().primary().load(eng::AdFormat::Interstitial, "unit", "kw", [&](auto ad, const std::string& error) {
      ++answers;
      // A fill needs both an ad and an empty error; NoFill and Error must miss at least one of
      // them.
      filled = ad && error.empty();
    });
    // With a delay of 5 the answer is still out after 4 steps and there after the fifth. Loaded
    // ignores the delay and answers on the first step, so the step that follows proves it does not
    // answer a second time.
    step(c.result == eng::AdLoadResult::Loaded ? 1 : 4);
    EXPECT_EQ(answers, c.result == eng::AdLoadResult::Loaded ? 1 : 0);
    step(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(filled, c.filled);
  }
}

TEST_F(ServicesTest, ARewardedAdShowsItsCountdownAndEndsAsThePlayerDoes) {
  // The unit's reward is the game's to name; the network passes it on.
  hub().primary().setReward("unit", {"gems", 3});
  for (auto outcome : {eng::AdOutcome::Earned, eng::AdOutcome::ClosedEarly}) {
    auto& b = settings().behaviour(eng::AdNetwork::Primary, eng::AdFormat::Rewarded);
    b.outcome = outcome;
    b.delayFrames = 0;
    // Declared outside the callback because the load answers on a later frame; the captured
    // pointer then keeps the ad for the rest of the round.
    std::shared_ptr<eng::PrimaryAd> ad;
    hub().primary().load(eng::AdFormat::Rewarded, "unit", "", [&](auto a, const std::string&) { ad = a; });
    step();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->onOpened = [&] { events.push_back("opened"); };
    ad->onRewardEarned = [&](const std::string& type, double amount) {
      // The amount arrives as a double; without the cast to int, to_string would give "3.000000"
      // instead of "3".
      events.push_back("reward " + type + " " + std::to_string(int(amount)));
    };
    ad->onClosed = [&] { events.push_back("closed"); };
    ad->show();
    // Checked before any frame has run: the ad is spent by the call to show(), not when the
    // overlay appears.
    EXPECT_FALSE(ad->canShow());
    step();
    EXPECT_TRUE(hub().fullScreen().showing());
    ASSERT_TRUE(find("AdOverlay_Countdown"));
    EXPECT_TRUE(find("AdOverlay_Close"));  // a rewarded ad may always be closed
    // Nobody taps here. The simulated player ends the ad by the configured outcome, and 8 seconds
    // are enough for both outcomes. The reward must come between opened and closed, so a game can
    // settle it by the time the ad closes.
    stepSeconds(8);
    EXPECT_FALSE(hub().fullScreen().showing());
    if (outcome == eng::AdOutcome::Earned)
      EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward gems 3", "closed"}));
    else
      EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  }
}

TEST_F(ServicesTest, TheCloseButtonEndsAnInterstitialOnceItsCountdownIsOver) {
  auto& b = settings().behaviour(eng::AdNetwork::Primary, eng::AdFormat::Interstitial);
  b.closeAfterSeconds = -1;  // the player uses the button
  b.delayFrames = 0;
  std::shared_ptr<eng::PrimaryAd> ad;
  hub().primary().load(eng::AdFormat::Interstitial, "unit", "", [&](auto a, const std::string&) { ad = a; });
  step();
  bool closed = false;
  ad->onClosed = [&] { closed = true; };
  ad->show();
  step();
  EXPECT_TRUE(find("AdOverlay_Countdown"));
  EXPECT_FALSE(find("AdOverlay_Close"));  // not before the countdown ends
  // Steps slightly past the countdown, so the button exists when it is tapped; the tap itself must
  // report success.
  stepSeconds(eng::SimSettings::kCloseButtonSeconds + 0.1f);
  EXPECT_TRUE(eng::Ui::tap("AdOverlay_Close"));
  step();
  EXPECT_TRUE(closed);
  // Shown once only.
  std::string error;
  // The same ad object is shown a second time. The refusal comes through this callback with a
  // message, so a frame is stepped before looking.
  ad->onFailedToOpen = [&](const std::string& e) { error = e; };
  ad->show();
  step();
  EXPECT_FALSE(error.empty());
}

TEST_F(ServicesTest, FallbackPlacementsNeedInitialisationAndALoadBeforeAShow) {
  auto& net = hub().fallback();
  std::vector<std::string> events;
  eng::FallbackShowListener show;
  show.failure = [&](const std::string& p, const std::string& kind, const std::string&) { events.push_back("fail " + p + " " + kind); };
  show.complete = [&](const std::string& p, eng::FallbackCompletion s) {
    events.push_back("complete " + p + (s == eng::FallbackCompletion::Completed ? " completed" : " skipped"));
  };
  // Shown before initialize(), which must fail with NOT_INITIALIZED rather than stay silent. The
  // step delivers that failure before the network is set up, which keeps it first in the list.
  net.show("Rewarded_Android", show);
  step();
  net.initialize("1234", false, {[&] { events.push_back("init"); }, {}});
  stepSeconds(0.5f);
  // ClosedEarly is what turns the completion into "skipped" below.
  settings().behaviour(eng::AdNetwork::Fallback, eng::AdFormat::Rewarded).outcome = eng::AdOutcome::ClosedEarly;
  net.load("Rewarded_Android", {[&](const std::string& p) { events.push_back("loaded " + p); }, {}});
  stepSeconds(1);
  net.show("Rewarded_Android", show);
  // No frame has passed since show(), so the loaded ad is used up by the call; another show would
  // need another load.
  EXPECT_FALSE(net.isLoaded("Rewarded_Android"));
  stepSeconds(3);
  // Comparing the whole list checks the order too, and that no event came twice or unasked.
  EXPECT_EQ(events, (std::vector<std::string>{"fail Rewarded_Android NOT_INITIALIZED", "init", "loaded Rewarded_Android",
                                              "complete Rewarded_Android skipped"}));
}

TEST_F(ServicesTest, TheConsentFormIsADialogThatCloseLeavesRequired) {
  settings().consentStatus = eng::ConsentStatus::Required;
  auto& consent = hub().consent();
  // The required status set above is not visible yet: the service reports Unknown until an info
  // update has answered.
  EXPECT_EQ(consent.consentStatus(), eng::ConsentStatus::Unknown);
  bool updated = false;
  consent.requestConsentInfoUpdate({}, [&](const std::string& e) { updated = e.empty(); });
  stepSeconds(0.5f);
  ASSERT_TRUE(updated);
  EXPECT_EQ(consent.consentStatus(), eng::ConsentStatus::Required);
  std::shared_ptr<eng::ConsentForm> form;
  consent.loadConsentForm([&](auto f, const std::string&) { form = f; });
  stepSeconds(0.5f);
  ASSERT_TRUE(form);
  int dismissals = 0;
  form->show([&](const std::string&) { ++dismissals; });
  step();
  EXPECT_TRUE(consent.formVisible());
  EXPECT_TRUE(eng::Ui::tap("ConsentForm_Close"));
  step(2);
  EXPECT_EQ(dismissals, 1);
  // Closing dismisses the form without giving consent, so the status stays Required. Unlike an ad,
  // the same form object can be shown again.
  EXPECT_EQ(consent.consentStatus(), eng::ConsentStatus::Required);
  form->show([&](const std::string&) { ++dismissals; });
  step();
  EXPECT_TRUE(eng::Ui::tap("ConsentForm_Consent"));
  step(2);
  EXPECT_EQ(dismissals, 2);
  EXPECT_EQ(consent.consentStatus(), eng::ConsentStatus::Obtained);
  EXPECT_EQ(consent.formShows(), 2);
}

TEST_F(ServicesTest, RemoteFetchesDeliverTheSwitchOrFailWithoutAConnection) {
  auto& remote = hub().remoteConfig();
  std::vector<eng::RemoteFetchResponse> answers;
  remote.addFetchCompleted([&](const eng::RemoteFetchResponse& r) { answers.push_back(r); });
  settings().remoteRemoveAds = eng::RemoteBool::True;
  remote.fetchConfigs({}, {});
  // The connection drops after the call but before its answer, and the fetch still fails, so being
  // online when the call is made is not enough.
  eng::PlatformServices::setOnline(false);
  stepSeconds(1);
  eng::PlatformServices::setOnline(true);
  remote.fetchConfigs({}, {});
  stepSeconds(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[0].ok);
  EXPECT_TRUE(answers[1].ok);
  EXPECT_TRUE(remote.appConfigBool("RemoveAds"));
  EXPECT_FALSE(remote.appConfigBool("Other"));
  ASSERT_EQ(remote.fetches().size(), 2u);
  // A failed fetch is recorded without a value for the switch, which differs from a value of
  // false. The next check compares an optional with true and passes only if it holds true.
  EXPECT_FALSE(remote.fetches()[0].removeAds.has_value());
  EXPECT_EQ(remote.fetches()[1].removeAds, true);
}

TEST_F(ServicesTest, TheUniversalClockIsSettableAndRunsOnWithRealTime) {
  auto t = eng::PlatformServices::parseIso("2026-02-28T23:59:30Z");
  ASSERT_TRUE(t);
  eng::PlatformServices::setUtc(*t);
  // 23:59:30 plus 60 seconds is 00:00:30 on the next day, and as 2026 is no leap year that day is
  // the first of March.
  stepSeconds(60);
  EXPECT_EQ(eng::PlatformServices::utcIso(), "2026-03-01T00:00:30Z");
  eng::PlatformServices::advanceUtc(24 * 3600);
  EXPECT_EQ(eng::PlatformServices::utcIso(), "2026-03-02T00:00:30Z");
  // Among these are a 29 February outside a leap year, a month 13, a space in place of the T, and
  // an hour 24.
  for (const char* bad : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "", "2026-01-01T24:00:00Z"})
    EXPECT_FALSE(eng::PlatformServices::parseIso(bad)) << bad;
  // 2024 is a leap year, so this date exists; the text also shows that the closing Z may be left
  // out.
  EXPECT_TRUE(eng::PlatformServices::parseIso("2024-02-29T12:00:00"));
  eng::PlatformServices::share("Play this", "https://example.invalid/app");
  ASSERT_EQ(eng::PlatformServices::shares().size(), 1u);
  EXPECT_EQ(eng::PlatformServices::shares()[0].link, "https://example.invalid/app");
}

TEST_F(ServicesTest, AFullScreenAdIsDrawnOverTheGameCanvases) {
  // A game canvas of the active scene with a high sort order of its own.
  const glm::vec4 gameRed{1, 0, 0, 1};
  eng::Canvas* game = eng::UiFactory::canvas(scene(), "Game", {1920, 1080}, 0.5f, 500);
  eng::UiFactory::panel(&game->object(), "Red", gameRed)->rectTransform()->stretch();
  settings().behaviour(eng::AdNetwork::Primary, eng::AdFormat::Interstitial).delayFrames = 0;
  std::shared_ptr<eng::PrimaryAd> ad;
  hub().primary().load(eng::AdFormat::Interstitial, "unit", "", [&](auto a, const std::string&) { ad = a; });
  step();
  ad->show();
  step(2);
  ASSERT_TRUE(hub().fullScreen().showing());
  eng::Batch2D batch;
  eng::collectOverlays(app, batch, 1920, 1080);
  // Vertices are drawn in list order, so the higher last index lies on top. Both start at -1,
  // meaning not drawn: the first check rules that out for the red, and being greater than lastRed
  // rules it out for the ad.
  long lastRed = -1, lastAdBackground = -1;
  const auto& v = batch.vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].color == gameRed) lastRed = long(i);
    if (glm::all(glm::lessThan(glm::abs(v[i].color - glm::vec4(0.06f, 0.07f, 0.10f, 1.0f)), glm::vec4(1e-4f))))
      lastAdBackground = long(i);
  }
  ASSERT_GE(lastRed, 0);
  EXPECT_GT(lastAdBackground, lastRed);
  // Presses land on the ad too.
  eng::Graphic* hit = eng::Ui::raycast({960, 540});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "AdOverlay_FullScreen");
}

}  // namespace

namespace {

bool near(const eng::Rect& a, const eng::Rect& b) {
  // One pixel of slack on each value, because the expected rectangles are whole pixels worked out
  // from dp sizes.
  return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
         std::abs(a.height - b.height) < 1;
}

}  // namespace

// Docked banners are strips the game lays out around; anything else is a spot placed in what the
// strips leave. Hidden or unloaded banners take nothing; the screen's size counts at every ask.
TEST_F(ServicesTest, DrawnBannersReserveStripsAndSpotsOfTheScreen) {
  settings().behaviour(eng::AdNetwork::Primary, eng::AdFormat::Banner).delayFrames = 0;
  auto& net = hub().primary();
  auto top = net.createBanner("a", eng::BannerSize::AdaptiveAnchored, eng::AdAnchor::Top);
  auto bottom = net.createBanner("s", eng::BannerSize::Standard, eng::AdAnchor::BottomLeft);
  auto rect = net.createBanner("r", eng::BannerSize::MediumRectangle, eng::AdAnchor::Right);
  struct Case {
    glm::ivec2 screen;
    bool top, bottom, rect;
    float topStrip, bottomStrip;
    // A spot's y counts from the bottom, and the rectangle is centred in the height the strips
    // leave. With only the top strip, (1080 - 163 - 657) / 2 = 130; with the bottom one too, 131 +
    // (1080 - 163 - 131 - 657) / 2 = 195.5, about 196. On the right edge x is the screen width
    // less its own.
    std::vector<eng::Rect> spots;
  };
  // 2340 x 1080: 2.63 px per dp, the adaptive banner 62 dp; 1280 x 720: 1.75 px per dp.
  const Case cases[] = {
      {{2340, 1080}, false, false, false, 0, 0, {}},
      {{2340, 1080}, true, false, false, 163, 0, {}},
      {{2340, 1080}, true, false, true, 163, 0, {{2340 - 788, 130, 788, 657}}},
      {{2340, 1080}, true, true, true, 163, 131, {{2340 - 788, 196, 788, 657}}},
      {{1280, 720}, false, false, true, 0, 0, {{1280 - 526, 141, 526, 438}}},
  };
  for (const Case& c : cases) {
    eng::Screen::setSize(c.screen.x, c.screen.y);
    for (auto [view, on] : {std::pair{top, c.top}, std::pair{bottom, c.bottom}, std::pair{rect, c.rect}}) {
      if (on) {
        view->show();
        // A banner is loaded once and reused by later cases, so the last case shows the rectangle
        // rescaled for the smaller screen and the two loaded but hidden strips taking no room.
        if (!view->loaded()) view->load();
      } else {
        view->hide();
      }
    }
    step(2);
    eng::Reservation r = net.reservation();
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    EXPECT_NEAR(r.strips.top, c.topStrip, 1);
    EXPECT_NEAR(r.strips.bottom, c.bottomStrip, 1);
    EXPECT_NEAR(eng::SafeArea::insets().top, c.topStrip, 1);
    ASSERT_EQ(r.spots.size(), c.spots.size());
    for (size_t i = 0; i < c.spots.size(); ++i)
      EXPECT_TRUE(near(r.spots[i], c.spots[i])) << r.spots[i].x << " " << r.spots[i].y;
    if (c.rect) {
      // The rectangle is drawn where it is reserved.
      eng::Rect drawn = rect->object()->getComponent<eng::RectTransform>()->screenRect();
      EXPECT_TRUE(near(drawn, c.spots.back())) << drawn.x << " " << drawn.y;
    }
  }
  // The screen size is shared state outside the fixture's settings, so it is put back here.
  eng::Screen::reset();
}
