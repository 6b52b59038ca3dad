#pragma once
// The game's ten levels: one objective each, written as one table (scenes/Levels.cpp), and the
// city's content for them (zones, mission pick-ups, the level-content groups, checkers on the
// vehicles and people other builders made, the guide path of the first level).
//
// Objects other builders provide, found by name when this runs (after them): "Car_Street"
// (a car), "Bike_City" (a motorbike), "Boat_Harbour" (the boat), a helicopter, the speakers "Civ_Harbour", "Civ_Pilot", "Civ_Informant" (civilians), "Target_Boss"
// (an enemy), and the gang "Enemy_Gang_1" ... "Enemy_Gang_3" (enemies, to be put under the
// "Level_Enemies" group); civilians that should be away on the first level go under "Level_NPC".
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveItem.h"
#include "scenes/Missions.h"

namespace eng {
class Scene;
}

namespace Scenes {

struct CityLayout;

// The ten levels, made once per run (shared between scenes, like assets).
const VeltramSystem::ObjectiveList& CityLevels();
// The level-content groups of the city: "Level_NPC", "Level_Enemies", "Level_Weapons".
MissionContent CityLevelContent();

// Everything of the levels in the city, the objective manager with its ResetObjectiveIndexOnStart
// off (the city plays the stored level) and the guide path.
void AddCityLevels(eng::Scene& scene, const CityLayout& layout);

}  // namespace Scenes
