#pragma once
// Holds a two-wheeler upright: each physics step the body's roll about its own forward axis is
// turned back toward zero (the engine's rotation constraints freeze world axes, which would also
// stop the bike yawing or pitching). Pitch and yaw stay free, so it still climbs and turns; the
// visible lean is the bike's body node, not the physics body.
#include "engine/core/Component.h"

namespace eng {
class RigidBody;
}

namespace VeltramSystem {

class KeepUpright : public eng::Behaviour {
 public:
  float rate = 8.0f;  // 1/s: the roll's angular speed is set to -rate × roll

  void Awake() override;
  void FixedUpdate() override;

 private:
  eng::RigidBody* rb_ = nullptr;
};

}  // namespace VeltramSystem
