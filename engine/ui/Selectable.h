#pragma once
// Base of the widgets a player presses (button, slider, drop-down, input field): the interactable
// switch and the colour tint of the normal, pressed and disabled looks, applied to the target
// graphic (the graphic on the same object unless another is set).
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Graphic;
struct PointerEvent;

class Selectable : public Component {
public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Held down by at least one pointer.
  bool isPressed() const { return !pressedBy_.empty(); }
  Graphic* graphic() const;
  // Re-applies the tint (after changing colors or targetGraphic).
  void refreshLook();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

private:
  std::vector<int> pressedBy_;
  bool interactable_ = true;
};

}  // namespace eng
