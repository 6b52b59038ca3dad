/*
 * Draws one loot template at random and creates it above the person, also on request through the
 * operation name "Spread".
 */
#include "Game/VeltramSystem/Scripts/GainScript.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<GainScript> kGainOps{
    {"Spread", std::function<void(GainScript&, const eng::OpArg&)>([](GainScript& g, const eng::OpArg&) { g.Spread(); })}};

eng::Object* GainScript::Spread() {
  if (gainables.empty()) return nullptr;
  const eng::Template& chosen = gainables[size_t(eng::Random::range(0, int(gainables.size())))];
  // An empty entry can be drawn too, and then nothing drops.
  if (!chosen) return nullptr;
  return scene().instantiate(chosen, transform().position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
}

}  // namespace VeltramSystem
