#pragma once
// A per-scene service that takes part in the frame (physics world, navigation crowd, animators,
// audio, renderer). The engine core knows nothing of what it does.
#include "engine/core/FrameTimings.h"
#include "engine/core/SystemOrder.h"

namespace eng {

class Scene;

class SceneSystem {
public:
  virtual ~SceneSystem() = default;
  // First in every frame, before any behaviour runs: input latches what the devices were fed,
  // then the UI routes pointers, so a click's handler runs before the frame's Update.
  virtual void beginFrame() {}
  // Once per frame, after the frame's clock has advanced and before any component's FixedUpdate
  // or Update: the place to take values every behaviour of the frame reads alike.
  virtual void beforeBehaviours() {}
  // Before FixedUpdate of every component, once per fixed step (the fixed step's view of the world).
  virtual void preFixedUpdate(float /*dt*/) {}
  // After FixedUpdate of every component, once per fixed step (physics steps and contacts here).
  virtual void fixedStep(float /*dt*/) {}
  // After Update and the timed sequences, before LateUpdate (animators advance here).
  virtual void preLateUpdate(float /*dt*/) {}
  // After LateUpdate: the frame's movement is final.
  virtual void postLateUpdate(float /*dt*/) {}
  // Order among systems of a scene (lower first): one of engine/core/SystemOrder.h.
  virtual int order() const { return system_order::kDefault; }
  // Whose time its work is in the frame's timings.
  virtual FrameStage stage() const { return FrameStage::Other; }
};

}  // namespace eng
