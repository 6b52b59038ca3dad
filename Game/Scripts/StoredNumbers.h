#pragma once
// Numbers read back from the store, kept inside what the game itself could have written: a
// hand-edited or damaged store never shows a negative coin total or a camera that turns faster
// (or slower) than its settings slider allows. NaN and infinity read as the default.
#include <algorithm>
#include <cmath>

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/store/Store.h"

namespace StoredNumbers {

// The range of the camera sensitivity slider, in the menus and the pause menu alike.
inline constexpr float kMouseSensitivityMin = 0.1f;
inline constexpr float kMouseSensitivityMax = 5.0f;

inline int Coins() { return std::max(0, eng::Store::global().getInt(SaveKeys::Coin, 0)); }

inline float MouseSensitivity(float def) {
  float s = eng::Store::global().getFloat(SaveKeys::MouseSensivity, def);
  return std::isfinite(s) ? std::clamp(s, kMouseSensitivityMin, kMouseSensitivityMax) : def;
}

}  // namespace StoredNumbers
