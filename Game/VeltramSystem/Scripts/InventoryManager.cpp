/*
 * Treats the persistent store as the one record of weapons, medkits and spare rounds, with no
 * count cached in a member, so RefreshTheItems can rebuild the panel from it at any moment.
 * Pick-ups and medkit use read the saved value, write the new one, flush, and then update the text
 * on the panel. Rounds already in a magazine are the exception: they live in the gun's FireScript
 * and are only displayed here. A reload draws on the spare rounds through GetAmmo, and a press in
 * the panel arrives at Use, which passes the weapon or the healing on to the hero.
 */
#include "Game/VeltramSystem/Scripts/InventoryManager.h"

#include <algorithm>
#include <string>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "engine/core/Object.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

InventoryManager* InventoryManager::Instance = nullptr;

static const eng::OperationRegistrar<InventoryManager> kInventoryOps{
    {"Use", &InventoryManager::Use},
    {"RefreshTheItems", &InventoryManager::RefreshTheItems},
    {"GetMedkit", &InventoryManager::GetMedkit},
};

namespace {
// Gives null for a type that has no ownership key; StoredOwns reads that as not owned and never
// passes the null to the store.
const char* ownedKey(WeaponType t) {
  switch (t) {
    case WeaponType::BaseballBat: return SaveKeys::BaseballBat;
    case WeaponType::Pistol: return SaveKeys::Pistol;
    case WeaponType::Uzi: return SaveKeys::Uzi;
    default: return nullptr;
  }
}
void usable(const eng::Ref<eng::Button>& b, bool on) {
  if (eng::Button* button = b.get()) button->setInteractable(on);
}
// The magazine of the hero's gun of that type (its model may be hidden), or none.
FireScript* heroGun(WeaponType t) {
  HeroController* h = HeroController::instance;
  if (!h) return nullptr;
  // The bat and any other type yield no model, so the caller gets null and leaves the magazine
  // text as it was.
  eng::Object* model = t == WeaponType::Pistol ? h->Weapon_Pistol.get() : t == WeaponType::Uzi ? h->Weapon_Uzi.get() : nullptr;
  return model ? model->getComponentInChildren<FireScript>(true) : nullptr;
}
}  // namespace

int InventoryManager::StoredSpareAmmo(WeaponType type) {
  // The clamp makes a negative stored value read as 0, so the sums in GetMagazine and GetAmmo
  // never start below zero.
  return std::max(0, eng::Store::global().getInt(SaveKeys::AmmoAmount(ToString(type)), 0));
}
int InventoryManager::StoredMedkits() { return std::max(0, eng::Store::global().getInt(SaveKeys::MedkitAmount, 0)); }
bool InventoryManager::StoredOwns(WeaponType type) {
  const char* key = ownedKey(type);
  return key && eng::Store::global().getInt(key, 0) != 0;
}
bool InventoryManager::StoredAnyWeapon() {
  return StoredOwns(WeaponType::BaseballBat) || StoredOwns(WeaponType::Pistol) || StoredOwns(WeaponType::Uzi);
}

void InventoryManager::setText(const eng::Ref<eng::Text>& text, int value) {
  if (eng::Text* t = text.get()) t->setText(std::to_string(value));
}

void InventoryManager::Awake() { publishInstance(Instance); }
void InventoryManager::Start() { RefreshTheItems(); }

void InventoryManager::RefreshTheItems() {
  HeroController* hero = HeroController::instance;
  GameCanvas_Controller* hud = GameCanvas_Controller::instance;
  struct Entry {
    WeaponType type;
    const eng::Ref<eng::Button>& item;
    const eng::Ref<eng::Text>* spare;
    const eng::Ref<eng::Text>* magazine;
  };
  // The rows hold references and pointers to this object's members, so the table is only good
  // within this call. The bat has null for both counts, which the loop tests before dereferencing.
  const Entry entries[] = {{WeaponType::BaseballBat, Item_BaseballBat, nullptr, nullptr},
                           {WeaponType::Pistol, Item_Pistol, &Item_PistolAmmo_Text, &Item_Pistol_Current_Ammo_Text},
                           {WeaponType::Uzi, Item_Uzi, &Item_UziAmmo_Text, &Item_Uzi_Current_Ammo_Text}};
  for (const Entry& e : entries) {
    if (!StoredOwns(e.type)) {
      usable(e.item, false);  // nothing is hidden or un-owned
      continue;
    }
    usable(e.item, true);
    // This runs from Start and again whenever the registered operation is called, so the hero can
    // be handed a weapon he was already given.
    if (hero) hero->EquipWeapon(e.type);
    if (hud) hud->Show_Button_Weapon(e.type);
    if (e.spare) setText(*e.spare, StoredSpareAmmo(e.type));
    // The magazine count too, so the panel is right before the gun has ever been shown.
    if (e.magazine)
      if (FireScript* gun = heroGun(e.type)) setText(*e.magazine, gun->CurrentAmmoAmount);
  }
  // StoredMedkits never returns a negative number, so nonzero means at least one.
  if (int medkits = StoredMedkits(); medkits != 0) {
    usable(Item_Medkit, true);
    setText(Item_Medkit_Text, medkits);
  } else {
    usable(Item_Medkit, false);  // the text keeps its last value
  }
  if (StoredAnyWeapon() && GameManager::IsTouchScheme() && hud) hud->Show_Button_WeaponInOut();
  // Set both ways, so a change of control scheme shows or hides the button at the next refresh.
  if (eng::Object* b = Button_Inventory.get()) b->setActive(GameManager::IsTouchScheme());
}

bool InventoryManager::HasAnyWeapon() const { return StoredAnyWeapon(); }

void InventoryManager::GetMedkit() {
  auto& store = eng::Store::global();
  int count = StoredMedkits() + 1;
  store.setInt(SaveKeys::MedkitAmount, count);
  store.flush();
  setText(Item_Medkit_Text, count);
}

void InventoryManager::GetMagazine(WeaponType type, int ammoAmount) {
  if (ammoAmount <= 0) return;  // a pick-up never takes cartridges away
  auto& store = eng::Store::global();
  // The sum starts from the stored amount, not from the number on screen: 12 stored and a pick-up
  // of 30 store 42.
  int amount = StoredSpareAmmo(type) + ammoAmount;
  store.setInt(SaveKeys::AmmoAmount(ToString(type)), amount);
  store.flush();
  if (type == WeaponType::Pistol) setText(Item_PistolAmmo_Text, amount);
  if (type == WeaponType::Uzi) setText(Item_UziAmmo_Text, amount);
}

int InventoryManager::AvailableAmmo(WeaponType type, int requestedAmmoAmount, int capacity) const {
  // The requested amount counts as rounds already loaded. With 5 of 12 loaded the room is 7, so 20
  // spare rounds give 7 and 4 give 4. A negative amount counts as 0 and one above the capacity
  // leaves no room, so the result stays between 0 and the capacity.
  int room = std::max(0, capacity - std::max(0, requestedAmmoAmount));
  return std::min(StoredSpareAmmo(type), room);
}

int InventoryManager::GetAmmo(WeaponType type, int requestedAmmoAmount, int capacity) {
  int spare = StoredSpareAmmo(type);
  // Both numbers come from the same stored value, so what is taken never exceeds the spare rounds
  // and the subtraction below ends at 0 or more.
  int taken = AvailableAmmo(type, requestedAmmoAmount, capacity);
  auto& store = eng::Store::global();
  store.setInt(SaveKeys::AmmoAmount(ToString(type)), spare - taken);
  store.flush();
  return taken;
}

void InventoryManager::Update_Text_CurrentAmmo(WeaponType type, int currentAmount) {
  if (type == WeaponType::Uzi) setText(Item_Uzi_Current_Ammo_Text, currentAmount);
  if (type == WeaponType::Pistol) setText(Item_Pistol_Current_Ammo_Text, currentAmount);
}

void InventoryManager::Use(int i) {
  HeroController* hero = HeroController::instance;
  // The range test keeps i inside the three-entry array below, whose order must match the panel's
  // numbering.
  if (i >= 0 && i <= 2) {
    const WeaponType types[] = {WeaponType::BaseballBat, WeaponType::Pistol, WeaponType::Uzi};
    if (hero) hero->HoldTheWeapon(types[i]);
  } else if (i == kMedkitSlot) {
    int medkits = StoredMedkits();
    // A dead hero stays dead: a medkit from the panel cannot raise him behind the game-over screen.
    if (medkits > 0 && hero && hero->Health > 0) {
      auto& store = eng::Store::global();
      store.setInt(SaveKeys::MedkitAmount, medkits - 1);
      store.flush();
      setText(Item_Medkit_Text, medkits - 1);
      if (hero) hero->Heal();
    }
  }
  // Reached for every index, so the panel closes even when there is no hero or no medkit could be
  // used.
  if (GameCanvas_Controller* hud = GameCanvas_Controller::instance) hud->Click_CloseInventory();
}

}  // namespace VeltramSystem
