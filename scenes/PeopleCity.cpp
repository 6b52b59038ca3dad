/*
 * Fills the city with civilians and armed gangs, at places worked out from the layout.
 * AddCityPeople registers the item templates, then adds the walking points, the civilians and up
 * to three gangs, depending on which parts the layout has. The helpers share nothing but the scene
 * they add to; names, places and settings are chosen here, and the People builders make the
 * characters.
 */
#include "scenes/PeopleCity.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "scenes/CityLayout.h"
#include "scenes/Items.h"
#include "scenes/People.h"

namespace Scenes {

namespace {

// Pavement corners and side middles of every block, and the park's paths: where civilians
// appear and where they head for. The park and the blocks around it (where the hero starts)
// count three times, so the middle of town is the busiest.
void cityPoints(eng::Scene& scene, const CityLayout& L) {
  const CitySettings& s = L.settings;
  const float in = s.pavementWidth * 0.5f;
  std::vector<glm::vec3> spawns, targets;
  const Block* park = L.blockAt(1, 1);
  // Block (0, 2) is one step from (1, 1) both ways, so it weighs 3; block (3, 1) weighs 1. Without
  // a block at (1, 1) every block weighs 1.
  auto weight = [park](const Block& b) {
    return park && std::abs(b.i - park->i) <= 1 && std::abs(b.j - park->j) <= 1 ? 3 : 1;
  };
  for (const Block& b : L.blocks)
    for (int w = weight(b); w > 0; --w) {
      const Rect r = b.area.inset(in);
      const glm::vec2 c = r.center();
      const glm::vec2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
      const glm::vec2 sides[] = {{c.x, r.min.y}, {r.max.x, c.y}, {c.x, r.max.y}, {r.min.x, c.y}};
      for (glm::vec2 p : corners) targets.push_back({p.x, s.kerbHeight, p.y});
      for (glm::vec2 p : sides) spawns.push_back({p.x, s.kerbHeight, p.y});
    }
  for (int w = 0; w < 3; ++w)
    for (const Rect& path : L.park.paths) {
      glm::vec2 c = path.center();
      spawns.push_back({c.x, s.kerbHeight, c.y});
      // Opposite corners of the path, 1 unit in on both axes, so walkers head for its ends while
      // they appear at its middle.
      targets.push_back({path.min.x + 1.0f, s.kerbHeight, path.min.y + 1.0f});
      targets.push_back({path.max.x - 1.0f, s.kerbHeight, path.max.y - 1.0f});
    }
  BuildCityPoints(scene, "CityPoints", spawns, targets);
}

void civilians(eng::Scene& scene) {
  const char* voices[] = {"voice_talk_1", "voice_talk_2", "voice_talk_3"};
  // The remainder picks both settings: civilians 1, 4, 7 and so on can turn hostile, and they
  // share the first voice.
  for (int i = 0; i < kCityCivilians; ++i) {
    // Where it stands here does not matter: it appears at a spawn point when it starts.
    BuildCivilian(scene, {.name = "Civilian_" + std::to_string(i + 1),
                          .canTurnHostile = i % 3 == 0,
                          .voiceClip = voices[i % 3],
                          .lookSeed = 100 + i});
  }
}

struct Gang {
  const char* name;
  glm::vec3 centre;
  float yaw;
  int melee, shooters;
  bool patrol;
};

// Only the first thug gets the patrol points, 14 units either side of the centre along x; without
// patrol the list is empty and he just stands.
void gang(eng::Scene& scene, const Gang& g) {
  std::vector<eng::Object*> points;
  if (g.patrol)
    for (int k = 0; k < 2; ++k) {
      eng::Object* p = scene.createObject(std::string(g.name) + "_Patrol_" + std::to_string(k + 1));
      p->transform().setPosition(g.centre + glm::vec3(k == 0 ? -14.0f : 14.0f, 0, 0));
      points.push_back(p);
    }
  for (int i = 0; i < g.melee; ++i) {
    // Thugs stand 120 degrees apart on a ring, so a fourth would land on the first. With yaw 225
    // the second is at 345 degrees, and his own yaw is that plus 180.
    float a = glm::radians(g.yaw + 120.0f * float(i));
    glm::vec3 at = g.centre + glm::vec3(std::sin(a), 0, std::cos(a)) * 2.5f;
    BuildMeleeEnemy(scene, {.name = std::string(g.name) + "_Thug_" + std::to_string(i + 1), .position = at,
                            .yaw = g.yaw + 180.0f + 120.0f * float(i), .health = 60, .withBat = i == 1,
                            .patrolPoints = i == 0 ? points : std::vector<eng::Object*>{}, .lookSeed = i});
  }
  for (int i = 0; i < g.shooters; ++i) {
    // Offsets follow the world axes, not the gang's yaw: x is -3 for the first shooter and +3 for
    // the second.
    glm::vec3 at = g.centre + glm::vec3(-3.0f + 6.0f * float(i), 0, -4.0f);
    BuildShooter(scene, {.name = std::string(g.name) + "_Shooter_" + std::to_string(i + 1), .position = at,
                         .yaw = g.yaw, .health = 40, .lookSeed = i});
  }
}

}  // namespace

void AddCityPeople(eng::Scene& scene, const CityLayout& L) {
  RegisterItemTemplates();  // the loot
  cityPoints(scene, L);
  civilians(scene);
  const CitySettings& s = L.settings;
  if (const Block* tower = L.blockAt(2, 2))
    gang(scene, {"Yard", {tower->lot.max.x - 7.0f, s.kerbHeight, tower->lot.max.y - 7.0f}, 225.0f, 3, 1, false});
  const CarPark& c = L.carPark;
  // An empty lower deck means no gang here; otherwise it stands at the deck's own height, not the
  // kerb's.
  if (c.lower.size().x > 0)
    gang(scene, {"CarPark", {c.lower.min.x + 14.0f, c.lowerTop, c.lower.center().y}, 180.0f, 2, 2, false});
  const Harbour& h = L.harbour;
  if (h.promenade.size().x > 0)
    gang(scene, {"Harbour", {h.promenade.center().x + 60.0f, s.kerbHeight, h.promenade.center().y}, 180.0f, 3, 2, true});
}

}  // namespace Scenes
