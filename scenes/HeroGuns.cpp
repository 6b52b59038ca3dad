/*
 * Gives the hero his bat, pistol and Uzi and defines the bullet and blood templates.
 * AttachHeroGuns is the entry point: it creates a holder under the body, stores the weapons in
 * HeroController, connects the hit button's image and adds the swing states to his animator.
 * Weapons start inactive. Calling it again is harmless to what exists, because the holder and the
 * swings are each checked for before being added.
 */
#include "scenes/HeroGuns.h"

#include <memory>

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/DestroyYourSelf.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/MeleeWeaponScript.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "scenes/Hud.h"
#include "scenes/ItemLooks.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// A single short burst that waits to be played, one for each shot. World space keeps the sparks
// where they appeared when the gun moves.
eng::ParticleSystem* muzzleFlash(eng::Object& at) {
  eng::Object* o = at.scene().createObject("Muzzle", &at);
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->looping = false;
  p->playOnAwake = false;
  p->duration = 0.05f;
  p->rateOverTime = 0.0f;
  p->bursts = {{0.0f, 10, 1, 0.01f}};
  p->startLifetime = {0.04f, 0.07f};
  p->startSpeed = {1.0f, 3.0f};
  p->startSize = {0.08f, 0.18f};
  p->startColor = {{1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f}};
  p->endSize = 0.4f;
  p->angle = 12.0f;
  p->radius = 0.02f;  // from the muzzle itself, not a disc round it
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  return p;
}

// Builds one gun under the holder. The firing point sits muzzleZ ahead of the model's origin and
// also carries the flash, so a longer gun only needs a larger muzzleZ.
eng::Object* gun(eng::Object& holder, const char* name, ItemLook look, WeaponType type, const GunSettings& s,
                 const char* shotClip, float muzzleZ) {
  eng::Scene& scene = holder.scene();
  eng::Object* model = scene.createObject(name, &holder);
  AddItemLook(*model, look);
  eng::Object* point = scene.createObject("FiringPoint", model);
  point->transform().setLocalPosition({0.0f, 0.03f, muzzleZ});
  auto* f = model->addComponent<FireScript>();
  f->firingPoint = point;
  f->bullet = BulletTemplate();
  f->muzzle = muzzleFlash(*point);
  f->FiringRate = s.firingRate;
  f->damagePower = s.damagePower;
  f->Capacity = s.capacity;
  // Loaded rounds are set apart from the capacity, so a gun need not start full.
  f->CurrentAmmoAmount = s.currentAmmo;
  f->weapontype = type;
  auto& lib = eng::ClipLibrary::global();
  f->firingSoundEffect = lib.get(shotClip);
  f->emptySoundEffect = lib.get("dry_click");
  f->reloadSoundEffect = lib.get("reload");
  // Hidden until the weapon is chosen; done last, when the gun is complete.
  model->setActive(false);
  return model;
}

}  // namespace

const eng::Template& BulletTemplate() {
  static const eng::Template t = [](eng::Object& o) {
    o.setName("Bullet");
    AddItemLook(o, ItemLook::Bullet);
    o.addComponent<eng::SphereCollider>(0.04f);
    auto* body = o.addComponent<eng::RigidBody>();
    body->setMass(0.02f);
    // Without gravity the bullet flies straight along its aim.
    body->setUseGravity(false);
    // With a radius of only 0.04 a fast bullet could skip past a target between two physics steps,
    // so its path is checked continuously.
    body->setCollisionDetection(eng::CollisionDetection::Continuous);
    o.addComponent<BulletScript>();
    // Removes bullets that hit nothing, which would otherwise fly on and pile up.
    o.addComponent<DestroyYourSelf>()->DestroyTime = 3.0f;
  };
  return t;
}

const eng::Template& BloodTemplate() {
  static const eng::Template t = [](eng::Object& o) {
    o.setName("Blood");
    auto* p = o.addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.2f;
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 18, 1, 0.01f}};
    p->shape = eng::ParticleSystem::Shape::Sphere;
    p->radius = 0.05f;
    p->startLifetime = {0.3f, 0.6f};
    p->startSpeed = {0.8f, 2.5f};
    p->startSize = {0.06f, 0.14f};
    p->startColor = {{0.55f, 0.0f, 0.0f, 1.0f}, {0.8f, 0.05f, 0.05f, 1.0f}};
    p->gravityModifier = 1.0f;
    p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    // The drops come in one burst at the start and live at most 0.6 s, so the object outlasts them
    // all.
    o.addComponent<DestroyYourSelf>()->DestroyTime = 1.0f;
  };
  return t;
}

void AddBatSwings(eng::AnimatorController& c) {
  eng::AnimLayer& upper = c.layer(1);
  // The first swing's state marks the layer as done; without this check a second call would add
  // the states, triggers and transitions twice.
  if (upper.stateIndex("Hit1") >= 0) return;
  c.addTrigger("Hit1").addTrigger("Hit2").addTrigger("Hit3");
  // The swings return to the layer's first state, so an empty layer needs a resting state before
  // they are added.
  if (upper.states.empty()) upper.addState("UpperIdle", 1.0f, true);
  // Swing lengths match the combo's timing (0.5 s, 0.5 s, the last one longer); the bat lands
  // a little past the middle of each swing.
  struct Swing {
    const char* name;
    float length, impact;
  };
  for (Swing s : {Swing{"Hit1", 0.5f, 0.55f}, Swing{"Hit2", 0.5f, 0.55f}, Swing{"Hit3", 1.0f, 0.45f}}) {
    // The impact is a fraction of the swing: the first two strike at 0.5 × 0.55 = 0.275 s and the
    // third at 0.45 s. The event name must match the handler that deals the damage.
    upper.addState(s.name, s.length).event(s.impact, "DamageByBaseBall");
    // Starting from any state lets the next swing of a combo begin without going back to rest; if
    // no trigger comes, the swing plays to its end and returns.
    upper.addAnyStateTransition(s.name).whenTrigger(s.name);
    upper.addTransition(s.name, upper.states.front().name).afterExitTime(1.0f);
  }
}

void AttachHeroGuns(eng::Object& hero, eng::Object* hudRoot) {
  auto* h = hero.getComponent<HeroController>();
  if (!h) return;
  eng::Scene& scene = hero.scene();
  // Without a separate body model the weapons hang on the hero himself.
  eng::Object* body = h->bodyVisual ? h->bodyVisual.get() : &hero;
  // An existing holder means the weapons are already there, so they aren't built twice.
  if (!hero.findBelow("WeaponHolder")) {
    // At the right hip, facing forward, clear of the capsule so a bullet starts outside it; under
    // the body, so a weapon in the hand is hidden with him inside a closed vehicle.
    eng::Object* holder = scene.createObject("WeaponHolder", body);
    holder->transform().setLocalPosition({0.3f, 1.05f, 0.22f});
    eng::Object* bat = scene.createObject("Weapon_BaseballBat", holder);
    bat->transform().setLocalPosition({0.0f, 0.0f, -0.1f});
    bat->transform().setLocalRotation(eng::angleAxis(-35.0f, {1, 0, 0}));
    AddItemLook(*bat, ItemLook::Bat);
    bat->addComponent<MeleeWeaponScript>()->damagePower = kBatDamage;
    bat->setActive(false);
    h->Weapon_BaseballBat = bat;
    h->Weapon_Pistol = gun(*holder, "Weapon_Pistol", ItemLook::Pistol, WeaponType::Pistol, kPistolSettings, "gunshot_pistol", 0.16f);
    h->Weapon_Uzi = gun(*holder, "Weapon_Uzi", ItemLook::Uzi, WeaponType::Uzi, kUziSettings, "gunshot_uzi", 0.26f);
  }
  // Outside the check above, so the icons are set again on each call.
  h->baseballbat = eng::Sprite(HudPicture("hit"), "baseballbat");
  h->fire = eng::Sprite(HudPicture("aim"), "fire");
  // The HUD is optional; without it, or without the button, hitButton is left as it was.
  if (hudRoot)
    if (eng::Object* b = hudRoot->findBelow("Button_Hit")) h->hitButton = b->getComponent<eng::Image>();
  if (auto* animator = hero.getComponent<eng::Animator>())
    if (animator->controller()) AddBatSwings(*animator->controller());
}

}  // namespace Scenes
