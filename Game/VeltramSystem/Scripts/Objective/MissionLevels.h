#pragma once
// Level numbers that other systems react to. The level table (scenes/Levels.cpp) is laid out
// around them, so a level moved in the table moves here too.
namespace VeltramSystem::MissionLevels {

inline constexpr int kCount = 10;
inline constexpr int kFirst = 0;       // walking, with the guide path; no civilians yet
inline constexpr int kBoat = 3;        // the boat's touch button stays away on the first approach
inline constexpr int kWeapons = 4;     // the weapon pick-ups are out only now
inline constexpr int kHelicopter = 6;  // as the boat
inline constexpr int kEnemies = 8;     // the gang is out only now

}  // namespace VeltramSystem::MissionLevels
