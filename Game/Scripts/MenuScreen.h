#pragma once
// What every menu screen does the same way: start running at normal speed, keep the phone awake,
// show one panel of a set, and write the ad countdown's message.
#include <string>
#include <vector>

class AdsManager;
#include "engine/core/Sequence.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

namespace MenuScreen {

// Time scale 1 (a scene left while paused starts running); optionally forbid screen sleep.
void Begin(bool forbidScreenSleep);
void SetShown(eng::Object* o, bool shown);
// Hides every panel, then shows panels[index] (an index outside the set shows none).
void ShowOnly(const std::vector<eng::Object*>& panels, int index);
void HideAll(const std::vector<eng::Object*>& panels);
// "Ad loading in <b><size=70><color=red>5</color></size></b> seconds..."
std::string AdCountdownMessage(int seconds);
// Writes the message for t, t-1, ... 0, one second apart (game time), and ends at 0.
eng::Sequence AdCountdown(eng::Text* message, int seconds);
AdsManager* Ads();
// An index read from the store, kept inside 0..count-1 (0 when there is nothing to index).
int ClampIndex(int value, int count);

}  // namespace MenuScreen
