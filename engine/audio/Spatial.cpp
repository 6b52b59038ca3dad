/*
 * Turns a source position and a listener pose into left and right gains. Distance gives one
 * attenuation, the blend mixes it with full level, and the direction along the listener's right
 * vector then lowers one channel.
 */
#include "engine/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace eng {

float distanceAttenuation(float distance, float minDistance, float maxDistance, Rolloff rolloff) {
  if (!std::isfinite(distance)) return 0.0f;
  float d = std::clamp(distance, minDistance, maxDistance);
  if (rolloff == Rolloff::Linear) {
    float span = maxDistance - minDistance;
    return span <= 0.0f ? 1.0f : 1.0f - (d - minDistance) / span;
  }
  return minDistance / d;
}

StereoGain spatialGain(const glm::vec3& source, const ListenerPose* listener, const SpatialSettings& s) {
  float blend = s.spatialBlend;
  if (!listener || blend <= 0.0f) return {1.0f, 1.0f};
  glm::vec3 toSource = source - listener->position;
  float distance = glm::length(toSource);
  float att = distanceAttenuation(distance, s.minDistance, s.maxDistance, s.rolloff);
  float gain = (1.0f - blend) + blend * att;
  float side = 0.0f;
  // Almost on top of the listener there is no usable direction, so the sound stays centred.
  if (distance > 1e-4f) side = std::clamp(glm::dot(toSource / distance, listener->right), -1.0f, 1.0f);
  // Balance law: the near ear keeps full level, the far ear drops; centred sounds are unchanged.
  float pan = side * blend * kPanDepth;
  StereoGain g{gain, gain};
  // Fully 3D and directly to the right, pan is 0.8 and left drops to 0.2.
  if (pan > 0) g.left *= 1.0f - pan;
  if (pan < 0) g.right *= 1.0f + pan;
  return g;
}

}  // namespace eng
