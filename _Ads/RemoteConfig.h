#pragma once
// The remote ad switch: fetches the app configuration when its scene starts and copies its
// boolean "RemoveAds" into the store, where every ad operation reads it. A fetch that fails
// (offline, unreachable) leaves the stored switch as it was.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/RemoteConfigService.h"

class RemoteConfig : public eng::Component {
public:
  std::map<std::string, std::string> userAttributes;
  std::map<std::string, std::string> appAttributes;

  void Start() override;
  void OnDestroy() override;
  void ChangeIDs(const eng::RemoteFetchResponse& response);

private:
  void Fetch();
  int fetchHandler_ = 0;
};
