// The hero's weapons: drawing and putting away, choosing one, picking one up, the attack input
// (bat combo, gun shots, aircraft missiles) and the bat's damage at the swing's impact.
#include <string>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/MeleeWeaponScript.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"

namespace VeltramSystem {

namespace {
// Keeps which weapon the hero owns, has chosen and holds, and turns an attack into a bat swing, a
// gun shot or an aircraft missile. Ownership flags, the chosen type and the in-hands flag are
// separate, so a weapon that is put away is remembered for the next draw. Drawing and switching
// both end in HoldTheWeapon, which shows one model and sets the attack button. Attacks branch on
// the chosen type: a gun raises the animator's gun layer and fires, while a swing locks out
// further swings until a timed sequence ends. Bat damage comes through a separate call, not from
// the swing itself.
AudioManager* audio() { return AudioManager::instance; }

// The range is tested before the cast, so 2 gives Pistol while 0, 4 or a negative number gives
// None.
WeaponType weaponFromInt(int i) { return i >= 1 && i <= 3 ? WeaponType(i) : WeaponType::None; }
}  // namespace

// These strings are the names callers use, so renaming a method must leave its string unchanged.
static const eng::OperationRegistrar<HeroController> kWeaponOps{
    {"GetActionOnWeapon", &HeroController::GetActionOnWeapon},
    {"CheckWeaponHitInputs", &HeroController::CheckWeaponHitInputs},
    {"ShootingModeOff", &HeroController::ShootingModeOff},
    {"DamageByBaseBall", &HeroController::DamageByBaseBall},
    // By WeaponType value (1 bat, 2 pistol, 3 Uzi), as the HUD's weapon buttons pass it.
    {"HoldTheWeapon", std::function<void(HeroController&, const eng::OpArg&)>([](HeroController& h, const eng::OpArg& a) {
       h.HoldTheWeapon(weaponFromInt(std::holds_alternative<int>(a) ? std::get<int>(a) : 0));
     })},
    {"EquipWeapon", std::function<void(HeroController&, const eng::OpArg&)>([](HeroController& h, const eng::OpArg& a) {
       // An argument that is not an int counts as 0 and so as None, for which EquipWeapon changes
       // nothing and publishes nothing.
       h.EquipWeapon(weaponFromInt(std::holds_alternative<int>(a) ? std::get<int>(a) : 0));
     })},
};

bool HeroController::aiming() const { return AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode; }
bool HeroController::swimming() const { return thirdPersonController && thirdPersonController->isSwimming; }

void HeroController::hideWeaponModels() {
  for (eng::Object* m : {Weapon_BaseballBat.get(), Weapon_Pistol.get(), Weapon_Uzi.get()})
    if (m) m->setActive(false);
}

void HeroController::raiseGunLayer() {
  // Only a fully lowered layer is raised, so a burst of shots sets the ShootingModeOn trigger
  // once, not per shot.
  if (!Animator || Animator->getLayerWeight(kGunLayer) != 0.0f) return;
  Animator->setLayerWeight(kGunLayer, 1.0f);
  // lowerGunLayer sets this trigger even when the layer is already down, so a leftover one is
  // cleared before the gun comes up.
  Animator->resetTrigger("ShootingModeOff");
  Animator->setTrigger("ShootingModeOn");
}

// A weight of 0 also makes HumanoidPose fade the arms down from their aiming position, as it
// raises them only above 0.5.
void HeroController::lowerGunLayer() {
  if (!Animator) return;
  Animator->setLayerWeight(kGunLayer, 0.0f);
  Animator->setTrigger("ShootingModeOff");
}

void HeroController::ShootingModeOff() { lowerGunLayer(); }

// Marks the weapon as owned and announces it, but neither shows it nor writes it to the store;
// GrabWeapon does both.
void HeroController::EquipWeapon(WeaponType type) {
  switch (type) {
    case WeaponType::BaseballBat: Weapon_BaseballBat_Grabbed = true; break;
    case WeaponType::Pistol: Weapon_Pistol_Grabbed = true; break;
    case WeaponType::Uzi: Weapon_Uzi_Grabbed = true; break;
    default: return;
  }
  Publish(WeaponOwned{type});
}

void HeroController::GrabWeapon(WeaponType type) {
  const char* key = nullptr;
  eng::Object* model = nullptr;
  switch (type) {
    case WeaponType::BaseballBat: key = SaveKeys::BaseballBat; model = Weapon_BaseballBat.get(); break;
    case WeaponType::Pistol: key = SaveKeys::Pistol; model = Weapon_Pistol.get(); break;
    case WeaponType::Uzi: key = SaveKeys::Uzi; model = Weapon_Uzi.get(); break;
    default: return;  // nothing to pick up
  }
  hideWeaponModels();
  if (type == WeaponType::BaseballBat) lowerGunLayer();
  if (model) model->setActive(true);
  if (type == WeaponType::BaseballBat) Weapon_BaseballBat_Grabbed = true;
  if (type == WeaponType::Pistol) Weapon_Pistol_Grabbed = true;
  if (type == WeaponType::Uzi) Weapon_Uzi_Grabbed = true;
  auto& store = eng::Store::global();
  store.setInt(key, 1);
  // The key is stored before the event and the inventory refresh, so whatever reads the store from
  // there on finds the new weapon.
  store.flush();
  WeaponsOnHands = true;
  Publish(WeaponOwned{type});
  if (InventoryManager* inv = InventoryManager::Instance) inv->RefreshTheItems();
  currentWeaponType = type;
}

void HeroController::HoldTheWeapon(WeaponType type) {
  hideWeaponModels();
  const eng::Sprite* picture = nullptr;
  switch (type) {
    case WeaponType::Pistol:
    case WeaponType::Uzi:
      if (eng::Object* m = (type == WeaponType::Pistol ? Weapon_Pistol : Weapon_Uzi).get()) m->setActive(true);
      picture = &fire;
      break;
    case WeaponType::BaseballBat:
      // Without this the arms would stay in the gun pose while he holds the bat. The guns need no
      // counterpart here, since Shoot raises the layer.
      lowerGunLayer();
      if (eng::Object* m = Weapon_BaseballBat.get()) m->setActive(true);
      picture = &baseballbat;
      break;
    default:
      return;  // empty hands
  }
  WeaponsOnHands = true;
  currentWeaponType = type;
  // The default case has already returned, so picture is never null here.
  if (eng::Image* button = hitButton.get()) button->sprite = *picture;
  if (hud()) hud()->Show_Button_Hit();
}

void HeroController::UnholdTheWeapon() {
  if (aiming()) return;  // the raised gun stays while aiming
  hideWeaponModels();
  WeaponsOnHands = false;
}

void HeroController::GetActionOnWeapon() {
  if (swimming()) return;
  bool ownsAny = InventoryManager::Instance ? InventoryManager::Instance->HasAnyWeapon() : InventoryManager::StoredAnyWeapon();
  if (!ownsAny) return;
  if (WeaponsOnHands) {
    lowerGunLayer();
    UnholdTheWeapon();
    if (audio()) audio()->Play_PutOffWeapon();
    if (Animator) Animator->setTrigger("DrawOut");
    if (hud()) hud()->Hide_Button_Hit();
    return;
  }
  // A weapon chosen earlier is drawn again. Only with none chosen does the first owned one count,
  // in the order bat, pistol, Uzi.
  if (currentWeaponType == WeaponType::None) {
    if (Weapon_BaseballBat_Grabbed) currentWeaponType = WeaponType::BaseballBat;
    else if (Weapon_Pistol_Grabbed) currentWeaponType = WeaponType::Pistol;
    else if (Weapon_Uzi_Grabbed) currentWeaponType = WeaponType::Uzi;
  }
  HoldTheWeapon(currentWeaponType);
  if (audio()) audio()->Play_PutOnWeapon();
  if (hud()) hud()->Show_Button_Hit();
  if (Animator) Animator->setTrigger("DrawIn");
}

void HeroController::CheckWeaponSwitchInputs() {
  if (!GameManager::Instance) return;
  const PlayerInput& in = GameManager::Controls();
  // Releasing the draw key wins over the number keys in the same frame, so one frame cannot both
  // put a weapon away and switch.
  if (in.weaponDraw.released) {
    GetActionOnWeapon();
    return;
  }
  if (in.weapon1.pressed && Weapon_BaseballBat_Grabbed) HoldTheWeapon(WeaponType::BaseballBat);
  else if (in.weapon2.pressed && Weapon_Pistol_Grabbed) HoldTheWeapon(WeaponType::Pistol);
  else if (in.weapon3.pressed && Weapon_Uzi_Grabbed) HoldTheWeapon(WeaponType::Uzi);
}

void HeroController::CheckWeaponHitInputs() {
  // In an aircraft the attack fires its missiles (the aircraft checks it may fire and is flown).
  for (eng::Component* aircraft : {currentAirplaneController.get(), currentHelicopterController.get()})
    if (aircraft && eng::Operations::call(*aircraft, "Fire_Missile")) return;
  // These checks come after the aircraft, so a missile can be fired with no weapon in hand.
  if (swimming() || !thirdPersonController || !thirdPersonController->enabled() || !WeaponsOnHands) return;
  if (currentWeaponType == WeaponType::BaseballBat) HitWithBaseballBat();
  else if (currentWeaponType == WeaponType::Pistol || currentWeaponType == WeaponType::Uzi) Shoot();
}

void HeroController::HitWithBaseballBat() {
  // Attacks during a swing are dropped, not queued, until CutTheSpeed clears the flag.
  if (isHitting) return;
  // Runs 1, 2, 3 over successive swings, giving the triggers Hit1, Hit2 and Hit3. No timer resets
  // it here, so a pause does not restart the combo.
  hitIndex += 1;
  if (Animator) Animator->setTrigger("Hit" + std::to_string(hitIndex));
  isHitting = true;
  if (audio()) audio()->Play_WeaponWhoosh();
  // The combo's last swing lasts twice as long: 0.5 s, 0.5 s, 2.0 s at the default period.
  float period = hitIndex == 3 ? HittingPeriod * 2.0f : HittingPeriod;
  startSequence(CutTheSpeed(period - 1.0f));
  // Wraps only after the period is worked out, because the longer last swing is recognised by
  // index 3.
  if (hitIndex >= 3) hitIndex = 0;
}

// Holds the hero still for the swing, then restores the speeds from his own Speed and SprintSpeed.
// A speed set on the controller during the wait is therefore overwritten.
eng::Sequence HeroController::CutTheSpeed(float seconds) {
  if (thirdPersonController) {
    thirdPersonController->MoveSpeed = 0.0f;
    thirdPersonController->SprintSpeed = 0.0f;
  }
  co_await eng::Wait(seconds);
  isHitting = false;
  // Tested again because the controller may have gone during the wait; the swing lock is released
  // either way.
  if (thirdPersonController) {
    thirdPersonController->MoveSpeed = Speed;
    thirdPersonController->SprintSpeed = SprintSpeed;
  }
}

void HeroController::DamageByBaseBall() {
  eng::Object* item = InteractedItem.get();
  if (!item || !(item->compareTag("Character") || item->compareTag("Enemy"))) return;
  // The touched object may be just a part of the body, so the Human is looked for up its parents.
  Human* target = item->getComponentInParent<Human>();
  if (!target) return;
  MeleeWeaponScript* bat = Weapon_BaseballBat ? Weapon_BaseballBat->getComponentInChildren<MeleeWeaponScript>(true) : nullptr;
  // The bat has no exact hit point to give, hence the zero vector. Without a bat script the damage
  // is 0.
  target->GetDamage(bat ? bat->damagePower : 0, glm::vec3(0.0f));
}

void HeroController::Shoot() {
  if (thirdPersonController && thirdPersonController->vectorMove == glm::vec2(0.0f)) {
    // Standing still the hero turns to where the camera looks.
    if (eng::Object* cam = eng::World::current().findWithTag("MainCamera")) {
      glm::vec3 f = cam->transform().forward();
      // Dropping the height keeps the hero upright when the camera looks up or down.
      f.y = 0.0f;
      // A camera looking straight down flattens to a zero vector, which has no direction to
      // normalise. The limit of 0.001 is on the squared length, so he keeps his facing within
      // about 1.8 degrees of vertical.
      if (glm::dot(f, f) > 0.001f) transform().setRotation(eng::lookRotation(glm::normalize(f), {0, 1, 0}));
    }
  }
  if (currentWeaponType != WeaponType::Pistol && currentWeaponType != WeaponType::Uzi) return;
  // The layer stays up after the shot, until something calls lowerGunLayer.
  raiseGunLayer();
  eng::Object* model = (currentWeaponType == WeaponType::Pistol ? Weapon_Pistol : Weapon_Uzi).get();
  if (FireScript* gun = model ? model->getComponentInChildren<FireScript>() : nullptr) gun->Fire();
}

}  // namespace VeltramSystem
