/*
 * Paints the target arrow and the guide path's ribbon in code and sets up the two scene objects
 * that use them. Each picture is a function from a point to a colour, which paint samples into a
 * 64 by 64 texture on the first request; later requests share that texture. The two Add functions
 * hand the pictures to their components.
 */
#include "scenes/Pointer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "Game/Scripts/DynamicPathToTarget.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "scenes/Missions.h"

namespace Scenes {

namespace {

// Paints a picture from a coverage function over (-1..1)², y up, antialiased by supersampling.
template <class F>
std::shared_ptr<eng::Texture> paint(int n, const std::string& name, F colourAt) {
  std::vector<std::uint8_t> px(size_t(n) * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
          // Four samples per pixel, at a quarter and three quarters of it each way: for n = 64 the
          // first pixel's x samples are about -0.992 and -0.977. Row 0 is the top, so y is
          // flipped.
          glm::vec2 p(-1.0f + (float(x) + 0.25f + 0.5f * float(sx)) * 2.0f / float(n),
                      1.0f - (float(y) + 0.25f + 0.5f * float(sy)) * 2.0f / float(n));
          sum += colourAt(p);
        }
      sum *= 0.25f;
      std::uint8_t* d = &px[(size_t(y) * n + x) * 4];
      for (int k = 0; k < 4; ++k) d[k] = std::uint8_t(std::clamp(sum[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  auto t = eng::Texture::fromRGBA(n, n, std::move(px), name);
  t->setFilter(eng::Texture::Filter::Linear);
  return t;
}

// The point is inside when it lies on the same side of all three edges. Both signs are accepted,
// so the corners may run either way round, and a point on an edge counts.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
  float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

}  // namespace

std::shared_ptr<eng::Texture> PointerArrowPicture() {
  static auto t = paint(64, "PointerArrow", [](glm::vec2 p) {
    // A yellow arrow with a dark rim, pointing right.
    const glm::vec2 tip{0.95f, 0.0f}, top{-0.1f, 0.75f}, bottom{-0.1f, -0.75f};
    bool head = insideTriangle(p, tip, top, bottom);
    bool shaft = p.x >= -0.9f && p.x <= 0.0f && std::abs(p.y) <= 0.28f;
    bool rimHead = insideTriangle(p, tip + glm::vec2(0.12f, 0), top + glm::vec2(-0.08f, 0.14f), bottom + glm::vec2(-0.08f, -0.14f));
    bool rimShaft = p.x >= -1.0f && p.x <= 0.0f && std::abs(p.y) <= 0.4f;
    // The fill is tested before the larger rim shapes, so the dark colour is left only where they
    // stick out.
    if (head || shaft) return glm::vec4(1.0f, 0.78f, 0.12f, 1.0f);
    if (rimHead || rimShaft) return glm::vec4(0.12f, 0.08f, 0.02f, 1.0f);
    return glm::vec4(0.0f);
  });
  return t;
}

std::shared_ptr<eng::Texture> GuidePathPicture() {
  static auto t = [] {
    auto tex = paint(64, "GuidePath", [](glm::vec2 p) {
      // A chevron pointing along the ribbon (+v) between two edge stripes; the rest is cut out.
      float chevron = std::abs(p.y - (0.45f - std::abs(p.x) * 0.9f));
      // The chevron's peak is at y 0.45 in the middle, and its arms drop to -0.18 at |x| = 0.7.
      if (std::abs(p.x) < 0.7f && chevron < 0.22f) return glm::vec4(0.2f, 0.85f, 1.0f, 1.0f);
      if (std::abs(p.x) > 0.86f) return glm::vec4(0.95f, 0.95f, 1.0f, 1.0f);
      return glm::vec4(0.1f, 0.5f, 0.8f, 0.3f);
    });
    tex->setWrap(eng::Texture::Wrap::Repeat);
    return tex;
  }();
  return t;
}

eng::Object* AddTargetPointer(eng::Scene& scene, const PointerSetup& setup) {
  eng::Object* o = scene.createObject("TargetPointer");
  auto* p = o->addComponent<VeltramSystem::TargetPointer>();
  p->arrow = PointerArrowPicture();
  p->size = 30.0f;
  p->hoverOnScreen = setup.hoverOnScreen;
  p->distanceAbove = 20.0f;
  p->hoverAngle = 270.0f;
  // Off until a mission points it at something.
  p->setEnabled(false);
  return o;
}

eng::Object* AddGuidePath(eng::Scene& scene, eng::Object* hero, const std::string& endName) {
  eng::Object* o = scene.createObject("GuidePath");
  auto* g = o->addComponent<DynamicPathToTarget>();
  g->player = hero;
  // Looked up once, here, so the end object has to be in the scene before this call.
  g->endPoint = FindInScene(scene, endName);
  g->pathWidth = 2.0f;
  g->textureLength = 2.0f;
  g->pathTexture = GuidePathPicture();
  // Lies between the background's alpha of 0.3 and the painted marks' 1.0; a value under 0.3 would
  // fill in the ribbon.
  g->cutout = 0.5f;
  return o;
}

}  // namespace Scenes
