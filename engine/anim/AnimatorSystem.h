#pragma once
// Advances every enabled animator and clip player of a scene once per frame, after Update and
// the timed sequences (preLateUpdate), with the frame's scaled time: a frozen game freezes them.
#include <cstddef>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace eng {

class AnimComponent;
class Scene;

class AnimatorSystem : public SceneSystem {
public:
  explicit AnimatorSystem(Scene& scene) : scene_(scene) {}
  ~AnimatorSystem() override;

  void preLateUpdate(float dt) override;
  int order() const override { return system_order::kAnimation; }
  FrameStage stage() const override { return FrameStage::Animation; }

  void add(AnimComponent& c);
  void remove(AnimComponent& c);
  size_t count() const;

private:
  Scene& scene_;
  std::vector<AnimComponent*> members_;  // null slots are compacted after each pass
  bool iterating_ = false;
};

}  // namespace eng
