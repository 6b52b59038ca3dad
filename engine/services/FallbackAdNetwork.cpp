/*
 * Simulates an ad network whose placements are initialised, loaded and shown in that order, with
 * outcomes taken from the simulation settings. Results reach the listeners through jobs on the
 * hub, not inside the call itself. The placements map carries state between calls: load stores the
 * listener and later marks the placement loaded, and show uses that mark up before opening the
 * full-screen view. The format is not stored but worked out from the placement name each time.
 */
#include "engine/services/FallbackAdNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/services/FullScreenAdView.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/ServiceHub.h"

namespace eng {

FallbackAdNetwork::FallbackAdNetwork(ServiceHub& hub) : hub_(hub) {}

AdFormat FallbackAdNetwork::formatOf(const std::string& placement) {
  std::string lower = placement;
  // Lower-casing makes "Main_Reward" count as rewarded; a name without "reward" is an
  // interstitial. The unsigned char parameter matters, as std::tolower is undefined for negative
  // values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("reward") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
}

void FallbackAdNetwork::initialize(const std::string& gameId, bool, FallbackInitListener listener) {
  // A repeated call during or after a successful start is dropped and its listener hears nothing.
  // After a failure both flags are false, so a retry works.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  hub_.post([this, gameId, listener] {
    initializing_ = false;
    if (gameId.empty() || SimSettings::get().fallbackInitFails || !PlatformServices::online()) {
      if (listener.failed)
        listener.failed(gameId.empty() ? "INVALID_ARGUMENT" : "INTERNAL_ERROR",
                        gameId.empty() ? "No game id." : "Initialisation failed (simulated).");
      return;
    }
    initialized_ = true;
    if (listener.complete) listener.complete();
  }, 1, 0.2f);
}

bool FallbackAdNetwork::isLoaded(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second.loaded;
}

void FallbackAdNetwork::load(const std::string& placement, FallbackLoadListener listener) {
  // The behaviour is fixed at the time of the call, whereas initialisation and connection are
  // tested when the delayed job runs.
  AdBehaviour b = SimSettings::get().behaviour(AdNetwork::Fallback, formatOf(placement));
  // Kept for a reload during show; the latest load of a placement replaces the earlier listener.
  placements_[placement].listener = listener;
  postAfterLoadDelay(hub_, b, [this, placement, listener, b] {
    if (!initialized_) {
      if (listener.failed) listener.failed(placement, "NOT_INITIALIZED", "The network is not initialised.");
      return;
    }
    if (!PlatformServices::online()) {
      if (listener.failed) listener.failed(placement, "NETWORK_ERROR", "The device is offline.");
    } else if (b.load == AdLoadResult::Fill || b.load == AdLoadResult::Loaded) {
      // Only success touches the mark, so a failed load does not take away an ad loaded earlier.
      placements_[placement].loaded = true;
      if (listener.loaded) listener.loaded(placement);
    } else if (listener.failed) {
      listener.failed(placement, b.load == AdLoadResult::NoFill ? "NO_FILL" : "INTERNAL_ERROR",
                      b.load == AdLoadResult::NoFill ? "No fill." : "Load failed (simulated).");
    }
  });
}

void FallbackAdNetwork::show(const std::string& placement, FallbackShowListener listener) {
  AdFormat format = formatOf(placement);
  AdBehaviour b = SimSettings::get().behaviour(AdNetwork::Fallback, format);
  // The job copies the listener and placement but only the pointers to the two texts, so pass
  // string literals, which outlive it.
  auto fail = [&](const char* kind, const char* message) {
    hub_.post([listener, placement, kind, message] {
      if (listener.failure) listener.failure(placement, kind, message);
    });
  };
  // The first failing test decides the error, and none of them uses up the loaded ad.
  if (!initialized_) return fail("NOT_INITIALIZED", "The network is not initialised.");
  if (!isLoaded(placement)) return fail("NOT_READY", "The placement is not ready.");
  if (b.showFails) return fail("VIDEO_PLAYER_ERROR", "The ad could not be shown (simulated).");
  if (hub_.fullScreen().showing()) return fail("ALREADY_SHOWING", "Another full-screen ad is being shown.");
  // One load pays for one show; the next needs another load or the reload below.
  placements_[placement].loaded = false;

  FullScreenShow show;
  show.format = format;
  show.network = AdNetwork::Fallback;
  show.unitId = placement;
  show.rewarded = format == AdFormat::Rewarded;
  show.behaviour = b;
  // An earned reward means Completed. Without one, Other gives Unknown and the rest Skipped,
  // except that an interstitial has no reward to earn and so counts as Completed unless the
  // outcome is Other.
  show.onClosed = [this, listener, placement, b](bool earned) {
    FallbackCompletion state = earned ? FallbackCompletion::Completed
                               : b.outcome == AdOutcome::Other ? FallbackCompletion::Unknown
                                                               : FallbackCompletion::Skipped;
    if (formatOf(placement) == AdFormat::Interstitial && b.outcome != AdOutcome::Other)
      state = FallbackCompletion::Completed;
    hub_.post([listener, placement, state] {
      if (listener.complete) listener.complete(placement, state);
    });
  };
  hub_.fullScreen().open(std::move(show));
  hub_.post([listener, placement] {
    if (listener.start) listener.start(placement);
  });
  if (b.reloadDuringShow) {
    // The listener is copied now, so a load made before the job runs does not change who is told.
    // This reload skips the initialisation and connection tests of load.
    FallbackLoadListener again = placements_[placement].listener;
    hub_.post([this, again, placement] {
      placements_[placement].loaded = true;
      if (again.loaded) again.loaded(placement);
    }, 2);
  }
}

}  // namespace eng
