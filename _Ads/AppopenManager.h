#pragma once
// Holds one loaded app-open ad of the primary network and shows it on request. A plain object,
// created on first use; one per App (it goes when the App shuts down).
#include <memory>
#include <string>

#include "engine/services/PrimaryAdNetwork.h"

class AppopenManager {
public:
  std::string QuendoAppOpenID;  // copied in by the start-up
  // While the active scene has this name (the game's city) no app-open ad is shown; copied in by
  // the start-up, empty: every scene may show one.
  std::string NoAppOpenScene;
  std::shared_ptr<eng::PrimaryAd> appOpenAd;
  static AppopenManager* instance;

  static AppopenManager* Instance();

  void LoadAd();
  void DestroyAd();
  void ShowAdIfAvailable();

private:
  void attachHandlers(const std::shared_ptr<eng::PrimaryAd>& ad);
};
