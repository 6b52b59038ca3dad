#pragma once
// Loot a person drops when killed: one of the templates, chosen at random, appears 1 m above.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class GainScript : public eng::Behaviour {
public:
  std::vector<eng::Template> gainables;

  // The dropped object, or none when there is nothing to drop.
  eng::Object* Spread();
};

}  // namespace VeltramSystem
