/*
 * Keeps the app-wide list of enabled canvases and fits a canvas's object to its pixel area.
 * Enabling lists a canvas; disabling, OnDestroy and the destructor take it out, so the list's raw
 * pointers do not outlive their canvases. area() feeds scaleFactor(), and sync() writes both into
 * the transforms, so a changed screen size or setting reaches them at the next sync().
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppState.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
// The app's enabled canvases, in the order they were enabled, and the serial of the last one.
struct Canvases {
  std::vector<Canvas*> enabled;
  long serial = 0;
};
std::vector<Canvas*>& registry() { return appState<Canvases>().enabled; }

// Does nothing when the canvas is not listed, so the several teardown paths may each call it.
void unregister(Canvas* c) {
  Canvases* canvases = existingAppState<Canvases>();
  if (!canvases) return;
  auto& r = canvases->enabled;
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

Canvas::~Canvas() { unregister(this); }

float Canvas::scaleFactor() const {
  glm::vec2 ref = referenceResolution;
  if (!(ref.x > 0 && ref.y > 0) || !std::isfinite(ref.x) || !std::isfinite(ref.y)) return 1.0f;
  float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
  // Blend in log space so that doubling one side and halving the other cancel out.
  Rect a = area();
  // A side below one pixel counts as 1, which keeps the logarithm finite. With reference
  // 1920x1080, area 3840x1080 and match 0.5, lw is 1 and lh is 0, so the scale is 2^0.5, about
  // 1.41.
  float lw = std::log2(std::max(a.width, 1.0f) / ref.x);
  float lh = std::log2(std::max(a.height, 1.0f) / ref.y);
  float s = std::exp2(lw + (lh - lw) * match);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

glm::vec2 Canvas::size() const {
  Rect a = area();
  return glm::vec2(a.width, a.height) / scaleFactor();
}

Rect Canvas::area() const {
  if (honoursSafeArea) return SafeArea::rect();
  return {0, 0, float(Screen::width()), float(Screen::height())};
}

RectTransform& Canvas::rectTransform() const {
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!rt) rt = object().addComponent<RectTransform>();
  return *rt;
}

std::vector<Canvas*> Canvas::all() {
  // Sorts a copy, leaving the registry in enabling order.
  std::vector<Canvas*> out = registry();
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
  return out;
}

void Canvas::sync() {
  RectTransform& rt = rectTransform();
  float s = scaleFactor();
  Rect a = area();
  glm::vec2 extent{a.width, a.height};
  Transform& t = object().transform();
  glm::vec3 centre(a.x + a.width * 0.5f, a.y + a.height * 0.5f, 0.0f);
  if (t.parent()) {
    if (t.position() != centre) t.setPosition(centre);
  } else if (t.localPosition() != centre) {
    t.setLocalPosition(centre);
  }
  glm::vec3 scale(s, s, 1.0f);
  if (t.localScale() != scale) t.setLocalScale(scale);
  rt.anchorMin_ = rt.anchorMax_ = rt.pivot_ = glm::vec2(0.5f);
  rt.anchoredPosition_ = glm::vec2(0.0f);
  // Dividing by the scale cancels the local scale set above: 3840 pixels at 1.41 become about 2715
  // units.
  rt.sizeDelta_ = extent / s;
  rt.driver_.reset(this);
}

void Canvas::Awake() {
  rectTransform();
  // The scene's UI system draws this canvas; it must exist for the renderer to find it.
  scene().system<UiSystem>();
  sync();
}

void Canvas::OnEnable() {
  // The serial is given once and kept, so a canvas enabled again retains its place among those of
  // equal sortOrder.
  if (serial_ == 0) serial_ = ++appState<Canvases>().serial;
  unregister(this);
  registry().push_back(this);
}

void Canvas::OnDisable() { unregister(this); }
void Canvas::OnDestroy() { unregister(this); }

}  // namespace eng
