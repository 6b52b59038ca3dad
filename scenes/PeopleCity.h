#pragma once
// The people of the game's city: city points on the pavements and park paths, a hundred
// civilians walking between them, and gangs of melee enemies and shooters in the tower's yard,
// on the car park's lower deck and on the harbour promenade.
namespace eng {
class Scene;
}

namespace Scenes {

struct CityLayout;

inline constexpr int kCityCivilians = 100;

void AddCityPeople(eng::Scene& scene, const CityLayout& layout);

}  // namespace Scenes
