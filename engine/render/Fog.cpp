/*
 * Turns the scene's fog settings into shader uniforms and generates the GLSL that reads them. The
 * mode constants in that text are printed from the C++ enum, and withFog() pastes it into a shader
 * source.
 */
#include "engine/render/Fog.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

namespace eng::fog {

Uniforms from(const RenderSettings& s) {
  Uniforms u;
  if (!s.fog) return u;
  switch (s.fogMode) {
    case RenderSettings::FogMode::Linear: u.mode = Linear; break;
    case RenderSettings::FogMode::Exponential: u.mode = Exponential; break;
    case RenderSettings::FogMode::ExponentialSquared: u.mode = ExponentialSquared; break;
  }
  u.color = s.effectiveFogColor();
  // A negative density would make the exponential factors grow past 1 with distance.
  u.params = {std::max(0.0f, s.fogDensity), s.fogStartDistance, s.fogEndDistance};
  return u;
}

const std::string& glsl() {
  static const std::string text = [] {
    auto constant = [](const char* name, int value) { return "const int " + std::string(name) + " = " + std::to_string(value) + ";\n"; };
    // Linear with start 10 and end 110 gives 0.5 at distance 60; the 1e-3 floor avoids dividing by
    // zero when start equals end.
    return "uniform int uFogMode;\n"
           "uniform vec3 uFogColor;\n"
           "uniform vec3 uFogParams;  // density, start, end\n" +
           constant("FOG_OFF", Off) + constant("FOG_LINEAR", Linear) + constant("FOG_EXP", Exponential) +
           constant("FOG_EXP2", ExponentialSquared) +
           "float fogFactor(float d) {\n"
           "  if (uFogMode == FOG_LINEAR) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);\n"
           "  if (uFogMode == FOG_EXP) return exp(-uFogParams.x * d);\n"
           "  if (uFogMode == FOG_EXP2) { float k = uFogParams.x * d; return exp(-k * k); }\n"
           "  return 1.0;\n"
           "}\n";
  }();
  return text;
}

std::string withFog(const char* source) {
  std::string s(source);
  const std::string marker = "#pragma fog\n";
  // Only the first marker is replaced, and it must end in a bare newline; without one the source
  // comes back unchanged.
  size_t at = s.find(marker);
  if (at != std::string::npos) s.replace(at, marker.size(), glsl());
  return s;
}

}  // namespace eng::fog
