#pragma once
// A value between min and max, dragged with the pointer. The fill rectangle and the handle (both
// optional) are re-anchored to show it. onValueChanged fires whenever the value changes, from a
// drag or from code; setting the value it already has fires nothing.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;
class Text;

class Slider : public Selectable {
public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Optional: a text that always reads the value (however it was set): a whole number (whole
  // numbers, ranges over 20), one decimal (ranges up to 20), two (up to 2), or a percentage.
  enum class ValueFormat { Number, Percent };
  Ref<Text> valueText;
  ValueFormat valueFormat = ValueFormat::Number;
  std::string valueString() const;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to [min, max] and, with wholeNumbers, rounded (halves to even: 2.5 gives 2); NaN is
  // ignored.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing the range or the rounding keeps the value inside (and notifies if it moves).
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  void OnEnable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

  // Re-anchors the fill and the handle, and writes the value text.
  void updateVisuals();

private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  RectTransform* clickRect() const;
  void dragTo(glm::vec2 screen);

  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  glm::vec2 grabOffset_{0.0f};  // pointer to handle centre when the press began on the handle
};

}  // namespace eng
