#pragma once
// The city's people as the scenes place them: melee enemies (fists or a bat), shooters with a
// pistol, civilians, and the city points civilians walk between. Each is a procedural humanoid
// whose clothes tell the kinds apart: enemies in black and red, shooters in olive with a gun in
// hand, civilians in everyday colours.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct MeleeEnemySettings {
  std::string name = "";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  int health = 40;
  int damagePower = 5;
  float realizeRange = 25.0f;
  float speed = 1.5f;
  float stoppingDistance = 1.5f;
  bool withBat = false;
  std::vector<eng::Object*> patrolPoints = {};  // none: it only stands
  int lookSeed = 0;
};

struct ShooterSettings {
  std::string name = "";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  int health = 30;
  int damagePower = 5;
  float range = 20.0f;
  int lookSeed = 0;
};

struct CivilianSettings {
  std::string name = "";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  int health = 100;
  bool walks = true;         // a navigation agent (it then appears at a city spawn point)
  bool canTurnHostile = false;  // a switched-off melee component
  bool talks = true;         // a reach volume the hero can talk through
  std::vector<std::string> conversations = {};  // empty: a few everyday lines
  std::string voiceClip = "voice_talk_1";  // empty: no voice
  int lookSeed = 0;
};

eng::Object* BuildMeleeEnemy(eng::Scene& scene, const MeleeEnemySettings& settings);
eng::Object* BuildShooter(eng::Scene& scene, const ShooterSettings& settings);
eng::Object* BuildCivilian(eng::Scene& scene, const CivilianSettings& settings);
// A CityPointsManager named `name` with the given points (their objects are made here).
eng::Object* BuildCityPoints(eng::Scene& scene, const std::string& name, const std::vector<glm::vec3>& spawns,
                             const std::vector<glm::vec3>& targets, const std::string& spawnPrefix = "SpawnPoint_",
                             const std::string& targetPrefix = "TargetPoint_");

// A shooter's bullet: the hero's bullet with a mass of 1 kg, so the 40 N·s shot flies at 40 m/s,
// leaving blood where it hits the hero.
const eng::Template& EnemyBulletTemplate();

// Everyday lines civilians say when the scene gives them none.
const std::vector<std::string>& CivilianLines();

}  // namespace Scenes
