#pragma once
// A light: the directional sun (shining along its object's forward axis) or a point light with a
// range (street lamps, muzzle flashes, explosions), or a spot light. Negative intensities (a
// clock driving the sun below zero at night) light nothing.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Light : public Component {
public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Point;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone angle, degrees
  // Directional lights only: casts the shadow map on quality levels with shadows.
  bool shadows = false;

  Light() = default;
  explicit Light(Type t) : type(t) {}

  glm::vec3 direction() const;
  // Colour × intensity, never negative.
  glm::vec3 radiance() const;

  // Every enabled light on an active object, in the order they were enabled.
  static const std::vector<Light*>& all();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
