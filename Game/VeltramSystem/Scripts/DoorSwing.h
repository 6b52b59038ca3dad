#pragma once
// Eases a door's leaf toward open or shut and shakes it while the locked rattle plays. On the
// door object, beside its DoorScript and clip player; `leaf` is the hinge object that turns.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class DoorSwing : public eng::Component {
public:
  eng::Ref<eng::Object> leaf;
  float openAngle = -100.0f;  // swings away from the side the hero tries it from
  float degreesPerSecond = 220.0f;

  void LateUpdate() override;

private:
  float angle_ = 0.0f;
};

}  // namespace VeltramSystem
