/*
 * Builds a small playable scene and hands the tests direct pointers into it. build() creates the
 * ground and managers, then the hero, then the test's own geometry, and steps a few frames so that
 * checks begin with a settled hero. The pointers are replaced by each build(), so copies kept from
 * an earlier scene must not be used after it.
 */
#pragma once
// A flat test ground with the hero, the game manager, the audio manager and a camera, for the
// hero's behaviour tests. Extra geometry is added by each test's `extra` builder.
#include <functional>

#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/Clips/GameClips.h"
#include "engine//audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/HeroRig.h"
#include "tests/support/SceneFixture.h"

namespace gametest {

// `center` is the middle of the box, so it extends half of `size` each way. A trigger box reports
// contact without blocking; a null tag leaves the object's tag untouched.
inline eng::Object* addBox(eng::Scene& s, const char* name, glm::vec3 center, glm::vec3 size, int layer,
                           bool trigger = false, const char* tag = nullptr) {
  eng::Object* o = s.createObject(name);
  o->transform().setPosition(center);
  o->setLayer(layer);
  if (tag) o->setTag(tag);
  auto* c = o->addComponent<eng::BoxCollider>(size);
  c->setTrigger(trigger);
  return o;
}

struct HeroFixture : eng::test::SceneFixture {
  VeltramSystem::HeroController* hero = nullptr;
  VeltramSystem::ThirdPersonController* loco = nullptr;
  eng::Object* heroObject = nullptr;

  void SetUp() override {
    Clips::LoadGameClips();
    // soundStarted() searches the recorded events, so sounds from an earlier test must be gone.
    eng::Audio::reset();
  }

  void build(glm::vec3 start = {0, 0, 0}, std::function<void(eng::Scene&)> extra = {},
             VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse) {
    load([=, this](eng::Scene& s) {
      // One metre thick and centred at -0.5, so the surface lies at y = 0.
      addBox(s, "Ground", {0, -0.5f, 0}, {400, 1, 400}, VeltramSystem::Layers::Ground);
      Scenes::BuildGameManager(s, scheme);
      Scenes::BuildAudioManager(s);
      Scenes::BuildMainCamera(s, {0, 2, -4}, 0.0f);
      // Set before `extra` runs, so a test's builder can already reach the hero object.
      heroObject = Scenes::BuildHero(s, {start, 0.0f});
      if (extra) extra(s);
    });
    hero = heroObject->getComponent<VeltramSystem::HeroController>();
    loco = heroObject->getComponent<VeltramSystem::ThirdPersonController>();
    step(3);  // start, settle on the ground
  }

  glm::vec3 heroPos() const { return heroObject->transform().position(); }
  // Tells whether the clip was started at least once, as a normal play or a one-shot; it says
  // nothing about whether it still sounds.
  bool soundStarted(const std::string& clip) const {
    for (const auto& e : eng::Audio::events())
      if (e.clip == clip && (e.kind == eng::AudioEvent::Kind::Play || e.kind == eng::AudioEvent::Kind::OneShot))
        return true;
    return false;
  }
};

}  // namespace gametest
