#include "scenes/Levels.h"

#include <string>
#include <vector>

#include "Game/VeltramSystem/Scripts/Objective/MissionLevels.h"
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/UiFactory.h"
#include "scenes/CityLayout.h"
#include "scenes/Hud.h"
#include "scenes/Items.h"
#include "scenes/MapRadar.h"
#include "scenes/People.h"
#include "scenes/Pointer.h"
#include "scenes/StaticGeometry.h"

namespace Scenes {

using VeltramSystem::ObjectiveItem;
using VeltramSystem::ObjectiveList;
using VeltramSystem::ObjectiveType;
namespace Levels = VeltramSystem::MissionLevels;

namespace {

// One row per level. Speeches come from the speaker before the mission (talk to him for each
// line); "done" names what the completion event reaches when the level is left behind.
struct LevelRow {
  ObjectiveType type;
  const char* target;  // the checkers' name, and what the arrow points at
  int amount;
  int coins;
  const char* icon;
  const char* description;
  const char* speaker = "";
  std::vector<const char*> lines = {};
  const char* doneObject = "";
  const char* doneTag = "";
  const char* doneEvent = "";
};

const std::vector<LevelRow>& levelTable() {
  static const std::vector<LevelRow> rows = {
      {ObjectiveType::Go, "Zone_Fountain", 1, 100, "aim", "Walk to the fountain in the park. Follow the path on the ground.",
       "", {}, "Zone_Fountain", "", "Retire"},
      {ObjectiveType::Count, "Cash_Mission", 3, 150, "coin", "Pick up the three bundles of cash in the park.",
       "", {}, "", "Cash", "Retire"},
      {ObjectiveType::Time, "Zone_ParkNorth", 10, 200, "aim", "Keep watch on the park's north lawn for 10 seconds.",
       "", {}, "Zone_ParkNorth", "", "Retire"},
      {ObjectiveType::Go, "Zone_FarShore", 1, 250, "aim", "Take the boat across the harbour to the far shore.",
       "Civ_Harbour", {"The boat is yours for the day.", "Take it across to the far shore, there is someone waiting."},
       "Zone_FarShore", "", "Retire"},
      {ObjectiveType::Count, "Weapon_Mission", 3, 300, "hit", "Arm yourself: pick up the bat, the pistol and the Uzi.",
       "", {}, "", "", ""},
      {ObjectiveType::Count, "Car_Street", 1, 300, "aim", "Get into the car parked up the street.", "", {}, "", "", ""},
      {ObjectiveType::Go, "Zone_TowerRoof", 1, 400, "aim", "Fly the helicopter to the roof of the glass tower.",
       "Civ_Pilot", {"The helicopter is on the car park's top deck.", "Land it on the roof of the tower."},
       "Zone_TowerRoof", "", "Retire"},
      {ObjectiveType::Speak, "Civ_Informant", 1, 400, "interactSprite", "Find the informant and hear him out.",
       "Civ_Informant",
       {"You made it. Listen carefully.", "A gang has moved into the streets by the harbour.", "They answer to one man. Deal with them."}},
      {ObjectiveType::Kill, "Enemy_Gang", 3, 500, "hit", "Take out the three gang members.", "", {}, "", "", ""},
      {ObjectiveType::Kill, "Target_Boss", 1, 1000, "hit", "Take the motorbike and hunt down the gang's boss.", "", {}, "", "", ""},
  };
  return rows;
}

void checkerOn(eng::Scene& scene, const std::string& object, const std::string& name, ObjectiveType type) {
  if (eng::Object* o = FindInScene(scene, object)) AddObjectiveChecker(*o, name, type);
}

}  // namespace

const ObjectiveList& CityLevels() {
  static const ObjectiveList levels = [] {
    ObjectiveList list;
    int id = 0;
    for (const LevelRow& row : levelTable()) {
      auto item = std::make_shared<ObjectiveItem>();
      item->ID = id;
      item->Title = "Level " + std::to_string(++id);
      item->ObjectiveType = row.type;
      item->RelatedObjectName = row.target;
      item->R_ObjectiveAmount = row.amount;
      item->CoinAmount = row.coins;
      item->Icon = eng::Sprite(HudPicture(row.icon));
      item->Description = row.description;
      item->ShowMarker = true;
      item->Speecher = row.speaker;
      for (const char* line : row.lines) item->Speeches.push_back(line);
      item->SpeechesAudio.assign(item->Speeches.size(), nullptr);
      item->ShowSpeecherMarker = !item->Speecher.empty();
      item->ObjectNameForTrigger = row.doneObject;
      item->ObjectTagForTrigger = row.doneTag;
      item->EventNameForTrigger = row.doneEvent;
      item->ResetRunTimeFields();
      list.push_back(item);
    }
    return list;
  }();
  return levels;
}

MissionContent CityLevelContent() { return {"Level_NPC", "Level_Enemies", "Level_Weapons"}; }

void AddCityLevels(eng::Scene& scene, const CityLayout& L) {
  static_assert(Levels::kCount == 10);
  const float kerb = L.settings.kerbHeight;
  const float grass = kerb + 0.03f;
  // 0: the fountain in the park.
  const float fr = L.park.fountainRadius + 2.5f;
  AddObjectiveZone(scene, "Zone_Fountain", "Zone_Fountain", ObjectiveType::Go, {L.park.fountain.x, grass, L.park.fountain.y},
                   {fr * 2.0f, 3.0f, fr * 2.0f});
  // 1: three bundles of cash on the park's lawn, on the diagonal from the start to the fountain.
  for (int i = 0; i < 3; ++i) {
    std::string name = i == 0 ? "Cash_Mission" : "Cash_Mission_" + std::to_string(i + 1);
    const float d = 14.0f + 5.0f * float(i);
    eng::Object* cash = BuildCash(scene, name, {L.heroStart.x - d, grass + 0.5f, L.heroStart.z + d}, 10);
    AddObjectiveChecker(*cash, "Cash_Mission", ObjectiveType::Count);
    AddRadarItem(*cash, "Cash");
  }
  // 2: the north lawn of the park, across its whole width inside the hedge.
  AddObjectiveZone(scene, "Zone_ParkNorth", "Zone_ParkNorth", ObjectiveType::Time,
                   {L.park.area.center().x, grass, L.park.area.max.y - 9.0f}, {L.park.area.size().x - 4.0f, 3.0f, 10.0f});
  // 3: the far shore, across the harbour.
  const Rect& shore = L.harbour.farShore;
  // It reaches out over the water, so a swimmer arriving is there too.
  AddObjectiveZone(scene, "Zone_FarShore", "Zone_FarShore", ObjectiveType::Go, {shore.center().x, -4.0f, shore.min.y},
                   {60.0f, 12.0f, 24.0f});
  // 4: the weapons, out only on this level.
  eng::Object* weapons = scene.createObject("Level_Weapons");
  const VeltramSystem::WeaponType kinds[] = {VeltramSystem::WeaponType::BaseballBat, VeltramSystem::WeaponType::Pistol,
                                             VeltramSystem::WeaponType::Uzi};
  for (int i = 0; i < 3; ++i) {
    std::string name = i == 0 ? "Weapon_Mission" : "Weapon_Mission_" + std::to_string(i + 1);
    // Up the pavement north of the start.
    const glm::vec3 at = L.heroStart + glm::vec3(0.0f, 0.5f, 10.0f + 5.0f * float(i));
    eng::Object* w = BuildWeaponPickup(scene, name, at, kinds[i]);
    AddObjectiveChecker(*w, "Weapon_Mission", ObjectiveType::Count);
    w->transform().setParent(&weapons->transform());
  }
  // 5: the vehicles' street car.
  checkerOn(scene, "Car_Street", "Car_Street", ObjectiveType::Count);
  // The speakers of levels 3, 6 and 7 stand where their levels begin; like every level's
  // people they are away on the first level.
  eng::Object* npc = FindInScene(scene, "Level_NPC");
  if (!npc) npc = scene.createObject("Level_NPC");
  struct Speaker {
    const char* name;
    glm::vec3 at;
    float yaw;
  };
  const Rect& pier = L.harbour.piers.empty() ? L.harbour.promenade : L.harbour.piers.back();
  const Speaker speakers[] = {
      {"Civ_Harbour", {pier.center().x - 7.0f, kerb, L.harbour.quayZ - 4.0f}, 180.0f},
      {"Civ_Pilot", {L.carPark.upper.center().x, L.carPark.upperTop, L.carPark.upper.min.y + 4.0f}, 180.0f},
      {"Civ_Informant", L.heroStart + glm::vec3(-2.5f, 0.0f, 6.0f), 90.0f},
  };
  int look = 40;
  for (const Speaker& sp : speakers) {
    eng::Object* civ = BuildCivilian(scene, {.name = sp.name, .position = sp.at, .yaw = sp.yaw, .walks = false,
                                              .conversations = {"..."}, .lookSeed = look++});
    AddObjectiveChecker(*civ, sp.name, ObjectiveType::Speak);
    civ->transform().setParent(&npc->transform());
  }
  // 9: the gang's boss, at the west end of the harbour promenade, clear of the traffic (the
  // motorbike up the street gets there fast).
  const glm::vec3 boss{L.harbour.promenade.min.x + 15.0f, kerb, L.harbour.promenade.center().y};
  eng::Object* target = BuildMeleeEnemy(scene, {.name = "Target_Boss", .position = boss, .yaw = 270.0f, .health = 120,
                                                 .damagePower = 8, .withBat = true, .lookSeed = 9});
  AddObjectiveChecker(*target, "Target_Boss", ObjectiveType::Kill);
  AddRadarItem(*target, "Enemy");
  // 6: the glass tower's roof, up over its plant room (6 m), where a helicopter may set down too.
  for (const Building& b : L.buildings)
    if (b.kind == BuildingKind::Tower)
      AddObjectiveZone(scene, "Zone_TowerRoof", "Zone_TowerRoof", ObjectiveType::Go,
                       {b.footprint.center().x, b.base + b.height, b.footprint.center().y},
                       {b.footprint.size().x - 2.0f, 10.0f, b.footprint.size().y - 2.0f});
  // 8: the gang on the park's north lawn, out only on this level.
  eng::Object* enemies = FindInScene(scene, "Level_Enemies");
  if (!enemies) enemies = scene.createObject("Level_Enemies");
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 at{L.park.area.center().x - 8.0f + 8.0f * float(i), grass, L.park.area.max.y - 14.0f};
    eng::Object* e = BuildMeleeEnemy(scene, {.name = "Enemy_Gang_" + std::to_string(i + 1), .position = at, .yaw = 180.0f,
                                             .health = 50, .withBat = i == 1, .lookSeed = 20 + i});
    AddObjectiveChecker(*e, "Enemy_Gang", ObjectiveType::Kill);
    AddRadarItem(*e, "Enemy");
    e->transform().setParent(&enemies->transform());
  }
  AddObjectiveManager(scene, CityLevels(), false, CityLevelContent());
  AddGuidePath(scene, FindInScene(scene, "Hero"), "Zone_Fountain");
}

}  // namespace Scenes
