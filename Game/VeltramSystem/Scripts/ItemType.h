/*
 * Pairs each kind's number with its name: ToString indexes its table by the enum's value, so a new
 * kind needs a name at the same position and a higher bound than 12.
 */
#pragma once
#include <string>

namespace VeltramSystem {
// Kind of the thing in the hero's reach.
enum class ItemType : int {
  Key = 0, Door = 1, Character = 2, None = 3, Boat = 4, Car = 5, Helicopter = 6, Airplane = 7,
  Medkit = 8, Magazine = 9, Bed = 10, Bike = 11
};

inline std::string ToString(ItemType t) {
  static const char* names[] = {"Key", "Door", "Character", "None", "Boat", "Car",
                                "Helicopter", "Airplane", "Medkit", "Magazine", "Bed", "Bike"};
  int i = int(t);
  return i >= 0 && i < 12 ? names[i] : "None";
}
}  // namespace VeltramSystem
