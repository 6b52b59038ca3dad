#pragma once
namespace VeltramSystem {
// Axes a touch widget follows, as bit flags: x with bit 1, y with bit 2.
enum class ControlMovementDirection : int { Horizontal = 1, Vertical = 2, Both = 3 };

inline bool FollowsX(ControlMovementDirection d) { return (int(d) & 1) != 0; }
inline bool FollowsY(ControlMovementDirection d) { return (int(d) & 2) != 0; }
}  // namespace VeltramSystem
