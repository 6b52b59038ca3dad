/*
 * Builds whole widgets as small object trees and hands back the component a caller configures
 * next. Apart from the canvas, each widget's objects come from make(), so a RectTransform is on
 * the object before any graphic or control is added. The compound widgets follow one order: the
 * root with its control, then the child objects, then the control's references to those children,
 * and last the call that fills in or refreshes what is shown. Siblings are drawn in creation
 * order, so backgrounds are made before whatever must appear on top of them.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace eng {
namespace {
// The parent must not be null: it supplies the scene as well as the place in the hierarchy.
Object* make(Object* parent, const std::string& name, glm::vec2 size) {
  Object* o = parent->scene().createObject(name, parent);
  o->addComponent<RectTransform>()->setSizeDelta(size);
  return o;
}
}  // namespace

// Takes a scene instead of a parent, so the canvas object is created without one and the other
// builders can hang widgets below it.
Canvas* UiFactory::canvas(Scene& scene, const std::string& name, glm::vec2 reference, float match, int sortOrder) {
  Object* o = scene.createObject(name);
  o->addComponent<RectTransform>();
  auto* c = o->addComponent<Canvas>();
  c->referenceResolution = reference;
  c->matchWidthOrHeight = match;
  c->sortOrder = sortOrder;
  return c;
}

Object* UiFactory::group(Object* parent, const std::string& name) { return make(parent, name, {100, 100}); }

Image* UiFactory::panel(Object* parent, const std::string& name, glm::vec4 color) {
  Object* o = make(parent, name, {0, 0});
  // Stretching ties the panel to its parent's edges, which is why it starts from a zero size.
  o->getComponent<RectTransform>()->stretch();
  auto* img = o->addComponent<Image>();
  img->color = color;
  return img;
}

Image* UiFactory::image(Object* parent, const std::string& name, glm::vec4 color) {
  auto* img = make(parent, name, {100, 100})->addComponent<Image>();
  img->color = color;
  return img;
}

Text* UiFactory::text(Object* parent, const std::string& name, const std::string& content, float fontSize,
                      glm::vec4 color, TextAnchor alignment) {
  // The box is one and a half times the font size high, so size 28 gives 42 units, enough for one
  // line; longer content needs a larger rect from the caller.
  auto* t = make(parent, name, {300, fontSize * 1.5f})->addComponent<Text>();
  t->setText(content);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

Button* UiFactory::button(Object* parent, const std::string& name, const std::string& label) {
  Object* o = make(parent, name, {240, 64});
  o->addComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1};
  auto* b = o->addComponent<Button>();
  // The label is a child of the button object, so it is drawn after, and therefore over, the
  // button's own Image.
  Text* t = text(o, "Text", label, 28, {0.1f, 0.1f, 0.1f, 1});
  t->getComponent<RectTransform>()->stretch(8, 4, 8, 4);
  return b;
}

Slider* UiFactory::slider(Object* parent, const std::string& name, float min, float max, float value) {
  Object* o = make(parent, name, {320, 40});
  auto* s = o->addComponent<Slider>();

  Object* bg = make(o, "Background", {0, 0});
  // The bar takes the middle 40% of the height through its anchors: 16 of the default 40 units. It
  // keeps that share when the slider is resized.
  bg->getComponent<RectTransform>()->setAnchors({0, 0.3f}, {1, 0.7f});
  bg->getComponent<RectTransform>()->setSizeDelta({0, 0});
  bg->addComponent<Image>()->color = {0.25f, 0.25f, 0.25f, 1};

  Object* fillArea = make(o, "Fill Area", {0, 0});
  fillArea->getComponent<RectTransform>()->setAnchors({0, 0.3f}, {1, 0.7f});
  // With stretched anchors the size delta is added to the parent's width, so a 320 wide slider
  // gets a 300 wide fill area.
  fillArea->getComponent<RectTransform>()->setSizeDelta({-20, 0});
  Object* fill = make(fillArea, "Fill", {0, 0});
  fill->getComponent<RectTransform>()->setSizeDelta({10, 0});
  fill->addComponent<Image>()->color = {0.3f, 0.65f, 1.0f, 1};

  Object* handleArea = make(o, "Handle Slide Area", {0, 0});
  // Insets of 10 on both sides also leave 300 of 320 units, so the handle travels over the same
  // length as the fill.
  handleArea->getComponent<RectTransform>()->stretch(10, 0, 10, 0);
  Object* handle = make(handleArea, "Handle", {28, 0});
  auto* handleImage = handle->addComponent<Image>();
  handleImage->color = {1, 1, 1, 1};

  // The references go in before the limits and the value, so the closing updateVisuals() has both
  // rects and the final range to work from.
  s->fillRect.reset(fill->getComponent<RectTransform>());
  s->handleRect.reset(handle->getComponent<RectTransform>());
  s->targetGraphic.reset(handleImage);
  s->setMinValue(min);
  s->setMaxValue(max);
  s->setValueWithoutNotify(value);
  s->updateVisuals();
  return s;
}

Dropdown* UiFactory::dropdown(Object* parent, const std::string& name, const std::vector<std::string>& options) {
  Object* o = make(parent, name, {320, 60});
  o->addComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1};
  auto* d = o->addComponent<Dropdown>();
  Text* label = text(o, "Label", "", 28, {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleLeft);
  // The right inset of 48 keeps the caption clear of the 44 wide arrow anchored to the right edge.
  label->getComponent<RectTransform>()->stretch(16, 4, 48, 4);
  Text* arrow = text(o, "Arrow", "\u25BC", 24, {0.2f, 0.2f, 0.2f, 1});
  arrow->getComponent<RectTransform>()->setAnchors({1, 0}, {1, 1});
  arrow->getComponent<RectTransform>()->setPivot({1, 0.5f});
  arrow->getComponent<RectTransform>()->setSizeDelta({44, 0});
  // Set before addOptions(), so the drop-down already knows its caption when the options arrive.
  d->captionText.reset(label);
  d->addOptions(options);
  return d;
}

InputField* UiFactory::inputField(Object* parent, const std::string& name, const std::string& placeholder) {
  Object* o = make(parent, name, {400, 60});
  o->addComponent<Image>()->color = {1, 1, 1, 1};
  auto* f = o->addComponent<InputField>();
  Text* hint = text(o, "Placeholder", placeholder, 28, {0.5f, 0.5f, 0.5f, 1}, TextAnchor::MiddleLeft);
  hint->fontStyle = Text::FontStyle::Italic;
  hint->horizontalOverflow = HorizontalOverflow::Overflow;
  hint->getComponent<RectTransform>()->stretch(14, 4, 14, 4);
  Text* value = text(o, "Text", "", 28, {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleLeft);
  value->horizontalOverflow = HorizontalOverflow::Overflow;
  value->getComponent<RectTransform>()->stretch(14, 4, 14, 4);
  f->placeholder.reset(hint);
  f->textComponent.reset(value);
  // Runs last because it needs both text references; the hint and the value occupy the same rect.
  f->refreshDisplay();
  return f;
}

}  // namespace eng
