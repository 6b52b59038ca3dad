#pragma once
// The animation graphs of the city's people. The melee enemy's graph (also what a civilian
// switches to when it turns hostile) sends the strike operation at the strike frame of each
// attack; the shooter's raises its gun while "AttackReady" holds; the civilian's talks and runs.
// State names are the poses HumanoidPose draws: Idle, Move, Alert, Attack1..3, Aim, Talk, Hit, Die.
#include <memory>

namespace eng {
class AnimatorController;
}

namespace VeltramSystem {

// Point of the attack animations at which the blow lands (normalized time).
inline constexpr float kStrikeFrame = 0.45f;
inline constexpr float kAttackSeconds = 0.9f;

// Melee enemy: fists send "HitBareHand", a bat "HitByBaseball". Shared per kind.
std::shared_ptr<eng::AnimatorController> EnemyNPCAnimatorController(bool withBat = false);
std::shared_ptr<eng::AnimatorController> ShooterAnimatorController();
std::shared_ptr<eng::AnimatorController> CivilianAnimatorController();

}  // namespace VeltramSystem
