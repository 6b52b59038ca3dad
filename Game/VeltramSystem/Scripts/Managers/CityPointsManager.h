#pragma once
// The scene's places for civilians: where they appear and where they walk or run to.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class CityPointsManager : public eng::Behaviour {
public:
  std::vector<eng::Ref<eng::Object>> SpawnPoints;
  std::vector<eng::Ref<eng::Object>> TargetPoints;
  static CityPointsManager* Instance;

  // A spawn point moved by up to 1.5 m on x and then z; false (and `out` untouched) when there
  // is no spawn point to use.
  bool GetRandomSpawnPoint(glm::vec3& out) const;
  glm::vec3 GetRandomSpawnPoint() const;
  // A target point chosen uniformly, or none when the list holds none that still exists.
  eng::Object* GetRandomTargetPoint() const;

  void Awake() override;
};

}  // namespace VeltramSystem
