/*
 * Turns the stored weather value into rain particles and sound, and eases one wetness figure
 * towards whether the particles are playing. CheckWeather switches the effects, then Update moves
 * wetness a little each frame and applyWetness hands it to the day-night clock and the ground
 * material. Start has to read the dry colour and gloss before the first applyWetness, which writes
 * over them in the material.
 */
#include "Game/VeltramSystem/Scripts/Managers/WeatherManager.h"

#include <algorithm>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"

namespace VeltramSystem {

void WeatherManager::Start() {
  if (wetGround) {
    dryColor_ = wetGround->getColor("_Color");
    dryGloss_ = wetGround->getFloat("_Glossiness");
    haveDry_ = true;
  }
  weatherChangeTimer = weatherChangeInterval;
  CheckWeather();
  wetness = isRaining() ? 1.0f : 0.0f;  // a game that starts in rain starts wet
  applyWetness();
}

void WeatherManager::Update() {
  const float dt = eng::Time::deltaTime();
  weatherChangeTimer -= dt;
  if (weatherChangeTimer <= 0.0f) {
    CheckWeather();
    weatherChangeTimer = weatherChangeInterval;
  }
  const float target = isRaining() ? 1.0f : 0.0f;
  // Closes 0.4 of the gap per second, so a 0.02 s frame covers 0.8 % of what is left; the cap at 1
  // keeps a frame longer than 2.5 s from overshooting.
  wetness += (target - wetness) * std::min(1.0f, dt * 0.4f);
  applyWetness();
}

void WeatherManager::OnDestroy() {
  // The ground material is shared by every load of the city: leave it dry.
  wetness = 0.0f;
  applyWetness();
}

void WeatherManager::applyWetness() {
  if (DayNightManager* clock = DayNightManager::Instance) clock->overcast = wetness;
  // Destroyed before Start, the component holds no dry values, and its defaults must not reach the
  // material.
  if (!wetGround || !haveDry_) return;
  wetGround->setColor("_Color", glm::mix(dryColor_, dryColor_ * glm::vec4(0.62f, 0.64f, 0.68f, 1.0f), wetness));
  wetGround->setFloat("_Glossiness", dryGloss_ + (0.55f - dryGloss_) * wetness);
}

void WeatherManager::CheckWeather() {
  const bool rain = eng::Store::global().getInt(SaveKeys::Weather, 0) == 2;
  if (eng::ParticleSystem* p = rainParticleSystem.get()) {
    if (rain) p->play();
    else p->stop();
  }
  if (eng::AudioSource* s = rainSound.get()) {
    if (rain && !s->isPlaying()) s->play();
    else if (!rain && s->isPlaying()) s->stop();
  }
}

bool WeatherManager::isRaining() const {
  eng::ParticleSystem* p = rainParticleSystem.get();
  return p && p->isPlaying();
}

}  // namespace VeltramSystem
