#pragma once
// The visible shapes of items, weapons and furniture, made of primitives with vertex colours in
// one shared material: keys, banknotes, medkits, ammunition boxes, the three weapons, a bed, a
// door leaf and the bullet's tracer. Each is built once and shared.
#include <glm/glm.hpp>

namespace eng {
class Object;
}

namespace Scenes {

enum class ItemLook { Key, Cash, Medkit, AmmoPistol, AmmoUzi, Pistol, Uzi, Bat, Bed, DoorLeaf, Bullet };

// Adds a MeshRenderer with the look to `o` itself (origin at the item's centre, guns and the bat
// pointing along +Z). Returns `o`.
eng::Object* AddItemLook(eng::Object& o, ItemLook look);

}  // namespace Scenes
