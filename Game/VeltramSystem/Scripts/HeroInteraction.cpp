// The hero meets the world through trigger volumes: pick-ups are taken on contact; keys, doors,
// people, beds and vehicles become the item in reach, acted on by the interact input. Also the
// hero's half of boarding and leaving vehicles, and sleeping in a bed.
#include <string>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/AmmoScript.h"
#include "Game/VeltramSystem/Scripts/CashScript.h"
#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/KeyScript.h"
#include "Game/VeltramSystem/Scripts/MedkitScript.h"
#include "Game/VeltramSystem/Scripts/Objective/MissionLevels.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "Game/VeltramSystem/Scripts/SleepClock.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/store/Store.h"

namespace VeltramSystem {


static const eng::OperationRegistrar<HeroController> kInteractionOps{
    {"CheckInteractionInputs", &HeroController::CheckInteractionInputs},
    {"InteractWithSpeakableCharacter", &HeroController::InteractWithSpeakableCharacter},
};

namespace {


struct TagType {
  const char* tag;
  ItemType type;
  const char* prompt;  // null: no prompt
};

// Volumes that become the item in reach, tested in this order on entry.
const TagType kReachable[] = {
    {"Character", ItemType::Character, " TO TALK"}, {"Enemy", ItemType::Character, nullptr},
    {"Door", ItemType::Door, " TO OPEN"},           {"Bed", ItemType::Bed, " TO SLEEP"},
    {"Boat", ItemType::Boat, " TO GET ON"},         {"Helicopter", ItemType::Helicopter, " TO GET ON"},
    {"Airplane", ItemType::Airplane, " TO GET ON"}, {"Car", ItemType::Car, " TO GET ON"},
    {"Bike", ItemType::Bike, " TO GET ON"},
};

// Volumes whose exit drops the item in reach (the "Item" tag stands for a key).
const TagType kLeavable[] = {
    {"Character", ItemType::Character, nullptr}, {"Item", ItemType::Key, nullptr},
    {"Door", ItemType::Door, nullptr},           {"Bed", ItemType::Bed, nullptr},
    {"Airplane", ItemType::Airplane, nullptr},   {"Helicopter", ItemType::Helicopter, nullptr},
    {"Boat", ItemType::Boat, nullptr},           {"Car", ItemType::Car, nullptr},
    {"Bike", ItemType::Bike, nullptr},
};

bool isVehicle(ItemType t) {
  return t == ItemType::Boat || t == ItemType::Car || t == ItemType::Helicopter || t == ItemType::Airplane ||
         t == ItemType::Bike;
}

// An object tagged "Item" that is not a key is nothing the hero can use.
bool isKeylessItem(const eng::Object& o) { return o.compareTag("Item") && !o.getComponent<KeyScript>(); }

}  // namespace

std::string HeroController::Prompt(const std::string& suffix) {
  eng::Key key = GameManager::Instance ? GameManager::Instance->Keycode_Interact : eng::Key::E;
  return "PRESS " + GameManager::KeyName(key) + suffix;
}

bool HeroController::IsDaytime(float time, float sunRiseHour, float sunSetHour) {
  return time > sunRiseHour * 3600.0f && time < sunSetHour * 3600.0f;
}

void HeroController::showPrompt(const std::string& suffix) {
  if (hud()) hud()->ShowInteractionText(Prompt(suffix));
}

void HeroController::hidePrompt(bool forRiding) {
  if (hud()) hud()->HideInteractionText(forRiding);
}

void HeroController::OnTriggerEnter(eng::Collider& other) {
  if (Health <= 0 || transform().parent()) return;  // dead, or riding: the vehicle stays in reach
  eng::Object& o = other.object();
  if (&o == _vehicleLeft.get()) _vehicleLeft.reset();  // standing by the vehicle just left

  for (const TagType& r : kReachable) {
    if (!o.compareTag(r.tag)) continue;
    // The missions that teach the boat and the helicopter keep the touch button away from the
    // first approach; it stays away for the rest of the scene.
    int objective = eng::Store::global().getInt(SaveKeys::Objective, 0);
    if (hud() && ((r.type == ItemType::Boat && objective == MissionLevels::kBoat) ||
                  (r.type == ItemType::Helicopter && objective == MissionLevels::kHelicopter)))
      hud()->canShowHand = false;
    InteractedItemType = r.type;
    InteractedItem = &o;
    if (r.prompt) showPrompt(r.prompt);
    return;
  }
  if (o.compareTag("Item")) {
    // Without a key on it the volume is ignored: what was in reach before stays in reach, with
    // its own type, instead of a stale type pointing at a component this object lacks.
    if (isKeylessItem(o)) return;
    InteractedItemType = ItemType::Key;
    InteractedItem = &o;
    showPrompt(" TO INTERACT");
    return;
  }
  if (o.compareTag("Medkit")) {
    if (auto* m = o.getComponent<MedkitScript>()) m->Get();
  } else if (o.compareTag("Ammo")) {
    if (auto* a = o.getComponent<AmmoScript>()) a->Get();
  } else if (o.compareTag("Cash")) {
    if (auto* c = o.getComponent<CashScript>()) c->Get();
  }
}

void HeroController::OnTriggerExit(eng::Collider& other) {
  if (transform().parent()) return;  // riding
  eng::Object& o = other.object();
  if (o.compareTag("Enemy")) {
    if (InteractedItemType == ItemType::Character) InteractedItem.reset();
    InteractedItemType = ItemType::None;
    return;
  }
  if (isKeylessItem(o)) return;  // it never was in reach
  for (const TagType& l : kLeavable) {
    if (!o.compareTag(l.tag)) continue;
    if (InteractedItemType == l.type) InteractedItem.reset();
    hidePrompt(false);
    InteractedItemType = ItemType::None;
    return;
  }
}

void HeroController::CheckInteractionInputs() {
  eng::Object* item = InteractedItem.get();
  if (!item || item->isDestroying()) return;
  if (aiming()) return;

  switch (InteractedItemType) {
    case ItemType::Key: {
      auto* key = item->getComponent<KeyScript>();
      if (!key) return;  // nothing to grab: not a key after all
      hidePrompt(false);
      ReportCollected(*item);
      key->GrabIt();
      break;
    }
    case ItemType::Door:
      if (auto* door = item->getComponent<DoorScript>()) door->TryToOpen();
      hidePrompt(false);
      break;
    case ItemType::Character:
      InteractWithSpeakableCharacter();
      break;
    case ItemType::Bed:
      interactWithBed();
      break;
    default:
      if (isVehicle(InteractedItemType)) {
        // The vehicle's own toggle boards when it is free and leaves when it is ridden; the item
        // stays in reach, so on touch the same button takes the hero out again.
        CallOnComponents(*item, "GetOn");
        hidePrompt(true);
      }
      break;
  }
}

eng::Sequence HeroController::forgetVehicleOutOfReach() {
  co_await eng::Wait(kForgetVehicleSeconds);
  eng::Object* left = _vehicleLeft.get();
  _vehicleLeft.reset();
  if (!left || transform().parent() || InteractedItem.get() != left) co_return;
  InteractedItem.reset();
  InteractedItemType = ItemType::None;
}

void HeroController::InteractWithSpeakableCharacter() {
  eng::Object* item = InteractedItem.get();
  if (!item || !item->compareTag("Character")) return;
  // A civilian answers "SpeakwithHero"; an enemy in reach has nothing to say.
  CallOnComponents(*item, "SpeakwithHero");
}

SleepClock* HeroController::findSleepClock() {
  for (const auto& o : eng::World::current().objects())
    if (SleepClock* clock = o->getComponent<SleepClock>()) return clock;
  return nullptr;
}

void HeroController::interactWithBed() {
  if (_sleeping) return;  // one sleep at a time
  SleepClock* clock = findSleepClock();
  if (!clock || IsDaytime(clock->clockSeconds(), clock->sunRiseHours(), clock->sunSetHours())) {
    if (hud()) hud()->Show_Warning("You can't sleep before Sun Set!");
    return;
  }
  startSequence(SleepNow());
  hidePrompt(false);
}

eng::Sequence HeroController::SleepNow() {
  if (_sleeping || Health <= 0) co_return;
  _sleeping = true;
  if (characterController) characterController->setEnabled(false);
  if (thirdPersonController) thirdPersonController->setEnabled(false);
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) cam->setEnabled(false);
  if (SleepClock* clock = findSleepClock()) clock->sleepToSunrise();
  co_await eng::Wait(kSleepSeconds);
  restoreAfterSleep();
}

void HeroController::restoreAfterSleep() {
  _sleeping = false;
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) cam->setEnabled(true);
  // A hero who died in his sleep stays down, and a rider keeps what the vehicle gave him.
  if (Health <= 0 || transform().parent()) return;
  if (characterController) characterController->setEnabled(true);
  if (thirdPersonController) thirdPersonController->setEnabled(true);
}

void HeroController::GetOnVehicle(eng::Transform& vehicle, bool isMotor) {
  if (ThirdPersonController* t = thirdPersonController.get()) {
    t->setEnabled(false);
    t->isSwimming = false;
    if (t->SwimmingParticle) t->SwimmingParticle->setActive(false);
  }
  if (Animator) Animator->setBool("Swim", false);
  ShootingModeOff();  // no raised gun in the driver's seat
  // Attached first: the capsule's switch-off reports volume exits, which a rider ignores.
  transform().setParent(&vehicle, false);
  transform().setLocalPosition({0, 0, 0});
  if (characterController) characterController->setEnabled(false);
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) {
    cam->DisableAimMode();
    cam->viewTarget = &vehicle.object();
    cam->height = 1.75f;
    cam->distance = isMotor ? 8.0f : 18.0f;
  }
  if (isMotor) {
    if (Animator) Animator->setTrigger("Ride");
  } else if (bodyVisual) {
    bodyVisual->setActive(false);
  }
}

void HeroController::GetOutVehicle(eng::Transform& gettingOutPoint, bool isMotor) {
  // One exit per ride: a second request for the same ride (the vehicle's own key check and the
  // hero's interaction both answer one key release) finds the hero on foot and does nothing.
  if (!transform().parent()) return;
  // The exit point's own place in the world, also when the rider sits on a seat node below the
  // vehicle rather than on the vehicle itself.
  glm::vec3 out = gettingOutPoint.position();
  transform().setParent(nullptr, true);
  transform().setPosition(out);
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) {
    cam->viewTarget = playerCameraRoot.get();
    cam->height = 0.65f;
    cam->distance = 4.0f;
  }
  transform().setRotation(glm::quat(1, 0, 0, 0));
  // A hero who died aboard stays down: leaving the vehicle does not give him his legs back.
  if (Health > 0) {
    if (thirdPersonController) thirdPersonController->setEnabled(true);
    if (characterController) characterController->setEnabled(true);
  }
  if (GameManager::IsTouchScheme()) hidePrompt(false);
  // The vehicle may be gone on (left moving) with the hero outside its volume, which then never
  // reports an exit: a while after leaving it is out of reach unless its volume was entered again.
  _vehicleLeft = InteractedItem;
  startSequence(forgetVehicleOutOfReach());
  currentAirplaneController.reset();
  currentHelicopterController.reset();
  if (isMotor) {
    if (Animator) Animator->setTrigger("GoOut");
  } else if (bodyVisual) {
    bodyVisual->setActive(true);
  }
}

}  // namespace VeltramSystem
