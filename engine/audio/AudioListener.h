#pragma once
// The point the world is heard from (the main camera carries it): its transform's position and
// right vector place and pan every 3D sound.
#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Behaviour {
public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
