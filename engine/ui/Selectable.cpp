/*
 * Tracks which pointers hold a widget down and, whenever that or the interactable flag changes,
 * works out afresh the tint its graphic is drawn with.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // A pointer still down is forgotten, so switching back on does not show the pressed look until a
  // new press.
  if (!on) pressedBy_.clear();
  refreshLook();
}

void Selectable::refreshLook() {
  Graphic* g = graphic();
  if (!g) return;
  if (transition == Transition::None) {
    g->tint = glm::vec4(1.0f);
    return;
  }
  g->tint = !interactable_ ? colors.disabled : isPressed() ? colors.pressed : colors.normal;
}

void Selectable::OnEnable() { refreshLook(); }

void Selectable::OnDisable() {
  pressedBy_.clear();
  refreshLook();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (!interactable_) return;
  // Each id is kept once; with fingers 0 and 1 down, lifting 0 still leaves the widget pressed.
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end()) pressedBy_.push_back(e.pointerId);
  refreshLook();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  pressedBy_.erase(std::remove(pressedBy_.begin(), pressedBy_.end(), e.pointerId), pressedBy_.end());
  refreshLook();
}

}  // namespace eng
