#pragma once
// What the hero carries between games, all in the persistent store and flushed at every change:
// the owned weapons, the medkits and the spare ammunition of each gun. Shows them in the HUD's
// inventory panel, from which the player puts a weapon in the hand or uses a medkit.
#include <string>

#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Object;
class Text;
}  // namespace eng

namespace VeltramSystem {

class InventoryManager : public eng::Behaviour {
public:
  eng::Ref<eng::Button> Item_BaseballBat;
  eng::Ref<eng::Button> Item_Pistol;
  eng::Ref<eng::Button> Item_Uzi;
  eng::Ref<eng::Button> Item_Medkit;
  eng::Ref<eng::Text> Item_Medkit_Text;
  eng::Ref<eng::Text> Item_PistolAmmo_Text;
  eng::Ref<eng::Text> Item_UziAmmo_Text;
  eng::Ref<eng::Text> Item_Pistol_Current_Ammo_Text;
  eng::Ref<eng::Text> Item_Uzi_Current_Ammo_Text;
  static InventoryManager* Instance;
  eng::Ref<eng::Object> Button_Inventory;
  eng::Ref<eng::Object> Button_WeaponInOut;

  void Awake() override;
  void Start() override;

  void RefreshTheItems();
  bool HasAnyWeapon() const;
  void GetMedkit();
  void GetMagazine(WeaponType type, int ammoAmount);
  // Takes cartridges for a reload: the room left in the magazine (capacity - requested), or
  // everything stored when that is less. Returns what was taken.
  int GetAmmo(WeaponType type, int requestedAmmoAmount, int capacity);
  // What GetAmmo would take now, taking nothing (a reload asks before it starts).
  int AvailableAmmo(WeaponType type, int requestedAmmoAmount, int capacity) const;
  void Update_Text_CurrentAmmo(WeaponType type, int currentAmount);
  // An inventory entry was pressed: 0 bat, 1 pistol, 2 Uzi (their WeaponType − 1), kMedkitSlot.
  static constexpr int kMedkitSlot = 3;
  void Use(int i);

  // The stored values, read the way every method here reads them (absent = 0, never negative).
  static int StoredSpareAmmo(WeaponType type);
  static int StoredMedkits();
  static bool StoredOwns(WeaponType type);
  static bool StoredAnyWeapon();

private:
  static void setText(const eng::Ref<eng::Text>& text, int value);
};

}  // namespace VeltramSystem
