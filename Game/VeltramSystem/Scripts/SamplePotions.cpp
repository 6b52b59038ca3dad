/*
 * Activates each listed object that still exists when "ShowPotions" is called by name; nothing
 * here hides them again.
 */
#include "Game/VeltramSystem/Scripts/SamplePotions.h"

#include "engine/core/Object.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<SamplePotions> kPotionOps{{"ShowPotions", &SamplePotions::ShowPotions}};

void SamplePotions::ShowPotions() {
  for (auto& p : SamplePotionsOnScene)
    if (eng::Object* o = p.get()) o->setActive(true);
}

}  // namespace VeltramSystem
