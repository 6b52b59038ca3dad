/*
 * Answers initialisation, sign-in and fetches from the hub's queue, testing the simulated
 * conditions when the answer is due and not when it is asked for. Sign-in needs a completed
 * initialisation, while a fetch depends on reachability alone. A successful fetch replaces the
 * cached values that appConfigBool() reads, and both outcomes go to the subscribed handlers.
 */
#include "engine/services/RemoteConfigService.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/SimSettings.h"

namespace eng {

bool RemoteConfigService::internetReachable() const {
  return PlatformServices::online() && SimSettings::get().remoteReachable;
}

void RemoteConfigService::initialize(std::function<void(const std::string&)> done) {
  hub_.post([this, done] {
    if (!internetReachable()) {
      if (done) done("Services could not be reached.");
      return;
    }
    initialized_ = true;
    if (done) done("");
  }, 1, 0.1f);
}

void RemoteConfigService::signInAnonymously(std::function<void(const std::string&)> done) {
  hub_.post([this, done] {
    if (!initialized_ || !internetReachable() || !SimSettings::get().remoteSignInOk) {
      if (done) done(initialized_ ? "Sign-in failed (simulated)." : "Services are not initialised.");
      return;
    }
    signedIn_ = true;
    if (done) done("");
  }, 1, 0.1f);
}

int RemoteConfigService::addFetchCompleted(FetchHandler handler) {
  int id = nextHandler_++;
  handlers_[id] = std::move(handler);
  return id;
}

void RemoteConfigService::removeFetchCompleted(int id) { handlers_.erase(id); }

void RemoteConfigService::fetchConfigs(const Attributes&, const Attributes&) {
  // An index still finds this record after later fetches have made the list grow.
  size_t index = fetches_.size();
  fetches_.push_back({Time::frameCount(), -1, false, std::nullopt});
  float delay = std::max(0.0f, SimSettings::get().remoteDelaySeconds);
  hub_.post([this, index] {
    const SimSettings& s = SimSettings::get();
    RemoteFetchResponse response;
    if (!internetReachable()) {
      response.error = "No connection to the configuration service.";
    } else {
      response.ok = true;
      // Missing leaves the key out, so appConfigBool() returns the caller's fallback.
      if (s.remoteRemoveAds != RemoteBool::Missing) response.appConfig["RemoveAds"] = s.remoteRemoveAds == RemoteBool::True;
      // Replaced as a whole: a key absent from this answer is forgotten, while a failed fetch
      // keeps the previous values.
      config_ = response.appConfig;
    }
    Fetch& f = fetches_[index];
    f.completedFrame = Time::frameCount();
    f.ok = response.ok;
    if (auto it = response.appConfig.find("RemoveAds"); it != response.appConfig.end()) f.removeAds = it->second;
    // Handlers may unsubscribe while being called.
    auto handlers = handlers_;
    // Walks the copy but looks each id up in the live map, so a handler removed earlier in the
    // round is skipped and one added during it waits for the next fetch.
    for (auto& [id, h] : handlers)
      if (handlers_.count(id) && h) h(response);
  }, 1, delay);
}

bool RemoteConfigService::appConfigBool(const std::string& key, bool fallback) const {
  auto it = config_.find(key);
  return it == config_.end() ? fallback : it->second;
}

}  // namespace eng
