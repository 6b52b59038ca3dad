#pragma once
// The mission pieces of a game scene: the objective manager wired to the HUD's objective and
// completion panels, trigger zones and checkers by name, and the test city's mission fixtures
// (zones, marker targets, radar marks, the guide path's end, the event probe and the test list).
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Objective/ObjectiveItem.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

// Names of the level-content groups the manager shows and hides by level (empty: none).
struct MissionContent {
  std::string npc, enemy, weapons;
};

eng::Object* AddObjectiveManager(eng::Scene& scene, VeltramSystem::ObjectiveList objectives, bool resetIndexOnStart,
                                 const MissionContent& content = {});

// A checker reporting `type` under `name` on an existing object (once: an object that has that
// checker already is left as it is).
void AddObjectiveChecker(eng::Object& object, const std::string& name, VeltramSystem::ObjectiveType type);
// A trigger box (standing on `base`, `size` wide) whose checker reports under `checkerName`.
eng::Object* AddObjectiveZone(eng::Scene& scene, const std::string& objectName, const std::string& checkerName,
                              VeltramSystem::ObjectiveType type, glm::vec3 base, glm::vec3 size);

// An object of the scene by name, hidden ones too (only top-level objects with `rootOnly`), or
// null: builders find what other builders made.
eng::Object* FindInScene(eng::Scene& scene, const std::string& name, bool rootOnly = false);

// Whether a variant string (one or several names) holds `name`.
bool VariantHas(const std::string& variants, std::string_view name);

// The test city's mission list (variant Mission_Test and Mission_Test_Reset).
VeltramSystem::ObjectiveList TestMissionList();
// Every mission, pointer, guide path and radar fixture of the test city; the manager carries
// the test list for the Mission_Test variants, the game's ten levels otherwise.
void AddMissionFixtures(eng::Scene& scene, const std::string& variant);

}  // namespace Scenes
