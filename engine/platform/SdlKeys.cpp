/*
 * Translates SDL's key and controller button codes into the engine's own ids, so the event code in
 * the host does not depend on SDL's numbering. Both functions are pure lookups without state.
 * Codes with no counterpart give a sentinel, Key::None or GamepadButton::Count, which the caller
 * must test for before using the result.
 */
#include "engine/platform/SdlKeys.h"

namespace eng {

// Scancodes name physical positions, so the result does not change with the user's keyboard
// layout: the key right of Tab is Q's even where it types A.
Key keyFromScancode(SDL_Scancode sc) {
  // The range shortcuts rely on both enums listing these keys consecutively in the same order.
  // SDL_SCANCODE_C is 2 past A, so it gives Key::A + 2; inserting a value inside one of these runs
  // of Key would shift the keys after it.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9, not before 1, so 0 is left out of this range and handled in the switch;
  // the keypad digits below follow the same pattern.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Digit1) + (sc - SDL_SCANCODE_1));
  // F13 and above lie outside the range and end up as Key::None.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return Key(int(Key::Numpad1) + (sc - SDL_SCANCODE_KP_1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    case SDL_SCANCODE_KP_0: return Key::Numpad0;
    // The keypad's Enter has an id of its own, so code that accepts Enter has to check both.
    case SDL_SCANCODE_KP_ENTER: return Key::NumpadEnter;
    case SDL_SCANCODE_KP_PLUS: return Key::NumpadPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::NumpadMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::NumpadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return Key::NumpadDivide;
    case SDL_SCANCODE_KP_PERIOD: return Key::NumpadPeriod;
    // SdlHost drops these keys, so they reach neither the keyboard state nor the UI.
    default: return Key::None;
  }
}

GamepadButton gamepadButtonFromSdl(Uint8 b) {
  switch (b) {
    // Face buttons are named by position, following the layout SDL uses: A at the bottom, B right,
    // X left, Y at the top.
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    // Buttons not listed, such as the guide button, end here.
    default: return GamepadButton::Count;
  }
}

}  // namespace eng
