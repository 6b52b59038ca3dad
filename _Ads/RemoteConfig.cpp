#include "_Ads/RemoteConfig.h"

#include <memory>

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/Store.h"

namespace {
eng::RemoteConfigService& service() { return eng::ServiceHub::current().remoteConfig(); }
}

// The task holds nothing of its scene: the service (the app's) carries it to the end.
void RemoteConfig::Start() {
  if (!service().internetReachable()) return Fetch(userAttributes, appAttributes);
  service().initialize([user = userAttributes, app = appAttributes](const std::string& error) {
    if (!error.empty()) return;
    if (service().isSignedIn()) return Fetch(user, app);
    service().signInAnonymously([user, app](const std::string& signInError) {
      if (signInError.empty()) Fetch(user, app);
    });
  });
}

void RemoteConfig::Fetch(const Attributes& userAttributes, const Attributes& appAttributes) {
  // Subscribed for this fetch's answer only, so starting the scene again adds no second writer.
  auto id = std::make_shared<int>(0);
  *id = service().addFetchCompleted([id](const eng::RemoteFetchResponse& r) {
    service().removeFetchCompleted(*id);
    ChangeIDs(r);
  });
  service().fetchConfigs(userAttributes, appAttributes);
}

void RemoteConfig::ChangeIDs(const eng::RemoteFetchResponse& response) {
  // A failed fetch delivers no configuration: the switch stored from an earlier launch stands.
  if (!response.ok) return;
  eng::Store::global().setInt(SaveKeys::RemoveAds, service().appConfigBool("RemoveAds") ? 1 : 0);
}
