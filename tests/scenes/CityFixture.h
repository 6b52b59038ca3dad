#pragma once
// Loads the city scenes headless, optionally with the hero seeded at a saved position, and
// walks him with held keys.
#include <string>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/SavedState.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/Clips/GameClips.h"
#include "engine//audio/Audio.h"
#include "engine/core/World.h"
#include "scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace scenetest {

struct CityFixture : eng::test::SceneFixture {
  VeltramSystem::HeroController* hero = nullptr;
  VeltramSystem::ThirdPersonController* loco = nullptr;
  int loads = 0;

  void SetUp() override {
    Clips::LoadGameClips();
    eng::Audio::reset();
  }

  void open(const std::string& sceneName, const std::string& variant = "") {
    load([sceneName, variant](eng::Scene& s) {
      if (sceneName == "City") Scenes::BuildCity(s);
      else Scenes::BuildTestCity(s, variant);
    }, sceneName + "_" + std::to_string(loads++));
    hero = VeltramSystem::HeroController::instance;
    loco = hero ? hero->getComponent<VeltramSystem::ThirdPersonController>() : nullptr;
  }

  // The scene as a run restarted at `marker` would see it: the hero's saved position is there.
  void openAt(const std::string& sceneName, const std::string& marker) {
    open(sceneName);
    eng::Object* m = find(marker);
    ASSERT_NE(m, nullptr) << marker;
    store().setString(SaveKeys::LastLocation, VeltramSystem::SavedState::FormatLocation(m->transform().position()));
    open(sceneName);
  }

  glm::vec3 heroPos() const { return hero->transform().position(); }
};

}  // namespace scenetest
