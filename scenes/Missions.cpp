/*
 * Equips a game scene with missions: objects carry checkers that report under a name, and an
 * objective manager holds the list of objectives. Builders find each other's work by object name,
 * and the manager's links to the HUD and the level content are looked up once, while it is built,
 * so those objects must already exist. The test city's fixtures add zones, marker targets, radar
 * marks and a guide path, then choose the test list or the city's levels by the variant string.
 */
#include "scenes/Missions.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <string_view>

#include "Game/VeltramSystem/Scripts/MapSystem/RadarItem.h"
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveChecker.h"
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Hud.h"
#include "scenes/Levels.h"
#include "scenes/MapRadar.h"
#include "scenes/MissionsProbe.h"
#include "scenes/Pointer.h"
#include "scenes/StaticGeometry.h"

namespace Scenes {

using VeltramSystem::ObjectiveItem;
using VeltramSystem::ObjectiveList;
using VeltramSystem::ObjectiveType;

namespace {

// Null when there is no HUD, no object of that name below it, or no such component on it, so a
// manager field can end up null.
template <class T>
T* widget(eng::Object* hud, const char* name) {
  eng::Object* o = hud ? hud->findBelow(name) : nullptr;
  return o ? o->getComponent<T>() : nullptr;
}

std::shared_ptr<ObjectiveItem> go(const std::string& zone, int amount, int coins, const std::string& text) {
  auto i = std::make_shared<ObjectiveItem>();
  i->ObjectiveType = ObjectiveType::Go;
  i->RelatedObjectName = zone;
  i->R_ObjectiveAmount = amount;
  i->CoinAmount = coins;
  i->Description = text;
  i->Icon = eng::Sprite(HudPicture("aim"));
  return i;
}

}  // namespace

// Scans the world's object list, which can hold objects of other scenes, and returns the first
// match. Objects being destroyed are skipped, so a dying object never hides a new one of the same
// name. An empty name gives null before the scan, which is what lets an empty MissionContent field
// mean no group.
eng::Object* FindInScene(eng::Scene& scene, const std::string& name, bool rootOnly) {
  if (name.empty()) return nullptr;
  for (const auto& o : eng::World::current().objects())
    if (o && &o->scene() == &scene && !o->isDestroying() && o->name() == name && (!rootOnly || !o->parent()))
      return o.get();
  return nullptr;
}

eng::Object* AddObjectiveManager(eng::Scene& scene, ObjectiveList objectives, bool resetIndexOnStart,
                                 const MissionContent& content) {
  eng::Object* o = scene.createObject("ObjectiveManager");
  auto* m = o->addComponent<VeltramSystem::ObjectiveManager>();
  m->Objectives = std::move(objectives);
  m->ResetObjectiveIndexOnStart = resetIndexOnStart;
  m->Sprite_Tick = eng::Sprite(HudPicture("tick"), "Sprite_Tick");
  // Without a top-level GameCanvas the manager is still made with its list, but its panel, text
  // and icon links are left unset.
  eng::Object* hud = FindInScene(scene, "GameCanvas", true);
  if (hud) {
    m->ObjectivePanel = hud->findBelow("ObjectivePanel");
    m->Text_Description = widget<eng::Text>(hud, "Text_Description");
    m->Image_Icon = widget<eng::Image>(hud, "Image_Icon");
    m->Panel_AdLoading = hud->findBelow("Panel_AdLoading");
    m->Panel_ObjectiveDone = hud->findBelow("Panel_ObjectiveDone");
    m->Panel_Map = hud->findBelow("Panel_Map");
    m->Text_ObjectiveDoneCoin = widget<eng::Text>(hud, "Text_ObjectiveDoneCoin");
    m->Image_ObjectiveDoneCoin = hud->findBelow("Image_ObjectiveDoneCoin");
    m->Text_ObjectiveCountDown = widget<eng::Text>(hud, "Text_ObjectiveCountDown");
    m->Panel_ObjectiveCountDown = hud->findBelow("Panel_ObjectiveCountDown");
  }
  m->npc = FindInScene(scene, content.npc, false);
  m->enemy = FindInScene(scene, content.enemy, false);
  m->weapons = FindInScene(scene, content.weapons, false);
  return o;
}

void AddObjectiveChecker(eng::Object& object, const std::string& name, ObjectiveType type) {
  // A builder that already put this checker on the object keeps it: two would count twice.
  for (auto* existing : object.getComponents<VeltramSystem::ObjectiveChecker>())
    if (existing->Name == name && existing->objectiveType == type) return;
  auto* c = object.addComponent<VeltramSystem::ObjectiveChecker>();
  c->Name = name;
  c->objectiveType = type;
}

eng::Object* AddObjectiveZone(eng::Scene& scene, const std::string& objectName, const std::string& checkerName,
                              ObjectiveType type, glm::vec3 base, glm::vec3 size) {
  eng::Object* o = scene.createObject(objectName);
  // The base is the middle of the zone's floor, so the centre goes up by half the height: a zone 3
  // high on y 0 has its centre at y 1.5.
  o->transform().setPosition(base + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
  o->addComponent<eng::BoxCollider>(size)->setTrigger(true);
  AddObjectiveChecker(*o, checkerName, type);
  return o;
}

ObjectiveList TestMissionList() {
  ObjectiveList list;
  // Entries run from index 0 to 10, and the captions "(8)" and "(9)" state their own index, so an
  // entry inserted before them puts them out of step.
  list.push_back(go("Zone_Go", 1, 100, "Walk into the zone"));
  auto time = std::make_shared<ObjectiveItem>();
  time->ObjectiveType = ObjectiveType::Time;
  time->RelatedObjectName = "Zone_Time";
  time->R_ObjectiveAmount = 5;
  time->Description = "Stay in the zone";
  // Both names have to match the fixtures: AddMissionFixtures creates the object EventProbe, and
  // the probe registers the operation OnPrev.
  time->ObjectNameForTrigger = "EventProbe";
  time->EventNameForTrigger = "OnPrev";
  list.push_back(time);
  auto car = std::make_shared<ObjectiveItem>();
  car->ObjectiveType = ObjectiveType::Count;
  car->RelatedObjectName = "Car_Count";
  car->R_ObjectiveAmount = 3;
  car->Description = "Get into the car three times";
  list.push_back(car);
  list.push_back(go("Zone_Go", 1, 0, "Walk into the zone again"));
  auto keys = std::make_shared<ObjectiveItem>();
  keys->ObjectiveType = ObjectiveType::Count;
  keys->RelatedObjectName = "Key_Count";
  keys->R_ObjectiveAmount = 3;
  keys->Description = "Collect the key";
  list.push_back(keys);
  for (const char* target : {"Target_Ahead", "Target_Behind", "Target_Right"}) {
    auto marked = go(target, 1, 0, std::string("Find ") + target);
    marked->ShowMarker = true;
    list.push_back(marked);
  }
  list.push_back(go("Zone_Go", 1, 0, "Walk into the zone (8)"));
  list.push_back(go("Zone_Go", 1, 0, "Walk into the zone (9)"));
  list.push_back(go("Zone_Go", 1, 0, "After the last level"));
  return list;
}

// Compares whole words, not substrings: "Mission_Test_Reset" is a single word, so asking it for
// "Mission_Test" gives false. In "A, Mission_Test" the scan skips the comma and the space and
// matches the second word.
bool VariantHas(const std::string& variants, std::string_view name) {
  // Variant names are words of letters, digits and underscores; anything else separates them.
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  size_t i = 0;
  while (i < variants.size()) {
    while (i < variants.size() && !word(variants[i])) ++i;
    // Here i is at the start of a word or at the end of the string. In the second case j stays
    // equal to i, so trailing separators match nothing.
    size_t j = i;
    while (j < variants.size() && word(variants[j])) ++j;
    if (j > i && std::string_view(variants).substr(i, j - i) == name) return true;
    i = j;
  }
  return false;
}

// Call it after the builders of the HUD, the hero, the key and the cash, since it looks them up by
// name. A missing key, car or cash object is skipped.
void AddMissionFixtures(eng::Scene& scene, const std::string& variant) {
  // Zones on open ground: the two Go zones side by side near Key_Count, the Time zone apart.
  AddObjectiveZone(scene, "Zone_Go", "Zone_Go", ObjectiveType::Go, {-32.0f, 0.0f, 40.0f}, {4.0f, 3.0f, 4.0f});
  AddObjectiveZone(scene, "Zone_Go_Twin", "Zone_Go", ObjectiveType::Go, {-36.0f, 0.0f, 40.0f}, {4.0f, 3.0f, 4.0f});
  AddObjectiveZone(scene, "Zone_Time", "Zone_Time", ObjectiveType::Time, {30.0f, 0.0f, 40.0f}, {4.0f, 3.0f, 4.0f});
  if (eng::Object* key = FindInScene(scene, "Key_Count", false)) AddObjectiveChecker(*key, "Key_Count", ObjectiveType::Count);
  // Made by the vehicles' builder when it runs first.
  if (eng::Object* car = FindInScene(scene, "Car_Count", false)) AddObjectiveChecker(*car, "Car_Count", ObjectiveType::Count);

  // Marker targets for the arrow, placed from where the third-person camera settles at the start
  // (behind and above the hero, looking +Z 10 degrees down) so that each one's anchor, 20 m
  // above it along the camera's up axis, lies: 30 m straight ahead; 30 m straight behind;
  // beyond the right edge at mid-height.
  auto& geo = StaticGeometry::of(scene);
  const glm::vec3 camera{0.0f, 3.807f, -5.662f};
  const float pitch = glm::radians(10.0f);
  // Both vectors have unit length and are at right angles, so a target lowered by 20 along the up
  // axis has its anchor back at the intended spot once that is raised by 20. Target_Ahead works
  // out at about (0, -21.1, 20.4).
  const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)}, up{0.0f, std::cos(pitch), std::sin(pitch)};
  geo.marker("Target_Ahead", camera + 30.0f * forward - 20.0f * up, 0.0f);
  geo.marker("Target_Behind", camera - 30.0f * forward - 20.0f * up, 0.0f);
  geo.marker("Target_Right", camera + 10.0f * forward + glm::vec3(30.0f, 0.0f, 0.0f) - 20.0f * up, 0.0f);

  // Radar marks: one object registered twice, two deep under the ground, the cash row.
  eng::Object* twice = scene.createObject("Radar_Double");
  twice->transform().setPosition({3.0f, 0.0f, -3.0f});
  AddRadarItem(*twice, "Mark");
  AddRadarItem(*twice, "Mark");
  const float r = 100.0f;
  eng::Object* deep = scene.createObject("Radar_Deep");
  deep->transform().setPosition({-0.4f * r, -100.0f, 0.0f});
  AddRadarItem(*deep, "Mark");
  eng::Object* far = scene.createObject("Radar_Far");
  far->transform().setPosition({-0.5f * r, -100.0f, 0.0f});
  AddRadarItem(*far, "Mark");
  for (const char* cash : {"Cash_R1", "Cash_R2", "Cash_R3"})
    if (eng::Object* o = FindInScene(scene, cash, false)) AddRadarItem(*o, "Cash");

  scene.createObject("EventProbe")->addComponent<EventProbe>();
  AddGuidePath(scene, FindInScene(scene, "Hero", true), "GuideEnd");

  // Both names are tested because VariantHas matches whole words only. The reset variant passes
  // true for resetIndexOnStart, the plain test variant false.
  if (VariantHas(variant, "Mission_Test") || VariantHas(variant, "Mission_Test_Reset"))
    AddObjectiveManager(scene, TestMissionList(), VariantHas(variant, "Mission_Test_Reset"));
  else
    AddObjectiveManager(scene, CityLevels(), false, CityLevelContent());
}

}  // namespace Scenes
