#pragma once
// The splash bar: fills over `totalTime` seconds, then opens the scene at build position 1. It
// also starts the menu music and asks for the top banners.
#include "engine/core/Component.h"

namespace eng {
class Image;
}

class MyLoading : public eng::Behaviour {
public:
  float currentTime = 0.0f;
  float totalTime = 3.0f;
  eng::Image* bar = nullptr;

  void Start() override;

private:
  eng::Sequence fill();
};
