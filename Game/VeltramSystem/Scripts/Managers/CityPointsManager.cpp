/*
 * Picks random places for civilians from the scene's two lists, published through Instance on
 * Awake. Both pickers check for no pick and for a pick whose object is gone.
 */
#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"

#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace VeltramSystem {

CityPointsManager* CityPointsManager::Instance = nullptr;

void CityPointsManager::Awake() { publishInstance(Instance); }

bool CityPointsManager::GetRandomSpawnPoint(glm::vec3& out) const {
  const eng::Ref<eng::Object>* point = PickRandom(SpawnPoints);
  if (!point || !point->get()) return false;
  glm::vec3 p = (*point)->transform().position();
  p.x += eng::Random::range(-1.5f, 1.5f);
  p.z += eng::Random::range(-1.5f, 1.5f);
  out = p;
  return true;
}

glm::vec3 CityPointsManager::GetRandomSpawnPoint() const {
  // Starts from the manager's own position, which stays as the answer when the call finds no
  // usable spawn point.
  glm::vec3 p = transform().position();
  GetRandomSpawnPoint(p);
  return p;
}

eng::Object* CityPointsManager::GetRandomTargetPoint() const {
  const eng::Ref<eng::Object>* point = PickRandom(TargetPoints);
  return point ? point->get() : nullptr;
}

}  // namespace VeltramSystem
