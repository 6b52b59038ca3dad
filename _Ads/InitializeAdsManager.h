#pragma once
// The ads start-up: holds the ad configuration of its scene, hands it to the ad manager and the
// app-open manager, and initialises the ads unless "RemoveAds" switches them off. The ids are
// the networks' test-style ids until a release configuration sets its own.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/PrimaryAdNetwork.h"

class InitializeAdsManager : public eng::Component {
public:
  static InitializeAdsManager* Instance;

  std::string AppOpenID = "test-app-open";
  // The scene that never shows an app-open ad (the game names its city).
  std::string NoAppOpenScene;
  std::string SmallBannerID = "test-banner-320x50";
  eng::AdAnchor SmallBannerPosition = eng::AdAnchor::Top;
  std::string AdaptiveBannerID = "test-banner-adaptive";
  eng::AdAnchor AdaptiveBannerPosition = eng::AdAnchor::Top;
  std::string RectBannerID = "test-banner-300x250";
  eng::AdAnchor RectBannerPosition = eng::AdAnchor::Right;
  std::string InterstitialID = "test-interstitial";
  std::string RewardedID = "test-rewarded";
  std::string RewardedInterstitialID = "test-rewarded-interstitial";
  std::string myTarvoGameID = "1000001";

  void Awake() override;
  void Start() override;
};
