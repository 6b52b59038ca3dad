#include "Game/Scripts/ScriptedPlay/PointerSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "engine/core/Object.h"

namespace ScriptedPlay {

using VeltramSystem::TargetPointer;

namespace {
Json xy(glm::vec2 v) { return Json::array({v.x, v.y}); }
const char* modeName(TargetPointer::Mode m) {
  switch (m) {
    case TargetPointer::Mode::OnScreen: return "onScreen";
    case TargetPointer::Mode::OffScreen: return "offScreen";
    // None leaves the switch and shares the final return with any value not listed.
    case TargetPointer::Mode::None: break;
  }
  return "none";
}
}  // namespace

void InstallPointerSections() {
  StateReport::addSection("pointer", [](Json& state) {
    TargetPointer* p = TargetPointer::Instance;
    if (!p) return;
    // The frame as the overlay draws it now (headless runs draw nothing, the frame is the same).
    const TargetPointer::Frame f = p->Compute();
    eng::Object* target = p->PointedTarget.get();
    state["pointer"] = {{"enabled", p->enabled()},
                        {"target", target ? Json(target->name()) : Json(nullptr)},
                        {"drawn", f.drawn()},
                        // "hidden": a target to point at, but nothing drawn (on screen with
                        // hovering off, or the pointer switched off); "none": no target at all.
                        {"mode", target && !f.drawn() ? "hidden" : modeName(f.mode)},
                        {"anchorScreen", f.drawn() ? xy(f.anchor) : Json(nullptr)},
                        {"pivot", f.drawn() ? xy(f.pivot) : Json(nullptr)},
                        {"angle", f.drawn() ? Json(f.angle) : Json(nullptr)},
                        {"hoverOnScreen", p->hoverOnScreen},
                        {"size", p->size}};
  });
}

}  // namespace ScriptedPlay
