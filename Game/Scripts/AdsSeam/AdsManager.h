#pragma once
// The ad manager as the game's screens call it. For now it only records each request (which
// operation, from which scene, at which frame) so that the state report and tests can see that
// a screen asked for an ad at the right moment; showing ads comes with the ad-manager work.
// Created on first use and kept for the whole process, across scene loads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Outcome of a rewarded ad.
enum class AdsResult { Finished = 0, Skipped = 1, Failed = 2 };

class AdsManager {
public:
  struct Request {
    std::string operation;
    std::string scene;  // the active scene when the request was made
    std::int64_t frame = 0;
    float time = 0.0f;  // game time
  };

  static AdsManager* Instance();

  void ShowInterstitial();
  void ShowBannerTop();
  void ShowBannerRectangle();
  void HideQuendoBannerRectangle();
  void HideQuendoBannerTop();
  void ShowAdaptiveBannerTop();
  void HideAdaptiveBannerTop();
  void HideAllBannerAds();
  // Until real ads arrive the reward is always earned: `callback` gets `rewardOutcome` on the
  // next frame. With "RemoveAds" set the request is dropped (no callback), as with real ads.
  void ShowRewardBasedVideo(std::function<void(AdsResult)> callback);
  AdsResult rewardOutcome = AdsResult::Finished;
  // Delivers the rewarded outcomes that are due (once per frame, from the pump component).
  void deliverRewards();

  // Every request since the last clear, oldest first.
  const std::vector<Request>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }

private:
  AdsManager() = default;
  void record(const char* operation);

  std::vector<Request> requests_;
  struct PendingReward {
    std::function<void(AdsResult)> callback;
    std::int64_t frame;
  };
  std::vector<PendingReward> pending_;
};
