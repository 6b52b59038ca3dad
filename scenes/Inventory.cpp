/*
 * Creates the InventoryManager and hands it the widgets it works with, then wires the item buttons
 * back to it. A lookup that finds no object, or one without the expected component, leaves the
 * field null, and a missing button is simply not wired.
 */
#include "scenes/Inventory.h"

#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Scenes {

using namespace VeltramSystem;

void AttachInventory(eng::Object& hudRoot) {
  // Widgets added after the first call are not picked up, so they have to exist before it.
  if (hudRoot.getComponent<InventoryManager>()) return;
  auto* inv = hudRoot.addComponent<InventoryManager>();
  auto button = [&](const char* name) -> eng::Button* {
    eng::Object* o = hudRoot.findBelow(name);
    return o ? o->getComponent<eng::Button>() : nullptr;
  };
  auto text = [&](const char* name) -> eng::Text* {
    eng::Object* o = hudRoot.findBelow(name);
    return o ? o->getComponent<eng::Text>() : nullptr;
  };
  inv->Item_BaseballBat = button("Item_BaseballBat");
  inv->Item_Pistol = button("Item_Pistol");
  inv->Item_Uzi = button("Item_Uzi");
  inv->Item_Medkit = button("Item_Medkit");
  // The position is the argument: a click on Item_Uzi calls Use with 2, so reordering this list
  // changes what the buttons do.
  eng::Button* entries[] = {inv->Item_BaseballBat.get(), inv->Item_Pistol.get(), inv->Item_Uzi.get(), inv->Item_Medkit.get()};
  for (int i = 0; i < 4; ++i)
    if (entries[i]) entries[i]->onClick.addCall(inv, "Use", i);
  inv->Item_Medkit_Text = text("Item_Medkit_Text");
  inv->Item_PistolAmmo_Text = text("Item_PistolAmmo_Text");
  inv->Item_UziAmmo_Text = text("Item_UziAmmo_Text");
  inv->Item_Pistol_Current_Ammo_Text = text("Item_Pistol_Current_Ammo_Text");
  inv->Item_Uzi_Current_Ammo_Text = text("Item_Uzi_Current_Ammo_Text");
  inv->Button_Inventory = hudRoot.findBelow("Button_Inventory");
  inv->Button_WeaponInOut = hudRoot.findBelow("Button_WeaponInOut");
}

}  // namespace Scenes
