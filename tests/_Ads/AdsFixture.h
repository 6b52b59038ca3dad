#pragma once
// A headless App with the simulated services at their defaults and an ad manager configured
// with test ids; loads answer after a few frames unless a test says otherwise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "_Ads/AdsManager.h"
#include "_Ads/AppopenManager.h"
#include "engine/core/Log.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/SimSettings.h"
#include "tests/support/SceneFixture.h"

namespace adstest {

struct AdsFixture : eng::test::SceneFixture {
  AdsFixture() {
    eng::SimSettings::reset();
    for (auto* list : {&settings().primary, &settings().fallback})
      for (auto& b : *list) b.delayFrames = 2;
  }
  ~AdsFixture() override { eng::SimSettings::reset(); }

  eng::SimSettings& settings() { return eng::SimSettings::get(); }
  eng::AdBehaviour& primary(eng::AdFormat f) { return settings().behaviour(eng::AdNetwork::Primary, f); }
  eng::AdBehaviour& fallback(eng::AdFormat f) { return settings().behaviour(eng::AdNetwork::Fallback, f); }
  eng::ServiceHub& hub() { return eng::ServiceHub::current(); }

  // A scene, then the manager configured and initialised as the start-up does it.
  AdsManager& startAds(const std::string& sceneName = "Menu") {
    load([](eng::Scene&) {}, sceneName);
    AdsManager* ads = AdsManager::Instance();
    ads->QuendoBannerID = "b";
    ads->QuendoAdaptiveBannerID = "ab";
    ads->RectBannerID = "rb";
    ads->QuendoIntersID = "i";
    ads->myQuendoRewardedID = "r";
    ads->QuendoRewardedIntersID = "ri";
    ads->TarvoGameID = "42";
    AppopenManager::Instance()->QuendoAppOpenID = "ao";
    ads->InitializeAds();
    ads->HideAllBannerAds();
    stepSeconds(1);
    return *ads;
  }

  bool fullScreenShowing() { return hub().fullScreen().showing(); }

  std::vector<AdsResult> results;
  AdsManager::RewardCallback collect() {
    return [this](AdsResult r) { results.push_back(r); };
  }
};

}  // namespace adstest
