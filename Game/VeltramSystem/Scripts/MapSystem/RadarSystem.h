#pragma once
// The radar: a camera looking straight down over the hero, turned with his heading, whose
// picture is the radar's background, and an icon for every registered object near the hero.
// Icons are placed every physics step; objects that have gone lose their icon one per second.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Game/VeltramSystem/Scripts/MapSystem/RadarTargetType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class Image;
class Object;
class RectTransform;
}  // namespace eng

namespace VeltramSystem {

class RadarItem;

struct TargetMap {
  eng::Ref<eng::RectTransform> TargetPoint;  // the icon under Root
};

class RadarSystem : public eng::Behaviour {
public:
  static RadarSystem* Instance;
  static constexpr float kRangeFactor = 1.1f;
  static constexpr float kIconScale = 1.5f;
  static constexpr float kCleanUpSeconds = 1.0f;
  static constexpr int kPictureEveryFrames = 3;

  eng::Ref<eng::Camera> RadarCamera;
  float RadarDistance = 100.0f;
  eng::Ref<eng::Image> Background;
  eng::Ref<eng::Object> PlayerView;
  eng::Ref<eng::Object> RadarTarget;  // kept for the scenes; the radar does not use it
  eng::Ref<eng::Object> RadarPoint;   // the icon template (a hidden widget)
  eng::Ref<eng::Object> Root;
  std::vector<std::shared_ptr<RadarTargetType>> RadarTypes;
  // Registered objects in registration order, with their icons. An object that has gone keeps
  // its entry (and its icon where it was) until the clean-up drops it.
  struct Entry {
    eng::Ref<eng::Object> object;
    const void* key = nullptr;  // the object's address when registered: identity after it has gone
    TargetMap map;
    std::string name;  // the object's name when registered, still known after it has gone
  };
  std::vector<Entry> TargetList;
  float lastTimeCheck = 0.0f;

  void AddTarget(RadarItem* item);
  void RemoveTarget(eng::Object* item);
  TargetMap CreateEnemyInfo(const RadarTargetType* type);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

private:
  void AddTarget(eng::Object* object, const RadarTargetType* type);
  glm::quat playerViewRest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace VeltramSystem
