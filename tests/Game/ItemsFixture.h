#pragma once
// The hero's test ground with the city HUD, the inventory, the hero's weapons and whatever items
// a test places, for the interaction, inventory and weapon tests.
#include <functional>
#include <string>

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/HeroGuns.h"
#include "scenes/Hud.h"
#include "scenes/Inventory.h"
#include "scenes/ItemFixtures.h"
#include "scenes/TouchControls.h"

namespace gametest {

struct ItemsFixture : HeroFixture {
  VeltramSystem::GameCanvas_Controller* hud = nullptr;
  VeltramSystem::InventoryManager* inventory = nullptr;
  VeltramSystem::AdvancedTPSCamera* camera = nullptr;

  // `before` builds objects whose components run ahead of the hero's each frame; `extra` after.
  void buildItems(std::function<void(eng::Scene&)> extra = {},
                  VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse,
                  glm::vec3 start = {0, 0, 0}, std::function<void(eng::Scene&)> before = {}) {
    load([=, this](eng::Scene& s) {
      addBox(s, "Ground", {0, -0.5f, 0}, {400, 1, 400}, VeltramSystem::Layers::Ground);
      Scenes::BuildGameManager(s, scheme);
      Scenes::BuildAudioManager(s);
      Scenes::BuildMainCamera(s, {0, 2, -4}, 0.0f);
      Scenes::RegisterItemTemplates();
      if (before) before(s);
      heroObject = Scenes::BuildHero(s, {start, 0.0f});
      eng::Object* hudRoot = Scenes::BuildHud(s, scheme);
      Scenes::AttachTouchControls(*hudRoot);
      Scenes::AttachInventory(*hudRoot);
      Scenes::AttachHeroGuns(*heroObject, hudRoot);
      if (extra) extra(s);
    });
    hero = heroObject->getComponent<VeltramSystem::HeroController>();
    loco = heroObject->getComponent<VeltramSystem::ThirdPersonController>();
    step(3);
    hud = VeltramSystem::GameCanvas_Controller::instance;
    inventory = VeltramSystem::InventoryManager::Instance;
    camera = VeltramSystem::AdvancedTPSCamera::Instance;
    eng::Audio::clearEvents();
    if (hero->Animator) hero->Animator->clearTriggerRecord();
  }

  eng::Object* object(const std::string& name) const {
    for (const auto& o : eng::World::current().objects())
      if (o->name() == name && !o->isDestroying()) return o.get();
    return nullptr;
  }
  bool shown(const std::string& name) const {
    eng::Object* o = object(name);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& name) const {
    eng::Object* o = object(name);
    auto* t = o ? o->getComponent<eng::Text>() : nullptr;
    return t ? t->text() : std::string("<none>");
  }
  int soundCount(const std::string& clip) const {
    int n = 0;
    for (const auto& e : eng::Audio::events())
      if (e.clip == clip && (e.kind == eng::AudioEvent::Kind::Play || e.kind == eng::AudioEvent::Kind::OneShot)) ++n;
    return n;
  }
  int triggerCount(const std::string& name) const {
    int n = 0;
    if (hero->Animator)
      for (const auto& t : hero->Animator->triggerRecord()) n += t.name == name;
    return n;
  }
  VeltramSystem::FireScript* gun(VeltramSystem::WeaponType t) const {
    eng::Object* m = t == VeltramSystem::WeaponType::Pistol ? hero->Weapon_Pistol.get() : hero->Weapon_Uzi.get();
    return m ? m->getComponent<VeltramSystem::FireScript>() : nullptr;
  }
  // Puts the hero at `p` (his capsule off while moved, as the game does).
  void place(glm::vec3 p) {
    hero->characterController->setEnabled(false);
    heroObject->transform().setPosition(p);
    hero->characterController->setEnabled(true);
    step(2);
  }
  // Walks the capsule there in one move: volumes left and entered on the way report as walking
  // would (a teleport restarts every contact).
  void walkTo(glm::vec3 p) {
    glm::vec3 d = p - heroPos();
    hero->characterController->move({d.x, 0.0f, d.z});
    step(3);
  }
  void mouseButton(bool down) { eng::Input::mouse().setButton(eng::MouseButton::Left, down); }
  float now() const { return eng::Time::time(); }
};

}  // namespace gametest
