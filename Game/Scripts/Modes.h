#pragma once
// The modes screen: stores the chosen mode number and goes on to the levels screen.
#include "engine/core/Component.h"

namespace eng {
class Object;
}

class Modes : public eng::Behaviour {
public:
  eng::Object* loading = nullptr;  // a panel with a scene loader (the way back without the Menu screen)

  void Start() override;
  void Mode(int m);
  void Back();
};
