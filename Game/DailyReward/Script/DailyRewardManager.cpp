/*
 * Works out from the stored time of the last claim whether a reward is waiting, then draws that
 * state on the day tiles, buttons and timers. Start loads the day index and Refresh runs the
 * availability check before the drawing, because the drawing reads the flag that the check sets.
 * Both payouts end in claim(), which writes the store, clears the flag, redraws and starts a
 * countdown sequence. When that sequence runs out it sets the flag again and redraws, so the
 * calendar reopens without a scene reload.
 */
#include "Game/DailyReward/Script/DailyRewardManager.h"

#include <cstdio>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/CoinMath.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/PulseAnimation.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/VeltramSystem/Scripts/MainMenuCanvas.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using MenuScreen::SetShown;
using Clock = std::chrono::system_clock;

// Claim2x and Refresh have no entry here, so the doubled payout is not offered as a named
// operation; Claim2xReward reaches it through the ad callback.
static const eng::OperationRegistrar<DailyRewardManager> kDailyOps{
    {"OpenPopup", &DailyRewardManager::OpenPopup},
    {"ClosePopupPanel", &DailyRewardManager::ClosePopupPanel},
    {"ClaimCurrentReward", &DailyRewardManager::ClaimCurrentReward},
    {"ClaimNow", &DailyRewardManager::ClaimNow},
    {"Claim2xReward", &DailyRewardManager::Claim2xReward},
    {"Ok", &DailyRewardManager::Ok},
};

namespace {
eng::Store& store() { return eng::Store::global(); }
eng::Object* objectOf(eng::Component* c) { return c ? &c->object() : nullptr; }
void setInteractable(eng::Button* b, bool on) {
  if (b) b->setInteractable(on);
}
}  // namespace

void DailyRewardManager::Awake() {
  // Code binds these three; whatever was wired to them before is replaced.
  eng::Ref<DailyRewardManager> self(this);
  // The handler holds a Ref rather than a bare pointer and does nothing if the Ref no longer
  // yields the manager. Note that claimNowButton runs ClaimCurrentReward, not ClaimNow.
  auto bind = [&](eng::Button* b, void (DailyRewardManager::*fn)()) {
    if (!b) return;
    b->onClick.clear();
    b->onClick.add([self, fn] {
      if (DailyRewardManager* d = self.get()) (d->*fn)();
    });
  };
  bind(openPopupButton, &DailyRewardManager::OpenPopup);
  bind(closeButton, &DailyRewardManager::ClosePopupPanel);
  bind(claimNowButton, &DailyRewardManager::ClaimCurrentReward);
}

void DailyRewardManager::Start() {
  currentDay = store().getInt(KEY_CURRENT_DAY, 0);
  Refresh();
}

// Uses the day index held in memory, which is read from the store only in Start. The range check
// comes first because the tiles are drawn from the index.
void DailyRewardManager::Refresh() {
  // A negative day from a damaged store is as out of range as one past the seventh.
  if (currentDay > 6 || currentDay < 0) {
    currentDay = 0;
    store().setInt(KEY_CURRENT_DAY, 0);
  }
  for (size_t i = 0; i < 7 && i < rewardValue.size(); ++i)
    if (rewardValue[i]) rewardValue[i]->setText(std::to_string(rewards[i]));
  checkAvailability();
  updateVisuals();
}

void DailyRewardManager::showCountdowns(bool shown) {
  SetShown(objectOf(countdownText), shown);
  SetShown(objectOf(extraTimer), shown);
}

void DailyRewardManager::checkAvailability() {
  if (!store().hasKey(KEY_LAST_CLAIM)) {
    rewardAvailable = true;
    showCountdowns(false);
    return;
  }
  // Exactly 24 hours counts as available. A claim made 23 hours ago starts a countdown with one
  // hour left.
  Clock::time_point last;
  if (!PhoneServices::ParseRoundTrip(store().getString(KEY_LAST_CLAIM), last)) {
    store().deleteKey(KEY_LAST_CLAIM);
    rewardAvailable = true;
    return;
  }
  if (PhoneServices::UtcNow() - last >= std::chrono::hours(24)) {
    rewardAvailable = true;
    showCountdowns(false);
  } else {
    rewardAvailable = false;
    startCountdown(last + std::chrono::hours(24));
  }
}

void DailyRewardManager::stopCountdown() {
  if (countdownRoutine) stopSequence(countdownRoutine);
  countdownRoutine = 0;
}

// Each popup opening before the reward is due comes through here, so the running sequence is
// stopped first; otherwise two would write the same texts.
void DailyRewardManager::startCountdown(Clock::time_point until) {
  stopCountdown();
  countdownRoutine = startSequence(countdown(until));
}

// Returns the digits only; countdown() adds the lead text. 3725 seconds gives 01:02:05, and a full
// day gives 24:00:00 because hours do not wrap.
std::string DailyRewardManager::CountdownText(std::chrono::seconds remaining) {
  long long s = remaining.count();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

eng::Sequence DailyRewardManager::countdown(Clock::time_point until) {
  showCountdowns(true);
  for (;;) {
    // The target time is compared with the clock on every pass, so late wake-ups do not add up.
    // The cast drops fractions, so the wait ends once less than one whole second is left.
    auto remaining = std::chrono::duration_cast<std::chrono::seconds>(until - PhoneServices::UtcNow());
    if (remaining.count() <= 0) {
      rewardAvailable = true;
      showCountdowns(false);
      updateVisuals();
      // Clears the id of the ending sequence so that stopCountdown will not try to stop it later.
      countdownRoutine = 0;
      co_return;
    }
    std::string hms = CountdownText(remaining);
    if (countdownText) countdownText->setText("Next reward in \n " + hms);
    if (extraTimer) extraTimer->setText(hms);
    co_await eng::Wait(1.0f);
  }
}

void DailyRewardManager::updateVisuals() {
  for (int i = 0; i < 7 && i < int(statusTexts.size()); ++i) {
    if (!statusTexts[size_t(i)]) continue;
    const char* status = "REWARD";
    // Index into ButtonBg. With currentDay 2 and a reward waiting, tiles 0 and 1 get 0, tile 2
    // gets 1 and the rest keep 2.
    int bg = 2;
    bool animate = false;
    if (i < currentDay) {
      status = "CLAIMED";
      bg = 0;
    } else if (i == currentDay) {
      status = rewardAvailable ? "TODAY" : "COME BACK LATER";
      bg = rewardAvailable ? 1 : 2;
      animate = rewardAvailable;
    }
    statusTexts[size_t(i)]->setText(status);
    if (i < int(dayButtons.size()) && dayButtons[size_t(i)]) {
      eng::Image* tile = dayButtons[size_t(i)];
      if (bg < int(ButtonBg.size())) tile->sprite = ButtonBg[size_t(bg)];
      if (auto* pulse = tile->getComponent<PulseAnimation>()) {
        pulse->setEnabled(animate);
        // A pulse switched off midway could leave the tile enlarged, so its scale is put back to
        // 1.
        if (!animate) tile->object().transform().setLocalScale({1, 1, 1});
      }
    }
  }
  if (claimNowButton) {
    setInteractable(claimNowButton, rewardAvailable);
    setInteractable(toClaimBtn, rewardAvailable);
    // Only ever shows the popup; hiding it is left to ClosePopupPanel and ClaimNow.
    if (rewardAvailable) SetShown(popupPanel, true);
    SetShown(objectOf(closeButton), !rewardAvailable);
  }
  if (rewardButtonAnimator) {
    rewardButtonAnimator->setEnabled(rewardAvailable);
    if (!rewardAvailable) rewardButtonAnimator->object().transform().setLocalScale({1, 1, 1});
  }
  if (menu) menu->refreshCoins();
}

// The flag is checked here as well because Claim2x calls in directly, possibly long after the ad
// was requested. The amount is taken before the day advances. With 500 coins on the first day, a
// plain claim stores 600 and a doubled one 1200.
void DailyRewardManager::claim(bool doubled) {
  if (!rewardAvailable) return;
  int amount = currentDay >= 0 && currentDay <= 6 ? rewards[size_t(currentDay)] : rewards[0];
  int coins = CoinMath::Add(StoredNumbers::Coins(), amount);
  store().setInt(KEY_TOTAL_CASH, doubled ? CoinMath::Double(coins) : coins);
  currentDay = currentDay + 1 >= 7 ? 0 : currentDay + 1;
  store().setInt(KEY_CURRENT_DAY, currentDay);
  Clock::time_point now = PhoneServices::UtcNow();
  store().setString(KEY_LAST_CLAIM, PhoneServices::ToRoundTrip(now));
  store().flush();
  rewardAvailable = false;
  updateVisuals();
  startCountdown(now + std::chrono::hours(24));
}

void DailyRewardManager::ClaimCurrentReward() {
  if (!rewardAvailable) return;
  claim(false);
  SetShown(rewardDoublePanel, false);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
  MenuScreen::Ads()->ShowInterstitial();
}

void DailyRewardManager::Claim2x() { claim(true); }

void DailyRewardManager::OpenPopup() {
  SetShown(popupPanel, true);
  Refresh();
  PlayMenuClick();
  MenuScreen::Ads()->ShowBannerTop();
}

void DailyRewardManager::ClosePopupPanel() {
  SetShown(popupPanel, false);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
}

// Pays nothing: it swaps the calendar for the panel that offers the doubled reward.
void DailyRewardManager::ClaimNow() {
  SetShown(popupPanel, false);
  SetShown(rewardDoublePanel, true);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
}

void DailyRewardManager::Claim2xReward() {
  MenuScreen::Ads()->ShowRewardBasedVideo([this](AdsResult r) {
    // A skipped ad matches neither branch, so the panel stays open and the reward remains
    // claimable.
    if (r == AdsResult::Finished) {
      Claim2x();
      SetShown(rewardDoublePanel, false);
      MenuScreen::Ads()->HideQuendoBannerRectangle();
    } else if (r == AdsResult::Failed) {
      SetShown(rewardDoublePanel, false);
      SetShown(errorPanel, true);
    }
  }, this);  // not called once this screen is gone
  PlayMenuClick();
}

void DailyRewardManager::Ok() {
  SetShown(errorPanel, false);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
}
