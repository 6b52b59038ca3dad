#pragma once
// Advances every audio source once per frame, after all movement (postLateUpdate), so that 3D
// gains use the frame's final positions. It lives in the persistent scene, which runs every frame
// whatever scene is active; sources create it when they first enable.
#include "engine/core/SceneSystem.h"

namespace eng {

class Scene;

class AudioSystem : public SceneSystem {
public:
  explicit AudioSystem(Scene&) {}
  void postLateUpdate(float dt) override;
  int order() const override { return system_order::kAudio; }
  FrameStage stage() const override { return FrameStage::Audio; }
  // Makes sure the system exists (no-op without an app).
  static void ensure();
};

}  // namespace eng
