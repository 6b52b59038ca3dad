#pragma once
// Rain when the stored "Weather" is 2, checked at start and every `weatherChangeInterval` seconds,
// so a change made during a game shows within one interval. The rain sound plays with the rain.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Material;
class ParticleSystem;
}  // namespace eng

namespace VeltramSystem {

class WeatherManager : public eng::Component {
public:
  eng::Ref<eng::ParticleSystem> rainParticleSystem;
  eng::Ref<eng::AudioSource> rainSound;
  float weatherChangeTimer = 0.0f;
  float weatherChangeInterval = 100.0f;
  // Ground that darkens and shines when wet; the sky clouds over through the clock's `overcast`.
  std::shared_ptr<eng::Material> wetGround;
  float wetness = 0.0f;  // 0 dry … 1 soaked, following the rain over a few seconds

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void CheckWeather();
  bool isRaining() const;

private:
  void applyWetness();
  glm::vec4 dryColor_{1.0f};
  float dryGloss_ = 0.0f;
  bool haveDry_ = false;
};

}  // namespace VeltramSystem
