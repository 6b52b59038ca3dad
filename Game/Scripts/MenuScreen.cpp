/*
 * Holds the small stateless helpers that the menu screens share for showing panels, counting down
 * to an ad and limiting indices.
 */
#include "Game/Scripts/MenuScreen.h"

#include "_Ads/AdsManager.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace MenuScreen {

void Begin(bool forbidScreenSleep) {
  eng::Time::setTimeScale(1.0f);
  if (forbidScreenSleep && eng::App::exists()) eng::App::current().sleepTimeout = -1;
}

void SetShown(eng::Object* o, bool shown) {
  if (o) o->setActive(shown);
}

void HideAll(const std::vector<eng::Object*>& panels) {
  for (eng::Object* p : panels) SetShown(p, false);
}

// Everything is hidden first, so an index such as -1 is a way to show no panel at all.
void ShowOnly(const std::vector<eng::Object*>& panels, int index) {
  HideAll(panels);
  if (index >= 0 && index < int(panels.size())) SetShown(panels[size_t(index)], true);
}

std::string AdCountdownMessage(int seconds) {
  return "Ad loading in <b><size=70><color=red>" + std::to_string(seconds) + "</color></size></b> seconds...";
}

// Starting at 3 it writes 3, 2, 1, 0 and takes three seconds. Without a text it still waits, so
// callers keep the same timing; a start of 0 or less ends without waiting.
eng::Sequence AdCountdown(eng::Text* message, int t) {
  if (message) message->setText(AdCountdownMessage(t));
  while (t > 0) {
    co_await eng::Wait(1.0f);
    --t;
    if (message) message->setText(AdCountdownMessage(t));
  }
}

AdsManager* Ads() { return AdsManager::Instance(); }

// With a count of 4, a value of 7 becomes 3 and -2 becomes 0.
int ClampIndex(int value, int count) {
  if (count <= 0 || value < 0) return 0;
  return value >= count ? count - 1 : value;
}

}  // namespace MenuScreen
