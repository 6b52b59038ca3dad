#include "_Ads/RemoteConfig.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/Store.h"

namespace {
eng::RemoteConfigService& service() { return eng::ServiceHub::current().remoteConfig(); }
}

void RemoteConfig::Start() {
  if (!service().internetReachable()) return Fetch();
  eng::Ref<RemoteConfig> self = this;
  service().initialize([self](const std::string& error) {
    if (!self || !error.empty()) return;
    if (service().isSignedIn()) return self->Fetch();
    service().signInAnonymously([self](const std::string& signInError) {
      if (self && signInError.empty()) self->Fetch();
    });
  });
}

void RemoteConfig::Fetch() {
  eng::Ref<RemoteConfig> self = this;
  if (fetchHandler_ == 0)
    fetchHandler_ = service().addFetchCompleted([self](const eng::RemoteFetchResponse& r) {
      if (self) self->ChangeIDs(r);
    });
  service().fetchConfigs(userAttributes, appAttributes);
}

void RemoteConfig::OnDestroy() {
  if (fetchHandler_ != 0 && eng::App::exists()) service().removeFetchCompleted(fetchHandler_);
  fetchHandler_ = 0;
}

void RemoteConfig::ChangeIDs(const eng::RemoteFetchResponse& response) {
  // A failed fetch delivers no configuration: the switch stored from an earlier launch stands.
  if (!response.ok) return;
  eng::Store::global().setInt(SaveKeys::RemoveAds, service().appConfigBool("RemoveAds") ? 1 : 0);
}
