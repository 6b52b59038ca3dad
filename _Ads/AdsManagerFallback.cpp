// AdsManager's side of the fallback network: initialisation by game id, the interstitial and
// rewarded placements, and the completion of a fallback rewarded ad.
#include "_Ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceHub.h"

namespace {
// Looked up through the current hub on each call instead of being kept, so a callback that runs
// late reaches the network of the hub that is current then.
eng::FallbackAdNetwork& fallback() { return eng::ServiceHub::current().fallback(); }
}  // namespace

// The first loads are requested only from the completion callback, because the network has to be
// initialised before it can take them. Without a game id, or after a failed initialisation,
// nothing is loaded here and the outcome is only logged.
void AdsManager::InitializeTarvo() {
  if (TarvoGameID.empty()) {
    eng::Log::error("Fallback network: no game id, so it stays off.");
    return;
  }
  eng::Log::debug("Fallback network: initialising game id " + TarvoGameID + ", test mode disabled.");
  // The listeners capture this reference and test it before touching a member, so an answer that
  // comes when the manager is gone changes nothing.
  eng::Ref<AdsManager> self = this;
  eng::FallbackInitListener listener;
  listener.complete = [self] {
    eng::Log::debug("Fallback network: initialisation complete.");
    if (!self) return;
    for (const std::string* zone : {&self->tarvoAdsInterstitialZone, &self->tarvoAdsRewardedZone}) {
      // Journalled before the load call, so "requested" stands ahead of "loaded" or "failed" even
      // if the network answers within the call.
      self->journal_.fallbackLoads.push_back({*zone, "requested", eng::Time::frameCount()});
      fallback().load(*zone, self->loadListener());
    }
  };
  listener.failed = [](const std::string& kind, const std::string& message) {
    eng::Log::debug("Fallback network: initialisation failed: " + kind + " - " + message);
  };
  fallback().initialize(TarvoGameID, false, listener);
}

// One kind of listener serves both zones, and the placement passed in tells them apart. A failed
// load is logged and journalled but not requested again here.
eng::FallbackLoadListener AdsManager::loadListener() {
  eng::Ref<AdsManager> self = this;
  eng::FallbackLoadListener l;
  l.loaded = [self](const std::string& placement) {
    eng::Log::debug("Ad Loaded: " + placement);
    if (!self) return;
    self->journal_.fallbackLoads.push_back({placement, "loaded", eng::Time::frameCount()});
    // Only the rewarded zone has a readiness flag. A loaded interstitial is just journalled, since
    // ShowTarvoInterstitial does not ask whether one is ready.
    if (placement == self->tarvoAdsRewardedZone) self->LoadTarvoReward = true;
  };
  l.failed = [self](const std::string& placement, const std::string& kind, const std::string& message) {
    eng::Log::debug("Error loading Ad Unit: " + placement + " - " + kind + " - " + message);
    if (self) self->journal_.fallbackLoads.push_back({placement, "failed", eng::Time::frameCount()});
  };
  return l;
}

// Builds the listener for both placements. Start and completion derive the same format name from
// the placement, so closeShown closes the entry that openShown opened. Completion also requests
// the next ad for the zone that has just been used.
eng::FallbackShowListener AdsManager::showListener() {
  eng::Ref<AdsManager> self = this;
  eng::FallbackShowListener l;
  l.failure = [self](const std::string& placement, const std::string& kind, const std::string& message) {
    eng::Log::debug("Error showing Ad Unit " + placement + ": " + kind + " - " + message);
    if (self) self->journal_.fallbackFailures.push_back({placement, kind, eng::Time::frameCount()});
  };
  l.start = [self](const std::string& placement) {
    if (self) self->openShown(eng::toString(eng::FallbackAdNetwork::formatOf(placement)), "fallback");
  };
  l.complete = [self](const std::string& placement, eng::FallbackCompletion state) {
    if (!self) return;
    const char* stateName = state == eng::FallbackCompletion::Completed ? "completed"
                            : state == eng::FallbackCompletion::Skipped ? "skipped"
                                                                        : "unknown";
    self->journal_.fallbackCompletions.push_back({placement, stateName, eng::Time::frameCount()});
    self->closeShown(eng::toString(eng::FallbackAdNetwork::formatOf(placement)), stateName);
    if (placement == self->tarvoAdsRewardedZone) {
      // Only a completed ad gives Finished. A state that is neither Completed nor Skipped is
      // journalled as "unknown" and reaches the caller as Failed, so no reward follows from an
      // unclear ending.
      AdsResult result = state == eng::FallbackCompletion::Skipped     ? AdsResult::Skipped
                         : state == eng::FallbackCompletion::Completed ? AdsResult::Finished
                                                                       : AdsResult::Failed;
      eng::Log::debug(std::string("Fallback rewarded ad ended: ") + ToString(result));
      // Taken out first: the caller may ask for the next rewarded ad from inside its callback.
      RewardCallback callback = std::move(self->tarvoRewardCallback);
      // A moved-from callback is not guaranteed to be empty, so the slot is cleared explicitly.
      self->tarvoRewardCallback = nullptr;
      if (callback) callback(result);
      // The callback is the caller's code and may have brought the manager down, so the reference
      // is tested again before the reload uses it.
      if (!self) return;
      self->journal_.fallbackLoads.push_back({placement, "requested", eng::Time::frameCount()});
      fallback().load(self->tarvoAdsRewardedZone, self->loadListener());
    } else if (placement == self->tarvoAdsInterstitialZone) {
      self->journal_.fallbackLoads.push_back({placement, "requested", eng::Time::frameCount()});
      fallback().load(self->tarvoAdsInterstitialZone, self->loadListener());
    }
  };
  return l;
}

// With ads removed this returns before anything is journalled. Otherwise the show is requested
// without a readiness check, and a refusal arrives through the listener's failure callback.
void AdsManager::ShowTarvoInterstitial() {
  if (adsRemoved()) return;
  journal_.fallbackShows.push_back({tarvoAdsInterstitialZone, "requested", eng::Time::frameCount()});
  fallback().show(tarvoAdsInterstitialZone, showListener());
}

// The callback is put in the member before the branch because the completion listener takes it
// from there. One load pays for one show: the flag is cleared after the request, and later
// requests end in Failed until another load is reported.
void AdsManager::ShowTarvoRewardedWithCallback(RewardCallback callback) {
  tarvoRewardCallback = std::move(callback);
  if (LoadTarvoReward) {
    journal_.fallbackShows.push_back({tarvoAdsRewardedZone, "requested", eng::Time::frameCount()});
    fallback().show(tarvoAdsRewardedZone, showListener());
    LoadTarvoReward = false;
    eng::Log::debug("Fallback rewarded ad started.");
  } else {
    eng::Log::warning("Fallback rewarded ad is not ready.");
    // Emptied before the call, so a callback that makes a new request from inside does not have
    // its own entry wiped afterwards.
    RewardCallback pending = std::move(tarvoRewardCallback);
    tarvoRewardCallback = nullptr;
    if (pending) pending(AdsResult::Failed);
  }
}
