#include "_Ads/InitializeAdsManager.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "_Ads/AdsManager.h"
#include "_Ads/AppopenManager.h"
#include "engine/store/Store.h"

InitializeAdsManager* InitializeAdsManager::Instance = nullptr;

void InitializeAdsManager::Awake() { publishInstance(Instance); }

void InitializeAdsManager::Start() {
  eng::Store& store = eng::Store::global();
  if (!store.hasKey(SaveKeys::RemoveAds)) store.setInt(SaveKeys::RemoveAds, 0);
  // Switched off at launch: no ad is loaded in this process, whatever the switch does later.
  if (store.getInt(SaveKeys::RemoveAds) == 1) return;

  AdsManager* ads = AdsManager::Instance();
  AppopenManager* appOpen = AppopenManager::Instance();
  appOpen->QuendoAppOpenID = AppOpenID;
  appOpen->NoAppOpenScene = NoAppOpenScene;
  ads->QuendoBannerID = SmallBannerID;
  ads->Banner_Position = SmallBannerPosition;
  ads->QuendoAdaptiveBannerID = AdaptiveBannerID;
  ads->AdaptiveBanner_Position = AdaptiveBannerPosition;
  ads->RectBannerID = RectBannerID;
  ads->RectBanner_Position = RectBannerPosition;
  ads->QuendoIntersID = InterstitialID;
  ads->myQuendoRewardedID = RewardedID;
  ads->QuendoRewardedIntersID = RewardedInterstitialID;
  ads->TarvoGameID = myTarvoGameID;

  if (store.getInt(SaveKeys::RemoveAds) == 0) {
    ads->InitializeAds();
    // The banners are created showing; none may be seen until a screen asks for one.
    ads->HideAllBannerAds();
  }
}
