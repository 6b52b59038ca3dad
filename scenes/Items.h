#pragma once
// The pick-ups, keys, doors, beds and weapons of the city scenes: each builder makes one thing the
// hero can take or use, with its trigger volume, tag, component and look.
//
// AddCityItems (and the test city's AddItemFixtures) also finish the hero's and the HUD's item systems when the
// scene builder has not (the hero's weapons, the inventory, the touch controls), so calling one
// of them at the end of a city builder is enough. Call them before the navigation mesh is baked
// to have the city's shed in it.
#include <string>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/WeaponType.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

// The city's cash, medkits, ammunition, the three weapons, a key and the locked shed door it
// opens, a bed in the shed, and training dummies on the park's cross path.
void AddCityItems(eng::Scene& scene);

// Three training dummies ("Dummy_1" to "Dummy_3", 40, 60 and 100 health) from `first`, `step` apart.
void AddTrainingDummies(eng::Scene& scene, glm::vec3 first, glm::vec3 step, float yaw);

// The hero's weapons, the inventory and the touch controls on the scene's hero ("Hero") and HUD
// ("GameCanvas"), for whichever of them the scene builder has not attached yet.
void AttachItemSystems(eng::Scene& scene);

// Single items (`at` is the item's centre; doors and beds stand on `at`).
eng::Object* BuildKey(eng::Scene& scene, const std::string& name, glm::vec3 at, int keyId);
eng::Object* BuildCash(eng::Scene& scene, const std::string& name, glm::vec3 at, int amount);
eng::Object* BuildMedkit(eng::Scene& scene, const std::string& name, glm::vec3 at);
eng::Object* BuildAmmo(eng::Scene& scene, const std::string& name, glm::vec3 at, VeltramSystem::WeaponType type, int amount);
eng::Object* BuildWeaponPickup(eng::Scene& scene, const std::string& name, glm::vec3 at, VeltramSystem::WeaponType type);
eng::Object* BuildBed(eng::Scene& scene, const std::string& name, glm::vec3 at, float yaw);
struct DoorSettings {
  bool locked = false;
  int keyId = 0;
  std::string type = "";      // clip names end with it
  std::string material = "";  // "Wooden", "Metal", anything else is silent
  float volumeRadius = 2.0f;
};
// A door in a free-standing frame (posts and lintel) whose leaf swings open about its left post.
eng::Object* BuildDoor(eng::Scene& scene, const std::string& name, glm::vec3 at, float yaw, const DoorSettings& settings);

// The template of the cash that people drop (CashScript 50), also registered as "Loot_Cash".
void RegisterItemTemplates();

}  // namespace Scenes
