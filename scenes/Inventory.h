#pragma once
// Puts the inventory on the HUD: the InventoryManager on the HUD root (so it is there while the
// panel is hidden), its entries "Item_BaseballBat", "Item_Pistol", "Item_Uzi", "Item_Medkit"
// bound to Use(0 ... 3), its count texts, "Button_Inventory" and "Button_WeaponInOut", all
// found by name under the root. Call it after the HUD is built; again changes nothing.
namespace eng {
class Object;
}

namespace Scenes {

void AttachInventory(eng::Object& hudRoot);

}  // namespace Scenes
