#pragma once
// Lighting and atmosphere of a scene: ambient light, fog, the sky material and the sun. Each
// scene has its own (RenderSettings::of(scene)); active() is the active scene's, the one drawn.
//
// Ambient light is the light of the sky: surfaces facing up receive 55 % of ambientLight ×
// ambientIntensity, walls 42 %, surfaces facing down 30 %, so a white ambient at intensity 1 with
// the sun out still shows shading.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace eng {

class Light;
class Material;
class Scene;

class RenderSettings : public SceneSystem {
public:
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  explicit RenderSettings(Scene& scene);
  static RenderSettings& of(Scene& scene);
  // The active scene's settings (the persistent scene's while none is loaded).
  static RenderSettings& active();

  glm::vec4 ambientLight{1.0f, 1.0f, 1.0f, 1.0f};
  float ambientIntensity = 1.0f;

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  glm::vec4 fogColor{0.62f, 0.70f, 0.78f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  // The fog takes the sky's horizon colour (with its exposure and tint), so it darkens with a
  // day-night cycle that only drives the sky.
  bool fogFromSky = false;

  // Drawn by cameras that clear to the sky; a default daylight sky until a scene sets one.
  std::shared_ptr<Material> skybox;
  // The sun: when unset, the first enabled directional light.
  Ref<Light> sun;

  // The light the renderer treats as the sun, or null.
  Light* sunLight() const;
  // The fog colour actually used (see fogFromSky).
  glm::vec3 effectiveFogColor() const;
  // ambientLight × ambientIntensity, never negative.
  glm::vec3 ambient() const;

  Scene& scene() const { return scene_; }

private:
  Scene& scene_;
};

}  // namespace eng
