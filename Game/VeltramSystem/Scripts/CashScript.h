#pragma once
// A money pick-up (tag "Cash"), taken on contact: its amount goes to the hero's coins.
#include "engine/core/Component.h"

namespace VeltramSystem {

class CashScript : public eng::Behaviour {
public:
  int CashAmount = 100;

  void Update() override;
  void Get();
};

}  // namespace VeltramSystem
