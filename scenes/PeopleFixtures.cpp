#include "scenes/PeopleFixtures.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "scenes/ItemFixtures.h"
#include "scenes/People.h"

namespace Scenes {

namespace {

// The fixtures stand well apart from the hero's start (30 m and more) and from each other, so
// that no enemy notices a hero busy with another fixture.
const glm::vec3 kEnemyIdle{0.0f, 0.0f, 90.0f};
const glm::vec3 kPatrol{-30.0f, 0.0f, 100.0f};
const glm::vec3 kPatrol25{-30.0f, 0.0f, 130.0f};
const glm::vec3 kWeak{30.0f, 0.0f, 100.0f};
const glm::vec3 kPairStart{65.0f, 0.0f, 115.0f};
const glm::vec3 kShooter{-80.0f, 0.0f, 75.0f};

eng::Object* point(eng::Scene& scene, const std::string& name, glm::vec3 at) {
  eng::Object* p = scene.createObject(name);
  p->transform().setPosition(at);
  return p;
}

eng::Object* spot(const char* name) { return eng::World::current().find(name); }

void enemies(eng::Scene& scene) {
  BuildMeleeEnemy(scene, {.name = "Enemy_Idle", .position = kEnemyIdle, .yaw = 180.0f});
  eng::Object* pp1 = point(scene, "PP_1", kPatrol + glm::vec3(-10, 0, 0));
  eng::Object* pp2 = point(scene, "PP_2", kPatrol + glm::vec3(10, 0, 0));
  BuildMeleeEnemy(scene, {.name = "Enemy_Patrol", .position = kPatrol, .realizeRange = 5.0f, .patrolPoints = {pp1, pp2}, .lookSeed = 1});
  eng::Object* pp3 = point(scene, "PP25_1", kPatrol25 + glm::vec3(-10, 0, 0));
  eng::Object* pp4 = point(scene, "PP25_2", kPatrol25 + glm::vec3(10, 0, 0));
  BuildMeleeEnemy(scene, {.name = "Enemy_Patrol25", .position = kPatrol25, .patrolPoints = {pp3, pp4}, .lookSeed = 2});
  BuildMeleeEnemy(scene, {.name = "Enemy_Weak", .position = kWeak, .yaw = 180.0f, .health = 10, .lookSeed = 3});
  point(scene, "Pair_Start", kPairStart);
  BuildMeleeEnemy(scene, {.name = "Enemy_Pair_1", .position = kPairStart + glm::vec3(-3, 0, 0), .yaw = 90.0f, .lookSeed = 4});
  BuildMeleeEnemy(scene, {.name = "Enemy_Pair_2", .position = kPairStart + glm::vec3(3, 0, 0), .yaw = 270.0f,
                          .withBat = true, .lookSeed = 5});
  BuildShooter(scene, {.name = "Shooter_A", .position = kShooter, .yaw = 180.0f});
}

void civilians(eng::Scene& scene) {
  // The walkers' points, south-west of the start; every target lies within 32 m of every spawn
  // point (a runner at 4 m/s gets anywhere within 8 s).
  BuildCityPoints(scene, "CityPoints_Test", {{-60, 0, -60}, {-65, 0, -68}, {-55, 0, -70}},
                  {{-60, 0, -82}, {-74, 0, -58}, {-46, 0, -57}}, "SP_", "TP_");
  const std::vector<std::string> walkerLines = {"Lovely weather today.", "I'm looking for the harbour.",
                                                "Mind how you go."};
  BuildCivilian(scene, {.name = "Civ_Walker", .position = {-60, 0, -60}, .conversations = walkerLines, .lookSeed = 10});
  BuildCivilian(scene, {.name = "Civ_Runner", .position = {-60, 0, -60}, .conversations = walkerLines, .lookSeed = 11});
  BuildCivilian(scene, {.name = "Civ_Hostile", .position = {-60, 0, -60}, .canTurnHostile = true, .lookSeed = 12});

  // Civilians who stay put, each with exactly one collider (its body).
  struct Static { const char* name; const char* spot; };
  const Static statics[] = {{"Civ_Static_A", "Spot_Civ_A"},   {"Civ_Static_B", "Spot_Civ_B"},
                            {"Civ_Static_14", "Spot_Civ_14"}, {"Civ_Static_16", "Spot_Civ_16"},
                            {"Civ_Static_W1", "Spot_Civ_W1"}, {"Civ_Static_W2", "Spot_Civ_W2"}};
  int seed = 20;
  for (const Static& s : statics) {
    eng::Object* at = spot(s.spot);
    glm::vec3 p = at ? at->transform().position() : glm::vec3(0.0f);
    float yaw = at ? at->transform().eulerAngles().y : 0.0f;
    BuildCivilian(scene, {.name = s.name, .position = p, .yaw = yaw, .walks = false, .talks = false, .lookSeed = seed++});
  }

  // Talkers without agents: their reach volumes are 2 m apart (radius 2 m, 6 m between them).
  std::string hundred = "Every street of this city has a story; most of them end at the harbour, where the old boats wait.";
  hundred.resize(100, '.');
  BuildCivilian(scene, {.name = "Civ_Talk1", .position = {-20, 0, -50}, .walks = false, .conversations = {hundred}, .lookSeed = 30});
  BuildCivilian(scene, {.name = "Civ_Talk2", .position = {-14, 0, -50}, .walks = false, .conversations = {"Hello there!"},
                        .voiceClip = "voice_talk_2", .lookSeed = 31});
  BuildCivilian(scene, {.name = "Civ_Long", .position = {-20, 0, -60}, .walks = false, .conversations = {"Let me tell you everything."},
                        .voiceClip = "voice_long", .lookSeed = 32});
  BuildCivilian(scene, {.name = "Civ_Mute", .position = {-14, 0, -60}, .walks = false, .conversations = {"..."}, .voiceClip = "",
                        .lookSeed = 33});
  BuildCivilian(scene, {.name = "Civ_Empty", .position = {-8, 0, -60}, .walks = false, .conversations = {""}, .lookSeed = 34});

  // Two rows to hurt, 5 m apart so that each reach volume stands alone: may fight back / always run.
  for (int i = 0; i < 10; ++i) {
    float x = 10.0f + 5.0f * float(i);
    BuildCivilian(scene, {.name = "Civ_Hostile_" + std::to_string(i + 1), .position = {x, 0, -80}, .walks = false,
                          .canTurnHostile = true, .lookSeed = 40 + i});
    BuildCivilian(scene, {.name = "Civ_Plain_" + std::to_string(i + 1), .position = {x, 0, -95}, .walks = false, .lookSeed = 60 + i});
  }
}

}  // namespace

void AddPeopleFixtures(eng::Scene& scene) {
  RegisterItemTemplates();  // the loot
  enemies(scene);
  civilians(scene);
}

}  // namespace Scenes
