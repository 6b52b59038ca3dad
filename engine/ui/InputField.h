#pragma once
// A one-line text entry. A press focuses it; typed text arrives through Ui::textInput and keys
// through Ui::keyDown (the host forwards them). Editing ends, firing onEndEdit with the text, when
// Enter is pressed, when a press lands anywhere else, or when the field is hidden; Escape ends it
// with the text put back as it was when editing began. The caret stays at the end of the text.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;
class Text;

class InputField : public Selectable {
public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Characters the content type refuses and those beyond the limit are dropped.
  void setText(std::string_view text);
  void setTextWithoutNotify(std::string_view text);

  bool isFocused() const { return focused_; }
  void activate();    // takes the focus
  void deactivate();  // ends editing (onEndEdit)

  // Editing, as the UI routes host input to the focused field.
  void insert(std::string_view utf8);
  void backspace();
  void submit();  // Enter
  void cancel();  // Escape

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;

  void refreshDisplay();

private:
  friend class Ui;
  void beginEdit();
  void endEdit();
  std::string filtered(std::string_view text, const std::string& prefix) const;
  bool accepts(char32_t c, const std::string& current) const;
  void assign(std::string value, bool notify);

  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace eng
