#pragma once
// The hero's test ground with the city HUD on top, for the HUD's overlay states and the camera.
#include <algorithm>
#include <string>
#include <vector>

#include "_Ads/AdsManager.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "HeroFixture.h"
#include "engine/core/Time.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Hud.h"

namespace gametest {

struct HudFixture : HeroFixture {
  VeltramSystem::GameCanvas_Controller* hud = nullptr;
  VeltramSystem::AdvancedTPSCamera* camera = nullptr;

  void buildWithHud(VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse,
                    std::function<void(eng::Scene&)> extra = {}) {
    AdsManager::Instance()->clearRequests();
    build({0, 0, 0}, [=](eng::Scene& s) {
      Scenes::BuildHud(s, scheme);
      if (extra) extra(s);
    }, scheme);
    hud = VeltramSystem::GameCanvas_Controller::instance;
    camera = VeltramSystem::AdvancedTPSCamera::Instance;
  }

  // Shown in the hierarchy (hidden parents hide it too); false when there is no such object.
  bool shown(const std::string& name) const {
    for (const auto& o : eng::World::current().objects())
      if (o->name() == name && !o->isDestroying()) return o->activeInHierarchy();
    return false;
  }
  eng::Object* object(const std::string& name) const {
    for (const auto& o : eng::World::current().objects())
      if (o->name() == name && !o->isDestroying()) return o.get();
    return nullptr;
  }

  // The operations asked of the ad manager since the last call, oldest first.
  std::vector<std::string> adRequests() {
    std::vector<std::string> ops;
    for (const auto& r : AdsManager::Instance()->requests()) ops.push_back(r.operation);
    AdsManager::Instance()->clearRequests();
    return ops;
  }

  float timeScale() const { return eng::Time::timeScale(); }
};

}  // namespace gametest
