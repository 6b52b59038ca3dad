/*
 * Resolves the light and fog a scene is drawn with from its settings; sun, fog colour and ambient
 * are worked out anew at each call, so a changed field takes effect at once.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace eng {

RenderSettings::RenderSettings(Scene& scene) : skybox(Material::createSky("Default-Skybox")), scene_(scene) {}

RenderSettings& RenderSettings::of(Scene& scene) { return scene.system<RenderSettings>(); }

RenderSettings& RenderSettings::active() {
  SceneManager& sm = App::current().scenes();
  return of(sm.active() ? *sm.active() : sm.persistent());
}

Light* RenderSettings::sunLight() const {
  if (Light* l = sun.get(); l && l->isActiveAndEnabled()) return l;
  // A directional light of this scene first, then one of the persistent scene.
  Light* other = nullptr;
  // One walk serves both cases: a light of this scene returns at once, while the first one from
  // elsewhere is only remembered as the fallback.
  for (Light* l : Light::all()) {
    if (l->type != Light::Type::Directional || !l->isActiveAndEnabled()) continue;
    if (&l->scene() == &scene_) return l;
    if (!other) other = l;
  }
  return other;
}

glm::vec3 RenderSettings::effectiveFogColor() const {
  if (fogFromSky && skybox) {
    float e = std::max(0.0f, skybox->getFloat("_Exposure"));
    // Exposure counts only up to 1.5: at 2 the colour is multiplied by 1.5, at -1 by 0.
    return glm::vec3(skybox->getColor("_HorizonColor")) * glm::vec3(skybox->getColor("_Tint")) * std::min(e, 1.5f);
  }
  return glm::vec3(fogColor);
}

glm::vec3 RenderSettings::ambient() const {
  // NaN or infinity reads as 0, so it cannot spread into the shading.
  float i = std::isfinite(ambientIntensity) ? std::max(0.0f, ambientIntensity) : 0.0f;
  return glm::max(glm::vec3(ambientLight), glm::vec3(0.0f)) * i;
}

}  // namespace eng
