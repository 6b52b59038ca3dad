#pragma once
// A choice among options. A click opens the list of options on top of the canvas (items named
// "<dropdown>_Item_<index>"); choosing one sets the value and closes it, a click anywhere else
// closes it unchanged. onValueChanged fires whenever the value changes, from the list or from code.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Object;
class Text;

class Dropdown : public Selectable {
public:
  struct Option {
    std::string text;
    Sprite image;
  };

  // Edit freely, then call refreshShownValue().
  std::vector<Option> options;
  Ref<Text> captionText;
  UiEvent<int> onValueChanged;

  // Look of the open list. itemHeight 0: the drop-down's own height.
  float itemHeight = 0.0f;
  glm::vec4 listColor{0.95f, 0.95f, 0.95f, 1.0f};
  glm::vec4 itemColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 selectedItemColor{0.78f, 0.87f, 1.0f, 1.0f};
  glm::vec4 itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

  int value() const { return value_; }
  // Clamped to the options; nothing happens without options or when the value is unchanged.
  void setValue(int index);
  void setValueWithoutNotify(int index);
  void addOptions(const std::vector<std::string>& texts);
  void clearOptions();
  // The caption shows the chosen option's text.
  void refreshShownValue();

  void show();
  void hide();
  bool isExpanded() const { return list_.get() != nullptr; }
  Object* list() const { return list_.get(); }
  // What an item of the open list does when clicked.
  void select(int index);

  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void set(int index, bool notify);
  int value_ = 0;
  Ref<Object> list_;
  Ref<Object> blocker_;
};

}  // namespace eng
