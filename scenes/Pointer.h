#pragma once
// The target arrow and the first level's guide path of a game scene.
#include <memory>
#include <string>

namespace eng {
class Object;
class Scene;
class Texture;
}  // namespace eng

namespace Scenes {

struct PointerSetup {
  bool hoverOnScreen = true;
};
// The "TargetPointer" object with its arrow picture (switched off until a mission points it).
eng::Object* AddTargetPointer(eng::Scene& scene, const PointerSetup& setup = {});

// The guide path from the hero to the object named `endName` (it removes itself after level 0).
eng::Object* AddGuidePath(eng::Scene& scene, eng::Object* hero, const std::string& endName);

// The generated pictures: the arrow (pointing right) and the ribbon's chevrons (pointing up).
std::shared_ptr<eng::Texture> PointerArrowPicture();
std::shared_ptr<eng::Texture> GuidePathPicture();

}  // namespace Scenes
