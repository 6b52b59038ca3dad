/*
 * Schedules the removal of its object once, at start, counting a negative delay as zero.
 */
#include "Game/VeltramSystem/Scripts/DestroyYourSelf.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace VeltramSystem {

void DestroyYourSelf::Start() { object().destroy(std::max(0.0f, DestroyTime)); }

}  // namespace VeltramSystem
