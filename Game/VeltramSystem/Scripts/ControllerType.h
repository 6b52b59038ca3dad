#pragma once
namespace VeltramSystem {
// Control scheme of the game scene, fixed for the whole run of the scene.
enum class ControllerType : int { KeyboardMouse = 0, Mobile = 1 };
}  // namespace VeltramSystem
