/*
 * Holds the GLSL ES 3.00 sources of five vertex and fragment pairs: lit meshes, sun shadow depth,
 * sky, particles and the 2D overlay. Linking matches outputs to inputs by name and type, so a
 * varying changed in one string must change in its partner. Each string opens directly with its
 * #version line because GLSL allows no other directive before it, so any define must be inserted
 * after that line. The sky and particle vertex stages build corners from gl_VertexID, so they
 * count on draws of three vertices and of six per instance. The sky lands at depth 1, so over a
 * buffer cleared to 1 its depth test must pass on equality.
 */
#include "engine/render/Shaders.h"

namespace eng::shaders {

// Instanced meshes: per-vertex position, normal with palette slot, uv, colour (the compact
// layout of eng::PackedVertex); per-instance model matrix, tint and normal matrix.
const char* const kLitVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aNormalSlot;  // xyz: normal × 511; w: palette slot - 2
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iN0;   // w: how many point lights reach this instance
layout(location = 10) in vec4 iN1;  // w: their indices, 3 bits each
layout(location = 11) in vec3 iN2;
layout(location = 12) in vec4 iPalette;  // four colours, 8 bits a channel packed in each
uniform mat4 uViewProj;
uniform vec4 uMainST;
// Five outputs, not six: software GL keeps every output of a triangle's corners binned until the
// frame is drawn (three vec4 a triangle each), so the uv rides in the w of the position and the
// normal. (The lights' count and list stay two ints: packed into one of 28 bits they came out
// wrong on llvmpipe, which seems to carry flat ints through floats.)
out vec4 vWorldU;
out vec4 vNormalV;
out vec4 vColor;
flat out int vLightCount;
flat out int vLightList;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec2 uv = aUV * uMainST.xy + uMainST.zw;
  vWorldU = vec4(w.xyz, uv.x);
  vNormalV = vec4(mat3(iN0.xyz, iN1.xyz, iN2) * aNormalSlot.xyz, uv.y);  // the fragment normalises it
  vLightCount = int(iN0.w);
  vLightList = int(iN1.w);
  float p = aNormalSlot.w < -1.5 ? iPalette.x : aNormalSlot.w < -0.5 ? iPalette.y : aNormalSlot.w < 0.5 ? iPalette.z : iPalette.w;
  vec3 pc = vec3(floor(p / 65536.0), mod(floor(p / 256.0), 256.0), mod(p, 256.0)) / 255.0;
  vColor = aColor * vec4(pc, 1.0) * iTint;
  gl_Position = uViewProj * w;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec4 vWorldU;
in vec4 vNormalV;
in vec4 vColor;
flat in int vLightCount;
flat in int vLightList;
#define vWorld vWorldU.xyz
#define vNormal vNormalV.xyz
#define vUV vec2(vWorldU.w, vNormalV.w)
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
uniform vec3 uEmission;
// Textures are sampled only when there is one: a sample is among the dearest things for
// software GL, and most surfaces are plain colours.
uniform int uHasMainTex;
uniform int uHasEmissionMap;
uniform int uLit;
uniform float uCutoff;
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCameraPos;
uniform vec4 uLightPos[8];    // xyz position, w range
uniform vec4 uLightDir[8];    // xyz direction, w cos(half angle) or -2 for a point light
uniform vec3 uLightColor[8];
uniform int uShadowOn;
// Applied per pixel rather than per vertex: software GL shades vertices on one thread and pixels
// on all of them.
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#pragma fog
out vec4 fragColor;

float shadowAt(vec3 n, vec3 l) {
  vec4 sh = uShadowMatrix * vec4(vWorld, 1.0);
  vec3 s = sh.xyz / sh.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.5 + 2.0 * (1.0 - max(dot(n, l), 0.0)));
  // One filtered compare: the hardware's 2 × 2 percentage-closer filter, a fraction of the cost of
  // several taps on software GL.
  float lit = texture(uShadowMap, vec3(s.xy, s.z - bias));
  // Fade out at the far edge of the shadow map so its border never shows as a line.
  vec2 e = min(s.xy, 1.0 - s.xy);
  float fade = clamp(min(e.x, e.y) * 16.0, 0.0, 1.0);
  return mix(1.0, lit, fade);
}

void main() {
  vec4 albedo = uColor * vColor;
  if (uHasMainTex == 1) albedo *= texture(uMainTex, vUV);
#ifdef ALPHA_TEST
  if (albedo.a < uCutoff) discard;  // its own program: discard would cost early depth tests
#endif
  vec3 col = albedo.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 light = uAmbient * mix(0.3, 0.55, n.y * 0.5 + 0.5);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    float sh = 1.0;
    if (uShadowOn == 1 && ndl > 0.0) sh = shadowAt(n, l);
    light += uSunColor * ndl * sh;
    vec3 h = normalize(l + v);
    // Schlick's stand-in for pow(x, e): one division instead of a logarithm and an exponential.
    float x = max(dot(n, h), 0.0), e = exp2(uGloss * 10.0 + 1.0);
    float shine = x / (e - (e - 1.0) * x) * uGloss * 0.6 * sh * step(0.0, ndl);
    vec3 specular = uSunColor * shine;
    for (int k = 0; k < vLightCount; ++k) {
      int i = (vLightList >> (3 * k)) & 7;
      vec3 d = uLightPos[i].xyz - vWorld;
      float dist = length(d);
      vec3 dl = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
      att *= att;
      if (uLightDir[i].w > -1.5) {
        float c = dot(-dl, uLightDir[i].xyz);
        att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.2), c);
      }
      light += uLightColor[i] * max(dot(n, dl), 0.0) * att;
    }
    col = col * light + specular;
  }
  if (uHasEmissionMap == 1) col += uEmission * texture(uEmissionMap, vUV).rgb;
  else col += uEmission;
  if (uFogMode != FOG_OFF) col = mix(uFogColor, col, fogFactor(length(uCameraPos - vWorld)));
  fragColor = vec4(col, albedo.a);
}
)";

// Position and model matrix use the same attribute locations as kLitVertex, so one buffer layout
// can feed both programs; move a location in one and the other must follow. The result here is
// clip space, -1..1 after the divide, while kLitFragment reads the map at 0..1. uShadowMatrix must
// therefore be this same uLightViewProj followed by a scale and offset of one half, so that -1
// becomes 0 and 1 becomes 1; otherwise shadows shift away from their casters.
const char* const kShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// The useful result is the depth written by the rasteriser; the constant colour carries no
// information. Nothing is sampled or discarded, so a cut-out surface drawn with this program casts
// the shadow of its whole geometry, holes included.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A full-screen triangle at the far plane; the direction of each pixel shades a gradient dome.
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sign of d.y chooses sky or ground, and both meet at uHorizon, so no seam shows; the ground
// colour is fully reached at d.y = -0.2. The 0.12 and 0.3 added to r.y keep the cloud and star
// projections finite at the horizon. With uCloud 0 the cover threshold is 1, which the noise
// cannot exceed, so the sky stays clear. Stars are added after exposure and fade as it rises: half
// strength at 0.25, none from 0.5. uRotation turns clouds and stars but not the sun, which uses
// the unrotated d and needs uToSun as a unit vector.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uTint;
uniform vec3 uSkyTint;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExposure;
uniform float uRotation;
uniform float uSunSize;
uniform float uCloud;
uniform float uStars;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uFogOn;
uniform vec3 uFogColor;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
  vec3 d = normalize(vDir);
  float c = cos(uRotation), s = sin(uRotation);
  vec3 r = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);  // the dome turned about the vertical
  float e = max(uExposure, 0.0);
  vec3 col;
  if (d.y >= 0.0) {
    col = mix(uHorizon, uSkyTint, pow(d.y, 0.45));
    // Clouds on a flat layer overhead, fading towards the horizon.
    vec2 uv = r.xz / (r.y + 0.12) * 1.6;
    float n = noise(uv) * 0.55 + noise(uv * 2.3 + 7.1) * 0.3 + noise(uv * 5.1 + 3.7) * 0.15;
    float cover = smoothstep(1.0 - uCloud, 1.0 - uCloud + 0.3, n) * smoothstep(0.0, 0.25, d.y);
    col = mix(col, vec3(0.95, 0.96, 0.98) * (0.75 + 0.25 * d.y), cover * 0.85);
    float stars = step(0.9975, hash(floor(r.xz / (r.y + 0.3) * 180.0))) * smoothstep(0.05, 0.3, d.y) * (1.0 - cover);
    col *= e;
    col += vec3(stars) * uStars * clamp(1.0 - e * 2.0, 0.0, 1.0);
  } else {
    col = mix(uHorizon, uGround, clamp(-d.y * 5.0, 0.0, 1.0)) * e;
  }
  float cosA = dot(d, uToSun);
  float ang = acos(clamp(cosA, -1.0, 1.0));
  float disc = 1.0 - smoothstep(uSunSize * 0.5, uSunSize * 0.62, ang);
  vec3 glow = uSunColor * (pow(max(cosA, 0.0), 48.0) * 0.45 + pow(max(cosA, 0.0), 6.0) * 0.12);
  col += (glow + uSunColor * disc * 2.0) * step(-0.02, d.y);
  col *= uTint;
  if (uFogOn == 1) col = mix(col, uFogColor, (1.0 - smoothstep(0.0, 0.22, d.y)) * 0.85);
  fragColor = vec4(col, 1.0);
}
)";

// Camera-facing quads made from gl_VertexID; per-instance centre and size, colour, velocity and
// rotation.
const char* const kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 4) in vec4 iPosSize;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iVelRot;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
uniform int uMode;
uniform float uLengthScale;
uniform float uVelocityScale;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
const vec2 kCorners[6] = vec2[6](vec2(-0.5, -0.5), vec2(0.5, 0.5), vec2(0.5, -0.5),
                                 vec2(-0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));
void main() {
  vec2 c = kCorners[gl_VertexID];
  vUV = c + 0.5;
  vColor = iColor;
  float size = iPosSize.w;
  vec3 p = iPosSize.xyz;
  if (uMode == 1) {
    vec3 vel = iVelRot.xyz;
    float speed = length(vel);
    vec3 axis = speed > 1e-4 ? vel / speed : uCamUp;
    vec3 side = cross(axis, normalize(uCameraPos - p));
    side = length(side) > 1e-4 ? normalize(side) : uCamRight;
    float len = size * uLengthScale + speed * uVelocityScale;
    p += side * c.x * size + axis * c.y * len;
  } else {
    float a = radians(iVelRot.w);
    vec2 rc = vec2(c.x * cos(a) - c.y * sin(a), c.x * sin(a) + c.y * cos(a)) * size;
    if (uMode == 2) p += vec3(rc.x, 0.0, rc.y);
    else p += uCamRight * rc.x + uCamUp * rc.y;
  }
  vWorld = p;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// In additive mode colour is already multiplied by alpha and fog here, so the blend should add it
// unscaled; weighting by source alpha again would apply alpha twice. With alpha 0.5 and fog factor
// 0.5, a quarter of the colour is added. Mixing in uFogColor instead would brighten the fog behind
// every quad. The other mode moves the colour towards the fog and leaves alpha alone, so the blend
// must still use it. The texture is sampled unconditionally, so plain particles need a white one
// bound.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uAdditive;
uniform vec3 uCameraPos;
#pragma fog
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUV) * vColor * uColor;
  float f = uFogMode != FOG_OFF ? fogFactor(length(uCameraPos - vWorld)) : 1.0;
  if (uAdditive == 1) c.rgb *= c.a * f;   // additive light fades into fog
  else c.rgb = mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

// Positions are pixels with the origin bottom-left and y up, so no flip is needed: on a 1920 ×
// 1080 uScreen, (0, 0) maps to (-1, -1) and (960, 540) to the centre. uScreen must be nonzero and
// in the same units as aPos. Everything lands at the same depth, so stacking has to come from draw
// order.
const char* const k2DVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture and vertex colour multiply channel by channel, alpha included: 0.5 times 0.5 leaves
// 0.25. There is no switch for untextured shapes, so they need a white texel to show their own
// colour. The colour is not scaled by the final alpha here; that is left to the blend.
const char* const k2DFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

}  // namespace eng::shaders
