#pragma once
// How a sound placed in the world is heard: distance attenuation and stereo panning from the
// listener's right vector. Pure functions so the model can be checked on its own.
#include <glm/glm.hpp>

namespace eng {

enum class Rolloff {
  Logarithmic,  // inverse distance: minDistance / d, the way sound falls off in the open
  Linear,       // straight from 1 at minDistance down to 0 at maxDistance
};

struct SpatialSettings {
  float spatialBlend = 0.0f;  // 0 = 2D (no attenuation, centred), 1 = fully 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Rolloff rolloff = Rolloff::Logarithmic;
};

struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
};

struct StereoGain {
  float left = 1.0f, right = 1.0f;
};

// Gain at `distance` metres: 1 up to minDistance; beyond maxDistance it stays at its value there.
float distanceAttenuation(float distance, float minDistance, float maxDistance, Rolloff rolloff);

// Per-channel gain of a source at `source` (volume not included). Without a listener every sound
// is heard as 2D.
StereoGain spatialGain(const glm::vec3& source, const ListenerPose* listener, const SpatialSettings& s);

// How far a fully lateral sound leans to one side (1 would silence the far ear completely).
constexpr float kPanDepth = 0.8f;

}  // namespace eng
