#pragma once
// The fallback ad network, simulated: initialised by game id, then placements (an interstitial
// and a rewarded one) are loaded and shown by id, each answer going to the listener given with
// the call. A placement is taken as rewarded when its id contains "reward" (any case) and reads
// that format's behaviour from SimSettings, else the interstitial's.
#include <functional>
#include <map>
#include <string>

#include "engine/services/SimSettings.h"

namespace eng {

class ServiceHub;

enum class FallbackCompletion { Completed, Skipped, Unknown };

struct FallbackInitListener {
  std::function<void()> complete;
  std::function<void(const std::string& kind, const std::string& message)> failed;
};
struct FallbackLoadListener {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const std::string& kind, const std::string& message)> failed;
};
struct FallbackShowListener {
  std::function<void(const std::string& placement, const std::string& kind, const std::string& message)> failure;
  std::function<void(const std::string& placement)> start, click;
  std::function<void(const std::string& placement, FallbackCompletion state)> complete;
};

class FallbackAdNetwork {
public:
  static constexpr const char* kDefaultInterstitial = "Interstitial_Android";
  static constexpr const char* kDefaultRewarded = "Rewarded_Android";

  explicit FallbackAdNetwork(ServiceHub& hub);

  void initialize(const std::string& gameId, bool testMode, FallbackInitListener listener);
  bool initialized() const { return initialized_; }
  void load(const std::string& placement, FallbackLoadListener listener);
  void show(const std::string& placement, FallbackShowListener listener);
  bool isLoaded(const std::string& placement) const;

  static AdFormat formatOf(const std::string& placement);

private:
  ServiceHub& hub_;
  bool initialized_ = false;
  bool initializing_ = false;
  struct Placement {
    bool loaded = false;
    FallbackLoadListener listener;  // of the last load, for a reload reported during a show
  };
  std::map<std::string, Placement> placements_;
};

}  // namespace eng
