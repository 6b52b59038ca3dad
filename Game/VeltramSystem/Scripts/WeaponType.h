#pragma once
#include <string>

namespace VeltramSystem {
// Its value names also form the store keys of spare ammunition ("PistolAmmoAmount").
enum class WeaponType : int { None = 0, BaseballBat = 1, Pistol = 2, Uzi = 3 };

inline std::string ToString(WeaponType t) {
  switch (t) {
    case WeaponType::BaseballBat: return "BaseballBat";
    case WeaponType::Pistol: return "Pistol";
    case WeaponType::Uzi: return "Uzi";
    default: return "None";
  }
}
}  // namespace VeltramSystem
