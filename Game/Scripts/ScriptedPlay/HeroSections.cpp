/*
 * Registers two callbacks that copy the live game manager, hero and movement controller into the
 * JSON state report. Each callback looks up its singleton anew on every call and adds nothing when
 * there is none, so paths into that section are then absent. Most values are plain reads, but the
 * animator's trigger record and the controller's move count are gathered between reports and are
 * reset only when the report is an advancing one.
 */
#include "Game/Scripts/ScriptedPlay/HeroSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {
Json vec2(glm::vec2 v) { return Json::array({v.x, v.y}); }

// Gives JSON null when there is no animator. The triggers are copied before the record is cleared,
// so an advancing report still contains them and the next one starts with an empty list; any other
// report leaves the record alone.
Json animatorState(eng::Animator* a, bool advance) {
  if (!a) return nullptr;
  // Made an array from the start, because a default Json is null and a report without triggers
  // would then show null instead of an empty list.
  Json triggers = Json::array();
  for (const auto& t : a->triggerRecord()) triggers.push_back({{"name", t.name}, {"frame", t.frame}, {"time", t.time}});
  if (advance) a->clearTriggerRecord();
  Json weights = Json::array();
  for (int i = 0; i < a->layerCount(); ++i) weights.push_back(a->getLayerWeight(i));
  return {{"triggers", triggers},
          {"bools", {{"Swim", a->getBool("Swim")}, {"Grounded", a->getBool("Grounded")}, {"FreeFall", a->getBool("FreeFall")}}},
          {"floats", {{"Speed", a->getFloat("Speed")}}},
          {"layerWeights", weights}};
}
}  // namespace

void InstallHeroSections() {
  StateReport::addSection("game", [](Json& state) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Any controller type other than Mobile is reported as "KeyboardMouse", so a new type would
    // need its own case here.
    state["game"] = {
        {"controllerType", gm->controllerType == ControllerType::Mobile ? "Mobile" : "KeyboardMouse"},
        {"keyNames",
         {{"interact", GameManager::KeyName(gm->Keycode_Interact)},
          {"weaponDraw", GameManager::KeyName(gm->Keycode_WeaponDraw)},
          {"sprint", GameManager::KeyName(gm->Keycode_Sprint)},
          {"jump", GameManager::KeyName(gm->Keycode_Jump)},
          {"inventory", GameManager::KeyName(gm->Keycode_Inventory)},
          {"horn", GameManager::KeyName(gm->Keycode_Horn)},
          {"map", GameManager::KeyName(gm->Keycode_Map)}}},
        {"actions", {{"move", vec2(GameManager::Controls().move)}}},
    };
  });
  // One callback fills two top-level keys, "hero" and "locomotion", which is why both are named in
  // the list at its end. A key added here belongs in that list too.
  StateReport::addSection("hero", [](Json& state) {
    HeroController* h = HeroController::instance;
    if (!h) return;
    eng::Object& o = h->object();
    eng::Object* parent = o.parent();
    // Read once and used for both the trigger record and controllerMoves, so the two are reset by
    // the same reports and cover the same span.
    bool advance = StateReport::advancing();
    Json keys = Json::array();
    for (int k : h->Keys_Grabbed) keys.push_back(k);
    state["hero"] = {
        {"position", StateReport::vec(o.transform().position())},
        {"localPosition", StateReport::vec(o.transform().localPosition())},
        {"rotation", StateReport::vec(o.transform().eulerAngles())},
        {"parent", parent ? Json(parent->name()) : Json(nullptr)},
        {"tag", o.tag()},
        {"firstChildHasVehicleCameraSettings",
         o.childCount() > 0 && o.child(0)->getComponent<VehicleCameraSettings>() != nullptr},
        {"health", h->Health},
        {"totalHealth", h->TotalHealth},
        {"coin", h->Coin},
        {"gettingHit", h->_gettingHit},
        {"isFalling", h->isFalling},
        {"previousVelocity", StateReport::vec(h->previousVelocity)},
        {"keysGrabbed", keys},
        {"interactedItem", h->InteractedItem ? Json(h->InteractedItem->name()) : Json(nullptr)},
        {"interactedItemType", ToString(h->InteractedItemType)},
        {"bodyVisible", h->bodyVisual && h->bodyVisual->activeInHierarchy()},
        {"characterControllerEnabled", h->characterController && h->characterController->enabled()},
        {"anim", animatorState(h->Animator, advance)},
        {"weapon",
         {{"current", ToString(h->currentWeaponType)},
          {"inHand", h->WeaponsOnHands},
          {"hitIndex", h->hitIndex},
          {"isHitting", h->isHitting},
          {"owned",
           {{"BaseballBat", h->Weapon_BaseballBat_Grabbed},
            {"Pistol", h->Weapon_Pistol_Grabbed},
            {"Uzi", h->Weapon_Uzi_Grabbed}}}}},
    };
    // Without a movement controller "locomotion" is left out, while "hero" is still reported.
    if (ThirdPersonController* t = h->thirdPersonController.get()) {
      state["locomotion"] = {
          {"enabled", t->enabled()},
          {"grounded", t->Grounded},
          {"isSwimming", t->isSwimming},
          {"lastJumpTime", t->LastJumpTime},
          {"moveSpeed", t->MoveSpeed},
          {"sprintSpeed", t->SprintSpeed},
          {"speed", t->_speed},
          {"targetSpeed", t->targetSpeed},
          {"animationBlend", t->_animationBlend},
          {"vectorMove", vec2(t->vectorMove)},
          {"verticalVelocity", t->_verticalVelocity},
          {"controllerMoves", t->controllerMoves},
      };
      // Reset only after the value has been copied: a count of 7 is reported as 7, and counting
      // then restarts from 0. Clearing it earlier would lose the moves made since the last
      // advancing report.
      if (advance) t->controllerMoves = 0;
    }
  }, {"hero", "locomotion"});
}

}  // namespace ScriptedPlay
