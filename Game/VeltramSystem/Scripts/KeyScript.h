#pragma once
// A key lying in the world (tag "Item"): grabbing it records its identifier with the hero.
#include "engine/core/Component.h"

namespace VeltramSystem {

class KeyScript : public eng::Behaviour {
public:
  int Key_ID = 0;

  void GrabIt();
};

}  // namespace VeltramSystem
