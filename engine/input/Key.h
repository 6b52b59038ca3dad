#pragma once
// Keyboard key ids. Keys are physical positions named after the US layout (the host feeds
// scancodes), so "w" is the key left of "e" whatever the user's layout prints on it.
#include <cstdint>

namespace eng {

enum class Key : std::uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Semicolon, Quote, Backquote,
  LeftBracket, RightBracket, Backslash,
  Home, End, PageUp, PageDown, Insert, Delete, CapsLock,
  Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
  NumpadEnter, NumpadPlus, NumpadMinus, NumpadMultiply, NumpadDivide, NumpadPeriod,
  Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

}  // namespace eng
