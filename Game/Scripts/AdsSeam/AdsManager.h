#pragma once
// The ad manager as the game's screens call it. For now it only records each request (which
// operation, from which scene, at which frame) so that the state report and tests can see that
// a screen asked for an ad at the right moment; showing ads comes with the ad-manager work.
// Created on first use and kept for the whole process, across scene loads.
#include <cstdint>
#include <string>
#include <vector>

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

  // Every request since the last clear, oldest first.
  const std::vector<Request>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }

private:
  AdsManager() = default;
  void record(const char* operation);

  std::vector<Request> requests_;
};
