/*
 * Computes what a light gives off and keeps the list of enabled lights, which OnEnable fills and
 * OnDisable or OnDestroy empties.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

glm::vec3 Light::direction() const { return transform().forward(); }

glm::vec3 Light::radiance() const {
  // A NaN or infinite intensity counts as dark, so it cannot spread into the sums of a shader.
  float i = std::isfinite(intensity) ? std::max(0.0f, intensity) : 0.0f;
  return glm::max(glm::vec3(color), glm::vec3(0.0f)) * i;
}

const std::vector<Light*>& Light::all() { return detail::Registered<Light>::list(); }

void Light::OnEnable() { detail::Registered<Light>::add(this); }
void Light::OnDisable() { detail::Registered<Light>::remove(this); }
void Light::OnDestroy() { detail::Registered<Light>::remove(this); }

}  // namespace eng
