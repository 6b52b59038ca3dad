#pragma once
// SDL scancodes and controller buttons to engine ids (physical key positions, US names).
#include <SDL.h>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace eng {

Key keyFromScancode(SDL_Scancode sc);
// GamepadButton::Count when the button has no engine counterpart.
GamepadButton gamepadButtonFromSdl(Uint8 button);

}  // namespace eng
