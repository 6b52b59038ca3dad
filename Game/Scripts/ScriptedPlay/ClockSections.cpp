/*
 * Registers the clock and weather sections, which only read: nothing is cleared or remembered
 * between reports. The clock comes from the DayNightManager instance and the render settings of
 * its scene, the weather from a search through the world's objects. If the manager in question
 * does not exist, its section is left out.
 */
#include "Game/Scripts/ScriptedPlay/ClockSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"
#include "Game/VeltramSystem/Scripts/Managers/WeatherManager.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

Json colour(const glm::vec4& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Keeps an entry for a missing material, with the field name, so the three materials stay in the
// same order in the list.
Json emission(const char* field, const std::shared_ptr<eng::Material>& m) {
  if (!m) return {{"material", field}, {"exists", false}};
  auto map = m->getTexture("_EmissionMap");
  return {{"material", field},
          {"name", m->name()},
          {"keyword", m->isKeywordEnabled("_EMISSION")},
          {"map", map ? Json(map->name()) : Json(nullptr)},
          {"color", colour(m->getColor("_EmissionColor"))}};
}

}  // namespace

void InstallClockSections() {
  StateReport::addSection("clock", [](Json& state) {
    DayNightManager* c = DayNightManager::Instance;
    if (!c) return;
    // True only if there is at least one light and every one of them exists and is active in the
    // hierarchy. One missing light is enough to make it false.
    bool lightsOn = !c->lights.empty();
    for (auto& l : c->lights) lightsOn = lightsOn && l && l->activeInHierarchy();
    // May be null, in which case the intensity is reported as null.
    eng::Light* sun = c->Sun.get();
    auto& rs = eng::RenderSettings::of(c->scene());
    state["clock"] = {{"time", c->time},
                      {"text", DayNightManager::ClockText(c->time)},
                      {"day", c->day},
                      {"isDark", c->isDark},
                      {"lightsOn", lightsOn},
                      {"useManualTime", c->useManualTime},
                      {"speed", c->speed},
                      {"sunRiseHour", c->sunRiseHour},
                      {"sunSetHour", c->sunSetHour},
                      {"sunIntensity", sun ? Json(sun->intensity) : Json(nullptr)},
                      {"exposure", c->skyboxMaterial ? Json(c->skyboxMaterial->getFloat("_Exposure")) : Json(nullptr)},
                      {"ambient", colour(rs.ambientLight)},
                      {"sunriseEvents", c->sunriseEvents},
                      {"sunsetEvents", c->sunsetEvents},
                      {"emission", Json::array({emission("buildingAMaterial", c->buildingAMaterial),
                                                emission("buildingBMaterial", c->buildingBMaterial),
                                                emission("propsBMaterial", c->propsBMaterial)})}};
  });

  StateReport::addSection("weather", [](Json& state) {
    // Reports the first weather manager found and stops there; any further ones are ignored.
    for (const auto& o : eng::World::current().objects()) {
      auto* w = o ? o->getComponent<WeatherManager>() : nullptr;
      if (!w) continue;
      state["weather"] = {{"rainPlaying", w->isRaining()},
                          {"timer", w->weatherChangeTimer},
                          {"interval", w->weatherChangeInterval}};
      return;
    }
  });
}

}  // namespace ScriptedPlay
