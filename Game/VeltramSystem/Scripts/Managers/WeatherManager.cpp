#include "Game/VeltramSystem/Scripts/Managers/WeatherManager.h"

#include "Game/VeltramSystem/Scripts/SaveKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"

namespace VeltramSystem {

void WeatherManager::Start() {
  weatherChangeTimer = weatherChangeInterval;
  CheckWeather();
}

void WeatherManager::Update() {
  weatherChangeTimer -= eng::Time::deltaTime();
  if (weatherChangeTimer <= 0.0f) {
    CheckWeather();
    weatherChangeTimer = weatherChangeInterval;
  }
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
