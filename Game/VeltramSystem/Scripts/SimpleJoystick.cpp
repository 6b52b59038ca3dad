#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"

namespace VeltramSystem {
SimpleJoystick* SimpleJoystick::Instance = nullptr;
}
