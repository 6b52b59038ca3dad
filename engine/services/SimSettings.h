#pragma once
// How the simulated platform services behave: the two ad networks per format, the consent
// service, the remote configuration and the device's reachability. Tests and play scripts set
// it; the services read it at the moment they act (a load reads its format's behaviour when it
// is requested, a show when it opens), so changes take effect from the next request.
// Defaults are for play: ads fill after a short delay, the player watches them to the end.
#include <array>
#include <string>

namespace eng {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AdNetwork { Primary, Fallback };
inline constexpr int kAdFormatCount = 5;

// What a load request gets: an ad after the delay, no fill, a load error, or an ad at once
// (still delivered on the next frame, as every callback is).
enum class AdLoadResult { Fill, NoFill, Error, Loaded };
// How the player ends a rewarded ad: watched to the reward, closed before it, or (fallback
// network only) a completion state the game does not know.
enum class AdOutcome { Earned, ClosedEarly, Other };

struct AdBehaviour {
  AdLoadResult load = AdLoadResult::Fill;
  int delayFrames = -1;       // >= 0: the load answers after this many frames instead of delaySeconds
  float delaySeconds = 0.5f;  // real seconds
  bool showFails = false;     // the show itself fails (failed-to-open / show-failure callback)
  AdOutcome outcome = AdOutcome::Earned;
  float earlyCloseSeconds = 1.0f;  // ClosedEarly: real seconds on screen before the player closes
  // Real seconds the player keeps a shown ad open; negative: until the close button is pressed.
  float closeAfterSeconds = 6.0f;
  float closeAtGameTime = -1.0f;  // >= 0: closes once game time reaches this instead
  bool reloadDuringShow = false;  // the network reports the placement loaded again while it is on screen
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
enum class RemoteBool { False, True, Missing };

struct SimSettings {
  // Full-screen ads show their countdown for these many real seconds (rewarded: until the reward).
  static constexpr float kRewardSeconds = 5.0f;
  static constexpr float kCloseButtonSeconds = 3.0f;

  std::array<AdBehaviour, kAdFormatCount> primary{};
  std::array<AdBehaviour, kAdFormatCount> fallback{};
  bool fallbackInitFails = false;

  bool consentFormAvailable = true;
  ConsentStatus consentStatus = ConsentStatus::NotRequired;  // what an update reports
  bool consentUpdateFails = false;

  bool remoteReachable = true;
  bool remoteSignInOk = true;
  RemoteBool remoteRemoveAds = RemoteBool::Missing;
  float remoteDelaySeconds = 0.5f;

  bool online = true;  // device reachability

  AdBehaviour& behaviour(AdNetwork network, AdFormat format) {
    return (network == AdNetwork::Primary ? primary : fallback)[int(format)];
  }

  static SimSettings& get();
  // Back to the defaults (and the platform stand-in's clock and records with them).
  static void reset();
};

const char* toString(AdFormat format);
const char* toString(AdNetwork network);
const char* toString(ConsentStatus status);

}  // namespace eng
