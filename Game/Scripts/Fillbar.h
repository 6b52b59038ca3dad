#pragma once
// A looping busy bar: after `startDelay` seconds it fills once every `duration` seconds, over and
// over, until its object is hidden; shown again, it starts over with the delay.
#include "engine/core/Component.h"

namespace eng {
class Image;
}

class Fillbar : public eng::Behaviour {
public:
  eng::Image* fillBar = nullptr;
  float duration = 1.0f;
  float startDelay = 1.0f;

  void OnEnable() override;

private:
  eng::Sequence loop();
};
