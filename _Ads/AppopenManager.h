#pragma once
// Holds one loaded app-open ad of the primary network and shows it on request. A plain object,
// created on first use; one per App (it goes when the App shuts down).
#include <memory>
#include <string>

#include "engine/services/PrimaryAdNetwork.h"

class AppopenManager {
public:
  // The active scene at this build position (the city) never shows an app-open ad.
  static constexpr int kNoAppOpenBuildIndex = 3;

  std::string QuendoAppOpenID;  // copied in by the start-up
  std::shared_ptr<eng::PrimaryAd> appOpenAd;
  static AppopenManager* instance;

  static AppopenManager* Instance();

  void LoadAd();
  void DestroyAd();
  void ShowAdIfAvailable();

private:
  void attachHandlers(const std::shared_ptr<eng::PrimaryAd>& ad);
};
