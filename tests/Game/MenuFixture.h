#pragma once
// The game's real menu scenes, loaded headless from the build list, with taps by object name and
// the phone's clock under the test's control.
#include <string>

#include "Game/Clips/GameClips.h"
#include "_Ads/AdsManager.h"
#include "Game/Scripts/Menu.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/SimSettings.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/LaunchSettings.h"
#include "tests/support/SceneFixture.h"

namespace gametest {

struct MenuFixture : eng::test::SceneFixture {
  MenuFixture() {
    Clips::LoadGameClips();
    Scenes::RegisterGameScenes(app.scenes());
    eng::SimSettings::reset();
    for (auto* list : {&eng::SimSettings::get().primary, &eng::SimSettings::get().fallback})
      for (auto& b : *list) b.delayFrames = 2;
    AdsManager::Instance()->clearRequests();
    PhoneServices::SetClock(utc("2030-05-01T10:00:00.0000000Z"));
    Menu::fromMenu = false;
    Scenes::LaunchSettings::current() = {};
  }
  ~MenuFixture() override { eng::SimSettings::reset(); }

  // The ad manager configured and started as the splash's start-up does it.
  void startAds() {
    AdsManager* ads = AdsManager::Instance();
    ads->QuendoBannerID = "b";
    ads->QuendoAdaptiveBannerID = "ab";
    ads->RectBannerID = "rb";
    ads->QuendoIntersID = "i";
    ads->myQuendoRewardedID = "r";
    ads->QuendoRewardedIntersID = "ri";
    ads->TarvoGameID = "42";
    ads->InitializeAds();
    stepSeconds(0.2f);
  }
  // No network has a rewarded ad: a request fails at once.
  void noRewardedAds() {
    auto& sim = eng::SimSettings::get();
    for (auto f : {eng::AdFormat::Rewarded, eng::AdFormat::RewardedInterstitial}) {
      sim.behaviour(eng::AdNetwork::Primary, f).load = eng::AdLoadResult::NoFill;
      sim.behaviour(eng::AdNetwork::Fallback, f).load = eng::AdLoadResult::NoFill;
    }
  }
  // Long enough for a rewarded ad to be watched to its reward and closed.
  void watchAd() { stepSeconds(8.0f); }

  static PhoneServices::Clock::time_point utc(const std::string& text) {
    PhoneServices::Clock::time_point t;
    EXPECT_TRUE(PhoneServices::ParseRoundTrip(text, t)) << text;
    return t;
  }

  void open(const std::string& scene) {
    ASSERT_TRUE(app.scenes().loadNow(scene));
    step();
  }
  std::string sceneName() { return app.scenes().active() ? app.scenes().active()->name() : ""; }
  bool tap(const std::string& name) {
    bool ok = eng::Ui::tap(name);
    step();
    return ok;
  }
  bool shown(const std::string& name) const { return eng::World::current().find(name) != nullptr; }
  std::string text(const std::string& name) const {
    eng::Object* o = eng::World::current().find(name);
    eng::Text* t = o ? o->getComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  int requests(const std::string& op) const {
    int n = 0;
    for (const auto& r : AdsManager::Instance()->requests()) n += r.operation == op;
    return n;
  }
  // Steps until the active scene is `name` (loads finish at the end of a frame).
  bool reach(const std::string& name, float seconds = 10) {
    return stepUntil([&] { return sceneName() == name; }, seconds);
  }
};

}  // namespace gametest
