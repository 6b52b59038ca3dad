#pragma once
// The distance fog of the lit and particle shaders. Its mode numbers and the GLSL that reads them
// are written here once, so the C++ side and the shaders cannot disagree.
#include <string>

#include <glm/glm.hpp>

namespace eng {

class RenderSettings;

namespace fog {

enum Mode : int { Off = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// What a shader is given.
struct Uniforms {
  int mode = Off;
  glm::vec3 color{0.5f};
  glm::vec3 params{0.0f};  // density, start, end
};

// The settings' fog (Off when their fog is off).
Uniforms from(const RenderSettings& settings);

// GLSL ES 3.00 for a fragment shader: the uniforms uFogMode, uFogColor, uFogParams, a constant per
// mode (FOG_OFF, FOG_LINEAR, ...) and `float fogFactor(float distance)` (1 clear, 0 all fog).
const std::string& glsl();

// Replaces the line "#pragma fog" of a shader source with glsl().
std::string withFog(const char* source);

}  // namespace fog
}  // namespace eng
