#pragma once
// Shows, of its object's children, the one named after the main texture of `material` (the skin
// models of the garage's turntable), so the model always wears what the material says.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

class SkinPreview : public eng::Behaviour {
public:
  std::shared_ptr<eng::Material> material;
  void Update() override;
  void Start() override { Update(); }
};
