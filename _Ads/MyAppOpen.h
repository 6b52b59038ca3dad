#pragma once
// Placed in a scene: asks for an app-open ad 7 seconds after the scene starts. The timer goes
// with the scene, so leaving it sooner shows nothing.
#include "engine/core/Component.h"

class MyAppOpen : public eng::Component {
public:
  static constexpr float kDelaySeconds = 7.0f;

  void Start() override;
  void AppOpen();
};
