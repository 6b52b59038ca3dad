#pragma once
// Placed on a dialog or waiting panel: when the panel closes, the medium rectangle goes and the
// top banner comes back.
#include "engine/core/Component.h"

class MyAd : public eng::Component {
public:
  void OnDisable() override;
};
