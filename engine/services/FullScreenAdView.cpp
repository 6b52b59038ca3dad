/*
 * Drives one covering panel from a per-frame tick for whichever ad is open. open() stores the
 * request, stamps the start time and ticks once; later ticks measure the time passed since, grant
 * the reward, rewrite the countdown, switch the close button and play the simulated player. The
 * button and that player both end in close(), which hides the panel and reports whether the reward
 * was earned. The objects are built on the first open and reused afterwards.
 */
#include "engine/services/FullScreenAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace eng {
namespace {

const char* formatTitle(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: return "Banner";
  }
  return "";
}

float countdownLength(const FullScreenShow& s) {
  return s.rewarded ? SimSettings::kRewardSeconds : SimSettings::kCloseButtonSeconds;
}

}  // namespace

FullScreenAdView::FullScreenAdView(ServiceHub& hub) : hub_(hub) {
  // The ticker holds a bare pointer, so the view must stay at one address for as long as the hub
  // runs it.
  hub_.addTicker([this] { tick(); });
}

void FullScreenAdView::build() {
  Object& canvas = hub_.overlayRoot();
  Image* back = UiFactory::panel(&canvas, "AdOverlay_FullScreen", {0.06f, 0.07f, 0.10f, 1.0f});
  back->rectTransform()->stretch();
  root_ = &back->object();

  Image* card = UiFactory::panel(&back->object(), "AdOverlay_Card", {0.16f, 0.36f, 0.74f, 1.0f});
  card->rectTransform()->place({0.5f, 0.5f}, {0, 40}, {900, 520});
  card->raycastTarget = false;
  Text* badge = UiFactory::text(&card->object(), "AdOverlay_Badge", "Test Ad", 40, {1, 0.85f, 0.2f, 1});
  badge->rectTransform()->place({0.5f, 1.0f}, {0, -60}, {800, 60});
  Text* title = UiFactory::text(&card->object(), "AdOverlay_Title", "", 56);
  title->rectTransform()->place({0.5f, 0.5f}, {0, -20}, {860, 320});
  title_ = title;

  Text* countdown = UiFactory::text(&back->object(), "AdOverlay_Countdown", "", 44);
  countdown->rectTransform()->place({0.5f, 0.0f}, {0, 140}, {1200, 70});
  countdown_ = countdown;

  Button* close = UiFactory::button(&back->object(), "AdOverlay_Close", "X");
  close->getComponent<RectTransform>()->place({1.0f, 1.0f}, {-40, -40}, {110, 110});
  close->onClick.add([this] { this->close(); });
  closeButton_ = &close->object();
}

void FullScreenAdView::open(FullScreenShow show) {
  if (!root_) build();
  show_ = std::move(show);
  showing_ = true;
  earned_ = false;
  openedAt_ = Time::unscaledTime();
  std::string network = show_.network == AdNetwork::Primary ? "primary network" : "fallback network";
  title_->setText(std::string(formatTitle(show_.format)) + "\n" + network + "\n" + show_.unitId);
  root_->setActive(true);
  // Replaces the countdown text and button state left by the last ad. A closeAfterSeconds of 0
  // already ends an interstitial here, so onClosed can run before open() returns.
  tick();
}

float FullScreenAdView::remaining() const {
  if (!showing_) return 0;
  return std::max(0.0f, countdownLength(show_) - float(Time::unscaledTime() - openedAt_));
}

void FullScreenAdView::close() {
  if (!showing_) return;
  showing_ = false;
  if (root_) root_->setActive(false);
  // Handlers may open the next ad; they get a clean view.
  auto onClosed = std::move(show_.onClosed);
  // Must come after onClosed is moved out and before it runs, or a new request made by the handler
  // would be wiped. earned_ is passed by value, so a nested open() cannot change the answer.
  show_ = {};
  if (onClosed) onClosed(earned_);
}

void FullScreenAdView::tick() {
  if (!showing_) return;
  const AdBehaviour& b = show_.behaviour;
  float shownFor = float(Time::unscaledTime() - openedAt_);
  float left = remaining();
  // Tested before the closing rules, so a reward and a close due in the same tick are reported in
  // that order. earned_ keeps onEarned to one call per ad.
  if (show_.rewarded && !earned_ && left <= 0.0f && b.outcome == AdOutcome::Earned) {
    earned_ = true;
    if (show_.onEarned) show_.onEarned();
  }
  if (countdown_) {
    // Rounded up, so 0.2 s left still reads 1 and 0 appears only when the time is over.
    int secs = int(std::ceil(left));
    if (show_.rewarded)
      countdown_->setText(earned_ ? "Reward earned" : "Reward in " + std::to_string(secs) + " s");
    else
      countdown_->setText(left > 0 ? "You can close this ad in " + std::to_string(secs) + " s" : "");
  }
  // Rewarded ads can always be closed (forfeiting the reward); the others once counted down.
  if (closeButton_) closeButton_->setActive(show_.rewarded || left <= 0.0f);

  // The first matching rule decides, and negative times mean unset. An early close is capped half
  // a second before the reward time; with no rule matching, the ad waits for its button.
  bool playerCloses = false;
  if (show_.rewarded && b.outcome == AdOutcome::ClosedEarly)
    playerCloses = shownFor >= std::min(b.earlyCloseSeconds, SimSettings::kRewardSeconds - 0.5f);
  else if (b.closeAtGameTime >= 0.0f)
    playerCloses = Time::time() >= b.closeAtGameTime;
  else if (b.closeAfterSeconds >= 0.0f)
    playerCloses = shownFor >= b.closeAfterSeconds;
  // Kept last because the handler may open another ad, and b refers into show_.
  if (playerCloses) close();
}

}  // namespace eng
