/*
 * Keeps one line of filtered UTF-8 text and mirrors it into a Text and a placeholder. Each change
 * of the text passes through assign, which refreshes the display before any listener runs. Focus
 * belongs to Ui: activate and deactivate only ask it to move the focus, while beginEdit and
 * endEdit switch the field's own state.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Utf8.h"

namespace eng {

// Judges one character against the text accepted so far, so a decimal field turns "-1.5.2" into
// "-1.52": the second point is dropped and the digits after it are kept.
bool InputField::accepts(char32_t c, const std::string& current) const {
  if (c < 0x20 || c == 0x7F) return false;  // one line, no control characters
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
      return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
             (c == '.' && current.find('.') == std::string::npos);
  }
  return false;
}

// The prefix is kept unchecked but counts towards the limit: with a limit of 5, adding "defg" to
// "abc" gives "abcde".
std::string InputField::filtered(std::string_view text, const std::string& prefix) const {
  std::string out = prefix;
  size_t count = utf8::length(out);
  for (size_t i = 0; i < text.size();) {
    char32_t c = utf8::next(text, i);
    if (characterLimit > 0 && count >= size_t(characterLimit)) break;
    if (!accepts(c, out)) continue;
    utf8::append(out, c);
    ++count;
  }
  return out;
}

void InputField::assign(std::string value, bool notify) {
  // An unchanged value stops here, so listeners hear only real changes.
  if (value == text_) return;
  text_ = std::move(value);
  refreshDisplay();
  if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(std::string_view text) { assign(filtered(text, {}), true); }
void InputField::setTextWithoutNotify(std::string_view text) { assign(filtered(text, {}), false); }

void InputField::insert(std::string_view utf8) {
  if (!focused_) return;
  assign(filtered(utf8, text_), true);
}

void InputField::backspace() {
  if (!focused_ || text_.empty()) return;
  size_t end = text_.size();
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole code point
  // goes: in "aé", three bytes, start moves from 2 to 1 and "a" remains.
  size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  assign(text_.substr(0, start), true);
}

void InputField::activate() { Ui::setFocus(this); }

void InputField::deactivate() {
  if (focused_) Ui::setFocus(nullptr);
}

void InputField::submit() { deactivate(); }

void InputField::cancel() {
  if (!focused_) return;
  // Restored before the focus is given up, so that onEndEdit reports the original text and not the
  // abandoned one.
  assign(original_, true);
  deactivate();
}

void InputField::beginEdit() {
  focused_ = true;
  original_ = text_;
  refreshDisplay();
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared before the listeners run, so a deactivate() called from onEndEdit does nothing.
  focused_ = false;
  refreshDisplay();
  onEndEdit.invoke(text_);
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) {
    t->richText = false;  // typed "<b>" stays as typed
    t->setText(text_);
    t->showCaret = focused_;
  }
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  refreshDisplay();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  deactivate();
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (interactable()) activate();
}

}  // namespace eng
