#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/PointerOverlay.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace VeltramSystem {

TargetPointer* TargetPointer::Instance = nullptr;

namespace {
constexpr float kPi = 3.1415927f;
float radians(float degrees) { return degrees * kPi / 180.0f; }
}  // namespace

void TargetPointer::Awake() {
  publishInstance(Instance);
  scene().system<PointerOverlay>();
}

float TargetPointer::CalculateAngle(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  // Straight up or down has no slope; the same point has no direction at all.
  if (dx == 0.0f) return dy > 0.0f ? 90.0f : dy < 0.0f ? -90.0f : 0.0f;
  float a = std::atan(dy / dx) * 180.0f / kPi;
  if (dx < 0.0f) a += 180.0f;
  return a;
}

glm::vec2 TargetPointer::ProjectToEdge(float x, float y, int w, int h, float hs) {
  const int hw = w / 2, hh = h / 2;
  const float dx = x - float(hw), dy = y - float(hh);
  float ex = x, ey = y;
  if (std::abs(dx) > std::abs(dy)) {
    ex = dx > 0.0f ? float(w) - hs : hs;
    ey = dy * ((float(hw) - hs) / std::abs(dx)) + float(hh);
  } else if (dy != 0.0f) {
    ey = dy > 0.0f ? float(h) - hs : hs;
    ex = dx * ((float(hh) - hs) / std::abs(dy)) + float(hw);
  }
  // At the centre there is no direction to project along: the point stays where it is.
  return {std::clamp(ex, hs, std::max(hs, float(w) - hs)), std::clamp(ey, hs, std::max(hs, float(h) - hs))};
}

glm::vec2 TargetPointer::ProjectToEdge(float x2, float y2) const {
  eng::Camera* c = cam();
  const int w = c ? c->pixelWidth() : lastW_, h = c ? c->pixelHeight() : lastH_;
  return ProjectToEdge(x2, y2, w, h, size * 0.5f);
}

eng::Camera* TargetPointer::cam() const {
  MapAndRadarManager* m = MapAndRadarManager::Instance;
  eng::Object* o = m ? m->ActorCamera.get() : nullptr;
  return o ? o->getComponent<eng::Camera>() : nullptr;
}

TargetPointer::Frame TargetPointer::Compute() const {
  Frame f;
  if (!isActiveAndEnabled()) return f;
  MapAndRadarManager* m = MapAndRadarManager::Instance;
  eng::Camera* c = cam();
  eng::Object* target = PointedTarget.get();
  if (!c || !target || m->mapOpen()) return f;
  const int w = c->pixelWidth(), h = c->pixelHeight();
  lastW_ = w;
  lastH_ = h;
  const float hs = size * 0.5f;
  const float a = hoverAngle - 180.0f;
  const float ca = std::cos(radians(a)), sa = std::sin(radians(a));
  const eng::Transform& view = c->transform();
  const glm::vec3 anchor = target->transform().position() + (ca * view.right() + sa * view.up()) * distanceAbove;
  glm::vec3 v = c->worldToViewportPoint(anchor);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || v.z == 0.0f) return f;
  const bool behind = v.z < 0.0f;
  // Behind the camera the projection comes out mirrored through the centre: turn it back, so a
  // target behind and to the right is pointed at on the right.
  if (behind) v = {1.0f - v.x, 1.0f - v.y, v.z};
  float px = v.x * float(w), py = float(h) - v.y * float(h);
  f.anchor = {px, py};
  const bool offScreen = behind || py < 0.0f || px < 0.0f || py > float(h) || px > float(w);
  if (offScreen) {
    // Behind the camera is never above the middle of the screen (a target straight behind would
    // otherwise flip between the top and bottom edges on a hair's difference), and the centre
    // itself, which has no direction, is straight down.
    if (behind) {
      py = std::max(py, float(h / 2));
      if (px == float(w / 2) && py == float(h / 2)) py = float(h);
    }
    f.mode = Mode::OffScreen;
    f.angle = CalculateAngle(float(w / 2), float(h / 2), px, py);
    f.pivot = ProjectToEdge(px, py, w, h, hs);
    float left = std::max(0.0f, f.pivot.x - hs);
    if (left > float(w)) left = float(w) - size;
    f.topLeft = {left, f.pivot.y - hs};
    return f;
  }
  if (!hoverOnScreen) return f;
  f.mode = Mode::OnScreen;
  f.pivot = {px + ca * size, py - sa * size};
  f.angle = 180.0f - a;
  f.topLeft = {f.pivot.x, f.pivot.y - hs};
  return f;
}

void PointerOverlay::drawOverlay(eng::Batch2D& batch, int, int screenHeight) {
  TargetPointer* p = TargetPointer::Instance;
  if (!p) return;
  p->halfSize = p->size * 0.5f;
  const TargetPointer::Frame f = p->Compute();
  if (!f.drawn()) return;
  // Frame coordinates run down from the top; the overlay's run up from the bottom.
  const float h = float(screenHeight);
  const eng::Rect square{f.topLeft.x, h - f.topLeft.y - p->size, p->size, p->size};
  batch.rotatedQuad(square, {f.pivot.x, h - f.pivot.y}, f.angle, {1, 1, 1, 1}, p->arrow.get());
}

}  // namespace VeltramSystem
