#pragma once
// Objects kept hidden in the scene until a binding asks to reveal them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VeltramSystem {

class SamplePotions : public eng::Behaviour {
public:
  std::vector<eng::Ref<eng::Object>> SamplePotionsOnScene;

  void ShowPotions();
};

}  // namespace VeltramSystem
