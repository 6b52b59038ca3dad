#pragma once
// A pressable button: a click is a pointer going down and coming up over the same button.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
public:
  UiEvent<> onClick;

  // A click by code: runs the handlers when the button is shown and interactable; returns whether
  // they ran.
  bool click();

  void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace eng
