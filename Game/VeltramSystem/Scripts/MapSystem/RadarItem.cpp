/*
 * Start passes this item to the radar singleton; without one, nothing is registered.
 */
#include "Game/VeltramSystem/Scripts/MapSystem/RadarItem.h"

#include "Game/VeltramSystem/Scripts/MapSystem/RadarSystem.h"

namespace VeltramSystem {

void RadarItem::Start() {
  if (RadarSystem* radar = RadarSystem::Instance) radar->AddTarget(this);
}

}  // namespace VeltramSystem
