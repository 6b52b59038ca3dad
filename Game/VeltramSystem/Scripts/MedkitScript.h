#pragma once
// A medkit pick-up (tag "Medkit"), taken on contact: one medkit more in the inventory.
#include "engine/core/Component.h"

namespace VeltramSystem {

class MedkitScript : public eng::Behaviour {
public:
  void Update() override;
  void Get();
};

}  // namespace VeltramSystem
