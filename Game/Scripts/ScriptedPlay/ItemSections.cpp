/*
 * Registers the report sections for inventory, weapons, items and touch controls, plus a frame
 * observer that follows bullets. The observer copies each living bullet's state into a list kept
 * alongside BulletScript::recent(), and the weapons section merges that list with the bullets'
 * present existence. Both lists share their indices, so they are resized and cleared together. The
 * weapons section also writes into the hero's entry, which has to be in the state by then. The
 * other sections read live objects when a report is made and keep nothing between reports.
 */
#include "Game/Scripts/ScriptedPlay/ItemSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/KeyScript.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "engine/core/AppState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

Json vec2(glm::vec2 v) { return Json::array({v.x, v.y}); }

// The default takes in every value other than the two named above it.
const char* axisName(ControlMovementDirection d) {
  switch (d) {
    case ControlMovementDirection::Horizontal: return "Horizontal";
    case ControlMovementDirection::Vertical: return "Vertical";
    default: return "Both";
  }
}

// The last state of each recent bullet seen alive, by its place in BulletScript::recent(): a
// bullet may be gone by the time the report is written.
struct SeenBullets {
  // A null entry means that the bullet at that index has not been seen alive yet.
  std::vector<Json> last;
};
// Kept in the engine's app state and not in a static of this file, so its lifetime follows that
// state.
std::vector<Json>& seenBullets() { return eng::appState<SeenBullets>().last; }

void observeBullets() {
  auto& recent = BulletScript::recent();
  auto& seen = seenBullets();
  // Matches the lengths before any indexing; new places start as null.
  seen.resize(recent.size());
  for (size_t i = 0; i < recent.size(); ++i) {
    BulletScript* b = recent[i].get();
    // Skipping leaves the earlier entry untouched, and that is how a bullet's last living state
    // survives it.
    if (!b || b->object().isDestroying()) continue;
    auto* body = b->object().getComponent<eng::RigidBody>();
    // All of this is refreshed on each pass except time, which is carried over from the first
    // sighting: a bullet first seen at 2.0 and seen again at 2.5 still reports 2.0. The null test
    // has to come before reading the old entry.
    Json e = {{"owner", b->owner},
              {"isEnemyBullet", b->isEnemyBullet},
              {"damagePower", b->damagePower},
              {"frame", b->spawnFrame},
              {"time", seen[i].is_null() ? eng::Time::time() : seen[i]["time"].get<float>()},
              {"position", StateReport::vec(b->transform().position())},
              {"velocity", StateReport::vec(body ? body->velocity() : glm::vec3(0.0f))},
              {"initialVelocity", StateReport::vec(b->initialVelocity)}};
    if (b->aimPoint) e["aimPoint"] = StateReport::vec(*b->aimPoint);
    // Replaces the whole entry, so an aimPoint the bullet no longer has does not linger from an
    // earlier pass.
    seen[i] = std::move(e);
  }
}

Json gunState(FireScript* g) {
  // A missing gun is reported with this one key, so readers must check exists before the others.
  if (!g) return {{"exists", false}};
  // Without a firing point, the gun's own object supplies the direction.
  eng::Object* point = g->firingPoint ? g->firingPoint.get() : &g->object();
  return {{"exists", true},
          {"capacity", g->Capacity},
          {"currentAmmo", g->CurrentAmmoAmount},
          {"reloading", g->Reloading},
          {"firingRate", g->FiringRate},
          {"lastShootingTime", g->LastShootingTime},
          {"damagePower", g->damagePower},
          {"visible", g->object().activeInHierarchy()},
          {"muzzleForward", StateReport::vec(point->transform().forward())}};
}

// Every type other than Pistol is looked up on the Uzi model. A model that is not set gives null,
// which gunState turns into an entry with exists false.
FireScript* heroGun(HeroController* h, WeaponType t) {
  eng::Object* m = t == WeaponType::Pistol ? h->Weapon_Pistol.get() : h->Weapon_Uzi.get();
  return m ? m->getComponentInChildren<FireScript>(true) : nullptr;
}

}  // namespace

void InstallItemSections() {
  // Watching every frame catches bullets that appear and vanish between two reports, which the
  // section alone would miss.
  StateReport::addFrameObserver("bullets", observeBullets);
  StateReport::addSection("inventory", [](Json& state) {
    InventoryManager* inv = InventoryManager::Instance;
    if (!inv) return;
    // An unset button and one that cannot be pressed both count as not usable.
    auto usable = [](const eng::Ref<eng::Button>& b) { return b && b->interactable(); };
    state["inventory"] = {
        {"usable",
         {{"Item_BaseballBat", usable(inv->Item_BaseballBat)},
          {"Item_Pistol", usable(inv->Item_Pistol)},
          {"Item_Uzi", usable(inv->Item_Uzi)},
          {"Item_Medkit", usable(inv->Item_Medkit)}}},
        {"medkits", InventoryManager::StoredMedkits()},
        {"spare", {{"Pistol", InventoryManager::StoredSpareAmmo(WeaponType::Pistol)}, {"Uzi", InventoryManager::StoredSpareAmmo(WeaponType::Uzi)}}},
    };
  });

  StateReport::addSection("weapons", [](Json& state) {
    HeroController* h = HeroController::instance;
    Json bullets = Json::array();
    auto& recent = BulletScript::recent();
    // Brings the entries up to this moment and makes seen as long as recent, which the indexing
    // below depends on.
    observeBullets();
    auto& seen = seenBullets();
    // Every bullet since the last report: alive ones as they are now, gone ones as last seen.
    for (size_t i = 0; i < recent.size(); ++i) {
      // A bullet that was never observed alive has no details to give, so its entry holds only
      // exists, as false.
      Json e = seen[i].is_null() ? Json::object() : seen[i];
      // Set on the copy made for the report; the stored entries carry no such key.
      e["exists"] = recent[i].get() && !recent[i]->object().isDestroying();
      bullets.push_back(e);
    }
    // The bullets are dropped only when the report is advancing; otherwise the next report lists
    // them again. Clearing just one of the lists would pair old states with new bullets.
    if (StateReport::advancing()) {
      recent.clear();
      seen.clear();
    }
    if (!h) {
      // Bullets are still reported without a hero, but an empty list adds no weapons section at
      // all.
      if (!bullets.empty()) state["weapons"] = {{"bullets", bullets}};
      return;
    }
    state["weapons"] = {{"Pistol", gunState(heroGun(h, WeaponType::Pistol))},
                        {"Uzi", gunState(heroGun(h, WeaponType::Uzi))},
                        {"bullets", bullets}};
    // Which model the hand shows (the hero section reports the rest of hero.weapon).
    const char* visible = nullptr;
    // The first active model wins, in the order bat, pistol, Uzi; with none active the report says
    // null.
    if (h->Weapon_BaseballBat && h->Weapon_BaseballBat->activeSelf()) visible = "BaseballBat";
    else if (h->Weapon_Pistol && h->Weapon_Pistol->activeSelf()) visible = "Pistol";
    else if (h->Weapon_Uzi && h->Weapon_Uzi->activeSelf()) visible = "Uzi";
    // Adds to the hero entry only if one is there, so that a report without a hero does not gain a
    // partial one.
    if (state.contains("hero")) state["hero"]["weapon"]["visibleModel"] = visible ? Json(visible) : Json(nullptr);
  }, {"weapons", "hero"});  // it marks the weapon model the hero shows

  StateReport::addSection("items", [](Json& state) {
    Json items = Json::object();
    // Entries are keyed by object name, so names have to differ for each door and key to keep its
    // own entry. An object carrying both scripts is reported as a door.
    for (const auto& o : eng::World::current().objects()) {
      if (!o || o->isDestroying()) continue;
      if (auto* d = o->getComponent<DoorScript>()) {
        // A door without a clip player is still listed, with a null lastAnimation.
        eng::ClipPlayer* clips = d->anim.get();
        items[o->name()] = {{"kind", "door"},
                            {"isLocked", d->isLocked},
                            {"isOpened", d->isOpened},
                            {"keyToOpen", d->KeyID_ToOpen},
                            {"lastTimeTry", d->LastTimeTry},
                            {"lastAnimation", clips ? Json(clips->lastPlayed()) : Json(nullptr)}};
      } else if (auto* k = o->getComponent<KeyScript>()) {
        items[o->name()] = {{"kind", "key"}, {"keyId", k->Key_ID}, {"position", StateReport::vec(o->transform().position())}};
      }
    }
    // With no doors or keys in the world the items key is absent, not empty.
    if (!items.empty()) state["items"] = items;
  });

  StateReport::addSection("joystick", [](Json& state) {
    SimpleJoystick* j = SimpleJoystick::Instance;
    if (!j) return;
    state["joystick"] = {{"horizontal", j->HorizontalValue},
                         {"vertical", j->VerticalValue},
                         {"basePosition", vec2(j->basePosition())},
                         {"stickPosition", vec2(j->stickPosition())},
                         {"centre", vec2(j->_intermediateStickPosition)},
                         {"movementRange", j->MovementRange},
                         {"moveBase", j->MoveBase},
                         {"snapsToFinger", j->SnapsToFinger},
                         {"hideOnRelease", j->HideOnRelease},
                         {"joystickMoveAxis", axisName(j->JoystickMoveAxis)}};
  });

  StateReport::addSection("touchpad", [](Json& state) {
    Touchpad* t = Touchpad::Instance;
    if (!t) return;
    state["touchpad"] = {{"horizontal", t->HorizontalValue},
                         {"vertical", t->VerticalValue},
                         {"isTweaking", t->_isCurrentlyTweaking},
                         {"lastDragFrame", t->_lastDragFrameNumber},
                         {"preserveInertia", t->PreserveInertia}};
  });

  StateReport::addSection("mobileInput", [](Json& state) {
    MobileInputManager* m = MobileInputManager::Instance;
    if (!m) return;
    state["mobileInput"] = {{"throttle", m->throttle}, {"steering", m->steering}};
  });
}

}  // namespace ScriptedPlay
