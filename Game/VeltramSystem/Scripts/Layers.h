#pragma once
// Collision layers of the game's scenes and the masks built from them.
#include <cstdint>

namespace VeltramSystem::Layers {

inline constexpr int Default = 0;
inline constexpr int Obstacle = 1;  // blocks people but never counts as ground (low ceilings)
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Ground = 6;     // streets, pavements, floors, roofs: what the hero stands on
inline constexpr int Player = 7;     // the hero's capsule
inline constexpr int Vehicle = 8;
inline constexpr int Character = 9;  // enemies and civilians

constexpr std::uint32_t mask(int layer) { return 1u << layer; }
inline constexpr std::uint32_t GroundMask = mask(Ground) | mask(Default) | mask(Vehicle);

}  // namespace VeltramSystem::Layers
