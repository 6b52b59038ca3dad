#pragma once
// The seven-day reward calendar of the main menu. A reward can be claimed 24 hours (universal
// time) after the previous claim; a claim pays the day's coins and moves to the next day, wrapping
// after the seventh. The doubled claim, after a rewarded ad, doubles the whole balance plus the
// day's amount. While a reward waits the calendar opens by itself and cannot be closed without a
// claim; otherwise it counts down to the next one.
#include <array>
#include <chrono>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Button;
class Image;
class Object;
class Text;
}  // namespace eng
namespace VeltramSystem {
class MainMenuCanvas;
}
class PulseAnimation;

class DailyRewardManager : public eng::Behaviour {
public:
  static constexpr const char* KEY_LAST_CLAIM = "LastClaimTime_UTC";
  static constexpr const char* KEY_CURRENT_DAY = "CurrentDay";
  static constexpr const char* KEY_TOTAL_CASH = "Coin";

  eng::Button* openPopupButton = nullptr;
  PulseAnimation* rewardButtonAnimator = nullptr;
  eng::Object* popupPanel = nullptr;
  eng::Object* rewardDoublePanel = nullptr;
  eng::Object* errorPanel = nullptr;
  eng::Button* closeButton = nullptr;
  std::vector<eng::Image*> dayButtons;      // 7 tiles
  std::vector<eng::Text*> rewardValue;      // 7
  std::vector<eng::Text*> statusTexts;      // 7
  std::vector<eng::Sprite> ButtonBg;        // 0 claimed, 1 claimable today, 2 other
  eng::Button* toClaimBtn = nullptr;
  eng::Button* claimNowButton = nullptr;
  eng::Text* countdownText = nullptr;
  eng::Text* extraTimer = nullptr;
  std::array<int, 7> rewards{100, 200, 300, 400, 500, 600, 1000};
  int currentDay = 0;
  bool rewardAvailable = false;
  eng::SequenceId countdownRoutine = 0;
  VeltramSystem::MainMenuCanvas* menu = nullptr;

  void Awake() override;
  void Start() override;

  void OpenPopup();
  void ClosePopupPanel();
  void ClaimCurrentReward();
  void ClaimNow();
  void Claim2xReward();
  void Ok();
  void Claim2x();
  void Refresh();

  // "Next reward in \n 23:59:59" for what is left until the next reward.
  static std::string CountdownText(std::chrono::seconds remaining);

private:
  void checkAvailability();
  void updateVisuals();
  void startCountdown(std::chrono::system_clock::time_point until);
  void stopCountdown();
  void claim(bool doubled);
  eng::Sequence countdown(std::chrono::system_clock::time_point until);
  void showCountdowns(bool shown);
};
