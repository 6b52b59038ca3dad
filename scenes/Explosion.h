#pragma once
// The templates of the aircraft's missiles and of explosions: a missile with its smoke trail,
// and fireballs with smoke, flying debris, a flash of light and the blast sound.
#include "engine/core/Template.h"

namespace Scenes {

// The launchers' missile (mass 1, so the 90 N·s launch gives 90 m/s), exploding as
// MissileExplosionTemplate.
const eng::Template& MissileTemplate();
// A missile's impact: the effect only (the missile deals its own blast).
const eng::Template& MissileExplosionTemplate();
// A wrecked traffic car.
const eng::Template& CarExplosionTemplate();
// A wrecked aircraft: a bigger fireball whose blast hurts whoever stands within 15 m.
const eng::Template& AircraftExplosionTemplate();

}  // namespace Scenes
