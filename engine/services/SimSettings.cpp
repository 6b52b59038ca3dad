/*
 * Gives the process one shared settings object, built on first use, and turns the service enums
 * into short names. reset() assigns defaults into that same object, so references obtained from
 * get() stay valid and see the new values.
 */
#include "engine/services/SimSettings.h"

#include "engine/services/PlatformServices.h"

namespace eng {

SimSettings& SimSettings::get() {
  static SimSettings settings;
  return settings;
}

void SimSettings::reset() {
  get() = SimSettings{};
  PlatformServices::reset();
}

const char* toString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewardedInterstitial";
    case AdFormat::AppOpen: return "appOpen";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

const char* toString(AdNetwork network) { return network == AdNetwork::Primary ? "primary" : "fallback"; }

const char* toString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "?";
}

}  // namespace eng
