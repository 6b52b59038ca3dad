#pragma once
// The one owner of every ad the game shows except the app-open ad: banners, interstitials and
// rewarded ads, from the primary network with the fallback network behind it. Screens only call
// its operations; "RemoveAds" in the store switches showing off (hiding always works). Lives on
// an object named "AdsManager" that Instance() creates on first use and that survives every
// scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "_Ads/AdsResult.h"
#include "engine/core/Component.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/PrimaryAdNetwork.h"

class AdsManager : public eng::Component {
public:
  using RewardCallback = std::function<void(AdsResult)>;

  // Configuration, copied in by the start-up (InitializeAdsManager) before InitializeAds.
  eng::AdAnchor Banner_Position = eng::AdAnchor::Top;
  eng::AdAnchor AdaptiveBanner_Position = eng::AdAnchor::Top;
  eng::AdAnchor RectBanner_Position = eng::AdAnchor::Right;  // beside the cards, below a top banner
  std::string QuendoBannerID;
  std::string QuendoAdaptiveBannerID;
  std::string RectBannerID;
  std::string QuendoIntersID;
  std::string myQuendoRewardedID;
  std::string QuendoRewardedIntersID;
  std::string TarvoGameID;
  std::string tarvoAdsRewardedZone = eng::FallbackAdNetwork::kDefaultRewarded;
  std::string tarvoAdsInterstitialZone = eng::FallbackAdNetwork::kDefaultInterstitial;
  static constexpr const char* kKeyword = "game";

  // State.
  std::shared_ptr<eng::BannerView> bannerView;
  std::shared_ptr<eng::BannerView> adaptivebannerView;
  std::shared_ptr<eng::BannerView> rectBannerView;
  std::shared_ptr<eng::PrimaryAd> interstitialAd;
  std::shared_ptr<eng::PrimaryAd> rewardedAd;
  std::shared_ptr<eng::PrimaryAd> _rewardedInterstitialAd;
  static bool isInitialized;  // once per process (a new App in tests starts afresh)
  bool LoadTarvoReward = false;
  RewardCallback tarvoRewardCallback;
  bool Showappopenad = true;

  // The manager, created on first use.
  static AdsManager* Instance();
  // The manager if one was made, else null: for what must not create it (reports, an ad's close).
  static AdsManager* Existing() { return instance_; }

  void ShowBannerTop();
  void HideQuendoBannerTop();
  void ShowAdaptiveBannerTop();
  void HideAdaptiveBannerTop();
  void ShowBannerRectangle();
  void HideQuendoBannerRectangle();
  void HideAllBannerAds();
  void ShowInterstitial();
  // The callback is dropped when the scene that asked is gone by the time the outcome arrives,
  // or, with `owner`, when that component is gone; it is called at most once per request.
  void ShowRewardBasedVideo(RewardCallback callback, const eng::Component* owner = nullptr);
  void InitializeAds();
  void Resetappopenbool();
  // The app-open show sequence (started by MyAppOpen on this object, so it outlives the scene).
  eng::Sequence Showappopen();

  // What the game asked and what happened, for the state report and tests.
  struct Request {
    std::string operation;
    std::string scene;
    std::int64_t frame = 0;
    float time = 0.0f;
  };
  struct Shown {
    std::string format, network;
    std::int64_t openFrame = 0, closeFrame = -1;
    std::string ended;  // "", closed, earned, failedToOpen, completed, skipped, unknown
  };
  struct Delivered {
    AdsResult result;
    std::string caller;
    std::int64_t frame = 0;
  };
  struct FallbackEvent {
    std::string placement, what;  // what: requested, loaded, failed, shown, completed state
    std::int64_t frame = 0;
  };
  struct Journal {
    std::vector<Request> requests;
    std::vector<Shown> shown;
    std::vector<Delivered> callbacks;
    std::vector<FallbackEvent> fallbackLoads, fallbackShows, fallbackFailures, fallbackCompletions;
    std::vector<std::string> bannerShows;
  };
  const Journal& journal() const { return journal_; }
  bool fallbackInitialized() const;
  // Event lists since the last clear (the report clears them as it advances).
  void clearJournal();
  const std::vector<Request>& requests() const { return journal_.requests; }
  void clearRequests() { journal_.requests.clear(); }
  void openShown(const char* format, const char* network);
  void closeShown(const char* format, const std::string& ended);

  void OnDestroy() override;

private:
  static AdsManager* instance_;
  bool adsRemoved() const;
  void record(const char* operation);

  void RequestBanners();
  void RequestInterstitial();
  void RequestRewarded();
  void RequestRewardedInterstitial();
  void requestFullScreen(eng::AdFormat format, std::shared_ptr<eng::PrimaryAd>& field);
  void attachHandlers(eng::AdFormat format, const std::shared_ptr<eng::PrimaryAd>& ad);

  void InitializeTarvo();
  void ShowTarvoInterstitial();
  void ShowTarvoRewardedWithCallback(RewardCallback callback);
  eng::FallbackLoadListener loadListener();
  eng::FallbackShowListener showListener();

  // A one-shot wrapper that does nothing once the asking scene or owner is gone.
  RewardCallback guarded(RewardCallback callback, const eng::Component* owner);

  Journal journal_;
  bool rewardEarned_[eng::kAdFormatCount] = {};
};
