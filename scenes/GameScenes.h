#pragma once
// The game's scenes and their build positions.
#include <string>

namespace eng {
class Scene;
class SceneManager;
}  // namespace eng

namespace Scenes {

// Registers every scene of the game in build order; the first is the game's first scene.
void RegisterGameScenes(eng::SceneManager& scenes);
std::string FirstScene();

// The city the game is played in, and the test city of scripted play and tests.
void BuildCity(eng::Scene& scene);
void BuildTestCity(eng::Scene& scene, const std::string& variant);

}  // namespace Scenes
