#pragma once
// Rain when the stored "Weather" is 2, checked at start and every `weatherChangeInterval` seconds,
// so a change made during a game shows within one interval. The rain sound plays with the rain.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class ParticleSystem;
}  // namespace eng

namespace VeltramSystem {

class WeatherManager : public eng::Component {
public:
  eng::Ref<eng::ParticleSystem> rainParticleSystem;
  eng::Ref<eng::AudioSource> rainSound;
  float weatherChangeTimer = 0.0f;
  float weatherChangeInterval = 100.0f;

  void Start() override;
  void Update() override;
  void CheckWeather();
  bool isRaining() const;
};

}  // namespace VeltramSystem
