/*
 * Routes pointer clicks and clicks from code through one check, so handlers run only while active
 * and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEvent.h"

namespace eng {

bool Button::click() {
  if (!isActiveAndEnabled() || !interactable()) return false;
  onClick.invoke();
  return true;
}

void Button::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  if (e.click) click();
}

}  // namespace eng
