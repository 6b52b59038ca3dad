#pragma once
// The hero's test ground (HUD, weapons, loot template) with a navigation mesh over it and the
// speech panel, for the enemies', civilians' and speech panel's tests. People are built with
// the scenes' own builders.
#include <functional>
#include <string>

#include "Game/VeltramSystem/Scripts/CivilianController.h"
#include "Game/VeltramSystem/Scripts/HumanoidPose.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "Game/VeltramSystem/Scripts/ShooterEnemyController.h"
#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "ItemsFixture.h"
#include "engine/core/Random.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "scenes/People.h"
#include "scenes/SpeechPanel.h"

namespace gametest {

struct PeopleFixture : ItemsFixture {
  // Builds the ground, hero and HUD, then `people`, then bakes the mesh (agents are placed when
  // it is set) and settles a few frames.
  void buildPeople(std::function<void(eng::Scene&)> people, glm::vec3 heroStart = {0, 0, 0}, std::uint64_t seed = 7,
                   VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse) {
    eng::Random::seed(seed);
    buildItems(
        [people](eng::Scene& s) {
          if (eng::Object* hud = eng::World::current().find("GameCanvas")) Scenes::AttachSpeechPanel(*hud);
          if (people) people(s);
          eng::NavGeometry g;
          g.addBox({0, -0.5f, 0}, {60, 0.5f, 60});
          eng::NavMeshSettings settings;
          settings.useCache = false;
          s.system<eng::NavSystem>().bake(g, settings);
        },
        scheme, heroStart);
    eng::Audio::clearEvents();
  }

  VeltramSystem::MeleeEnemyController* melee(const char* name) const {
    eng::Object* o = find(name);
    return o ? o->getComponent<VeltramSystem::MeleeEnemyController>() : nullptr;
  }
  VeltramSystem::ShooterEnemyController* shooter(const char* name) const {
    eng::Object* o = find(name);
    return o ? o->getComponent<VeltramSystem::ShooterEnemyController>() : nullptr;
  }
  VeltramSystem::CivilianController* civilian(const char* name) const {
    eng::Object* o = find(name);
    return o ? o->getComponent<VeltramSystem::CivilianController>() : nullptr;
  }
  // Puts the hero at `p` (his mover is off while he is moved).
  void placeHero(glm::vec3 p) {
    hero->characterController->setEnabled(false);
    heroObject->transform().setPosition(p);
    hero->characterController->setEnabled(true);
  }
  static bool triggered(eng::Animator* a, const std::string& name) {
    for (const auto& t : a->triggerRecord())
      if (t.name == name) return true;
    return false;
  }
  // What the body of `name` is drawn doing ("Walk", "Strike", "Aim", "Talk", ...).
  std::string pose(const char* name) const {
    eng::Object* body = find(name) ? find(name)->find("Body") : nullptr;
    auto* p = body ? body->getComponent<VeltramSystem::HumanoidPose>() : nullptr;
    return p ? p->poseName() : "";
  }
  int countNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : eng::World::current().objects()) n += o->name() == name && !o->isDestroying();
    return n;
  }
};

}  // namespace gametest
