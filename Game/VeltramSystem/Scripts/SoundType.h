#pragma once
// Kind of sound an enemy plays, shared by the melee and the shooter enemies.
#include <cstdint>

namespace VeltramSystem {

enum class SoundType : std::int32_t { Die = 0, Hit = 1, Idle = 2, Realize = 3, GetDamage = 4 };

}  // namespace VeltramSystem
