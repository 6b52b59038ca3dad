#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace eng::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;     // unlit by a uniform; ALPHA_TEST defined for cut-outs; "#pragma fog" (Fog.h)
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;  // "#pragma fog" (Fog.h)
extern const char* const k2DVertex;
extern const char* const k2DFragment;

}  // namespace eng::shaders
