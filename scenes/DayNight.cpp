/*
 * Adds the clock and the weather to a scene that is already built, finding what they drive by
 * object name among the scene's roots. AddDayNight looks everything up once, so a sun, lamp list,
 * canvas or camera that is absent at the call is left unconnected and the rest still works. The
 * clock and the weather manager then share the city's materials, which come from cityMaterial. The
 * manual buttons are the exception to the early wiring: they look for the running clock when
 * clicked.
 */
#include "scenes/DayNight.h"

#include <cstdint>
#include <vector>

#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"
#include "Game/VeltramSystem/Scripts/Managers/StreetLamps.h"
#include "Game/VeltramSystem/Scripts/Managers/WeatherManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/StaticGeometry.h"

namespace Scenes {

using VeltramSystem::DayNightManager;

namespace {

// Goes through the objects of the whole world, so the scene has to be compared as well as the
// name. Children and objects being destroyed are passed over; the first match wins, and null means
// there is none.
eng::Object* rootNamed(eng::Scene& scene, const char* name) {
  for (const auto& o : eng::World::current().objects())
    if (o && !o->parent() && !o->isDestroying() && &o->scene() == &scene && o->name() == name) return o.get();
  return nullptr;
}

// A single opaque texel, so a surface gets one even colour whatever its texture coordinates are.
std::shared_ptr<eng::Texture> flatTexture(const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto t = eng::Texture::fromRGBA(1, 1, std::vector<std::uint8_t>{r, g, b, 255}, name);
  t->setFilter(eng::Texture::Filter::Nearest);
  return t;
}

// Streaks falling around the camera wherever it goes (the particles live in the world, so they
// fall straight while the camera moves).
eng::ParticleSystem* buildRain(eng::Scene& scene, eng::Object* camera) {
  eng::Object* o = scene.createObject("Rain", camera);
  // The offset is in the camera's own space: 14 up and 4 ahead, so drops start above the view.
  o->transform().setLocalPosition({0.0f, 14.0f, 4.0f});
  o->transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // emits along +Z: straight down
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->looping = true;
  p->shape = eng::ParticleSystem::Shape::Box;
  p->boxSize = {44.0f, 44.0f, 1.0f};
  p->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  // Speed times lifetime gives a fall of 14.4 (16 x 0.9) to 22 units (20 x 1.1), so even the
  // shortest streak covers the 14 units down to the camera's height.
  p->startSpeed = {16.0f, 20.0f};
  p->startLifetime = {0.9f, 1.1f};
  p->startSize = {0.025f, 0.035f};
  p->startColor = eng::MinMaxColor({0.72f, 0.78f, 0.86f, 0.45f}, {0.8f, 0.85f, 0.92f, 0.6f});
  p->rateOverTime = 1500.0f;
  // At 1500 drops a second living at most 1.1 s, about 1650 are alive at once, which stays below
  // this cap.
  p->maxParticles = 2000;
  p->renderMode = eng::ParticleSystem::RenderMode::Stretched;
  p->lengthScale = 1.0f;
  p->velocityScale = 0.045f;
  return p;
}

}  // namespace

void AddDayNight(eng::Scene& scene, const DayNightSetup& setup) {
  eng::Object* o = scene.createObject("DayNightManager");
  auto* clock = o->addComponent<DayNightManager>();
  clock->sunRiseHour = setup.sunRiseHour;
  clock->sunSetHour = setup.sunSetHour;
  clock->ambienceColorNight = setup.nightAmbience;
  auto& rs = eng::RenderSettings::of(scene);
  clock->skyboxMaterial = rs.skybox;
  if (eng::Object* sun = rootNamed(scene, "Sun")) {
    clock->Sun = sun->getComponent<eng::Light>();
    clock->SunTransform = sun;
  }
  if (eng::Object* lamps = rootNamed(scene, "StreetLamps"))
    if (auto* list = lamps->getComponent<VeltramSystem::StreetLamps>()) clock->lights = list->lamps;

  // Windows glow from their night map (dark by day); building walls and lamp heads light up.
  auto windows = cityMaterial(CityMaterial::Windows);
  windows->enableKeyword("_EMISSION");
  windows->setColor("_EmissionColor", {1, 1, 1, 1});
  clock->buildingAMaterial = windows;
  clock->buildingATextureDay = flatTexture("CityWindowsDay", 0, 0, 0);
  clock->buildingATextureNight = cityNightWindowsTexture();
  // Starts on the black day map, so the windows do not glow before the clock first changes the
  // texture.
  windows->setTexture("_EmissionMap", clock->buildingATextureDay);
  clock->buildingBMaterial = cityMaterial(CityMaterial::Buildings);
  clock->buildingBTextureNight = flatTexture("CityBuildingsNight", 22, 18, 14);
  clock->propsBMaterial = cityMaterial(CityMaterial::Lamps);
  clock->propsBTextureNight = flatTexture("CityLampsNight", 255, 226, 170);

  if (eng::Object* hud = rootNamed(scene, "GameCanvas")) {
    if (eng::Object* t = hud->findBelow("timetext")) clock->timetext = t->getComponent<eng::Text>();
    if (eng::Object* t = hud->findBelow("daytext")) clock->daytext = t->getComponent<eng::Text>();
    struct Manual {
      const char* name;
      void (DayNightManager::*op)();
    };
    for (Manual m : {Manual{"SetDayManually", &DayNightManager::SetDayManually},
                     Manual{"SetNightManually", &DayNightManager::SetNightManually},
                     Manual{"ResumeAutoCycle", &DayNightManager::ResumeAutoCycle}})
      if (eng::Object* b = hud->findBelow(m.name))
        if (auto* button = b->getComponent<eng::Button>())
          button->onClick.add([op = m.op] {
            // The handler keeps only the method pointer and asks for the instance at each click,
            // so a click with no clock running does nothing.
            if (DayNightManager* c = DayNightManager::Instance) (c->*op)();
          });
  }

  eng::Object* w = scene.createObject("WeatherManager");
  auto* weather = w->addComponent<VeltramSystem::WeatherManager>();
  weather->weatherChangeInterval = setup.weatherChangeInterval;
  weather->wetGround = cityMaterial(CityMaterial::Ground);
  if (eng::Object* camera = rootNamed(scene, "MainCamera")) weather->rainParticleSystem = buildRain(scene, camera);
  auto* rain = w->addComponent<eng::AudioSource>();
  rain->setClip(std::string_view("rain"));
  rain->setLoop(true);
  rain->setPlayOnAwake(false);
  rain->setVolume(0.6f);
  weather->rainSound = rain;
}

}  // namespace Scenes
