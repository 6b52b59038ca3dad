#pragma once
// Scrolls the water's texture sideways so the surface seems to flow.
#include "engine/core/Component.h"

namespace VeltramSystem {

class WaterEffect : public eng::Behaviour {
 public:
  float scrollSpeed = 0.1f;  // texture widths per second

  void Update() override;
};

}  // namespace VeltramSystem
