#pragma once
// The first game's tutorial on the HUD: seven buttons in tour order, each with a hint above it
// (its first child) and a pulse, wired to the tutorial's Click_Button; with the keyboard scheme a
// line at the top of the screen asks for each step's key instead. Call after the HUD exists.
namespace eng {
class Scene;
}

namespace Scenes {

void AddTutorial(eng::Scene& scene);

}  // namespace Scenes
