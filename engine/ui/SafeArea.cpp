/*
 * Collects the screen space that registered callbacks want kept free, and hands it out as edge
 * insets, the rectangle left inside them, and a list of separate spots. Nothing is cached: each
 * query calls the reservers again, so an answer holds only for that moment. Without an App,
 * queries see no reservers and registration is refused.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {

// The reservers belong to the App, like the pointer state: a system of its persistent scene.
struct SafeAreaState : SceneSystem {
  explicit SafeAreaState(Scene&) {}
  std::vector<std::pair<int, SafeArea::Reserver>> reservers;
  int nextId = 1;
};

SafeAreaState* state() { return App::exists() ? &App::current().scenes().persistent().system<SafeAreaState>() : nullptr; }

// NaN, infinite and negative strips count as 0 here, so a bad number from one reserver leaves the
// others' strips intact.
float sane(float v, float limit) { return std::isfinite(v) ? std::clamp(v, 0.0f, limit) : 0.0f; }

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Returns 0 when nothing was registered; real ids start at 1, so passing 0 to removeReserver
// matches no entry.
int SafeArea::addReserver(Reserver reserver) {
  SafeAreaState* s = state();
  if (!s || !reserver) return 0;
  s->reservers.emplace_back(s->nextId, std::move(reserver));
  return s->nextId++;
}

void SafeArea::removeReserver(int id) {
  if (SafeAreaState* s = state()) std::erase_if(s->reservers, [id](const auto& r) { return r.first == id; });
}

ScreenInsets SafeArea::insets() {
  ScreenInsets out;
  SafeAreaState* s = state();
  if (!s) return out;
  float w = float(Screen::width()) / 3.0f, h = float(Screen::height()) / 3.0f;
  for (auto& [id, reserver] : s->reservers) {
    ScreenInsets r = reserver().strips;
    // Strips at one edge are not added up: 50 and 80 pixels give 80.
    out.left = std::max(out.left, sane(r.left, w));
    out.right = std::max(out.right, sane(r.right, w));
    out.bottom = std::max(out.bottom, sane(r.bottom, h));
    out.top = std::max(out.top, sane(r.top, h));
  }
  return out;
}

Rect SafeArea::rect() {
  ScreenInsets i = insets();
  float w = float(Screen::width()), h = float(Screen::height());
  return {i.left, i.bottom, w - i.left - i.right, h - i.bottom - i.top};
}

std::vector<Rect> SafeArea::spots() {
  std::vector<Rect> out;
  if (SafeAreaState* s = state())
    for (auto& [id, reserver] : s->reservers)
      for (const Rect& r : reserver().spots)
        if (std::isfinite(r.x) && std::isfinite(r.y) && r.width > 0 && r.height > 0) out.push_back(r);
  return out;
}

}  // namespace eng
