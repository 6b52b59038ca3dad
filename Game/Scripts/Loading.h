#pragma once
// The scene loader of loading panels: when its (inactive) panel is shown, it waits `delay`
// seconds, then loads `sceneName` in the background, filling `fillBar` with the progress and
// releasing the activation once the load reports 0.9.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Image;
struct SceneLoad;
}  // namespace eng

class Loading : public eng::Behaviour {
public:
  eng::Image* fillBar = nullptr;
  std::string sceneName;
  float delay = 0.0f;

  void OnEnable() override;
  void Go();

private:
  eng::Sequence load();
  std::shared_ptr<eng::SceneLoad> op_;
};
