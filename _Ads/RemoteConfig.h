#pragma once
// The remote ad switch: when its scene starts, fetches the app configuration and copies its
// boolean "RemoveAds" into the store, where every ad operation reads it. The fetch outlives the
// scene that asked for it (the splash hands over long before a slow network answers): the answer
// is written whichever scene is showing. A fetch that fails (offline, unreachable) leaves the
// stored switch as it was.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/RemoteConfigService.h"

class RemoteConfig : public eng::Component {
public:
  std::map<std::string, std::string> userAttributes;
  std::map<std::string, std::string> appAttributes;

  void Start() override;
  // The answer to a fetch: the store's switch from the configuration delivered.
  static void ChangeIDs(const eng::RemoteFetchResponse& response);

private:
  using Attributes = eng::RemoteConfigService::Attributes;
  static void Fetch(const Attributes& userAttributes, const Attributes& appAttributes);
};
