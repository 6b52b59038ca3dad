/*
 * Keeps a chosen index within the options and builds the pop-up list that lets the user change it.
 * Opening creates two objects on the canvas, a full-size blocker and the list with one row per
 * option; their components refer back to the drop-down and call select() or hide() on a click.
 * Value changes go through set(), which updates the caption before it notifies. Since the pop-up
 * does not live below the drop-down, disabling or destroying the drop-down has to close it
 * explicitly.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// One entry of the open list.
class DropdownItem : public Selectable {
public:
  DropdownItem(Dropdown* owner, int index) : owner_(owner), index_(index) {}
  void OnPointerUp(const PointerEvent& e) override {
    Selectable::OnPointerUp(e);
    // The owner is looked up at click time, and nothing happens when the reference no longer
    // yields one.
    if (e.click)
      if (Dropdown* d = owner_.get()) d->select(index_);
  }

private:
  Ref<Dropdown> owner_;
  int index_;
};

// Covers the canvas behind the open list: a click outside the list closes it.
class DropdownBlocker : public Component {
public:
  explicit DropdownBlocker(Dropdown* owner) : owner_(owner) {}
  void OnPointerUp(const PointerEvent& e) override {
    if (e.click)
      if (Dropdown* d = owner_.get()) d->hide();
  }

private:
  Ref<Dropdown> owner_;
};

}  // namespace

void Dropdown::set(int index, bool notify) {
  if (options.empty()) return;
  index = std::clamp(index, 0, int(options.size()) - 1);
  if (index == value_) return;
  value_ = index;
  // Value and caption are both up to date before the handlers run, so a handler reading value()
  // sees the new index.
  refreshShownValue();
  if (notify) onValueChanged.invoke(value_);
}

void Dropdown::setValue(int index) { set(index, true); }
void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, {}});
  refreshShownValue();
}

void Dropdown::clearOptions() {
  options.clear();
  // The index goes back to 0 without onValueChanged being fired.
  value_ = 0;
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  // After options shrink, the index is pulled back silently: value 4 with two options left becomes
  // 1.
  if (!options.empty()) value_ = std::clamp(value_, 0, int(options.size()) - 1);
  if (Text* caption = captionText.get()) caption->setText(options.empty() ? std::string() : options[size_t(value_)].text);
}

void Dropdown::select(int index) {
  // Handlers run while the list is still open; it then closes even if the chosen index was already
  // current.
  setValue(index);
  hide();
}

void Dropdown::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  if (e.click && interactable()) show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  hide();
}

void Dropdown::OnDestroy() { hide(); }

void Dropdown::show() {
  // A second call while the list is open must not build another one, since list_ and blocker_ can
  // track only one pair.
  if (isExpanded() || !isActiveAndEnabled() || !interactable() || options.empty()) return;
  RectTransform* rt = object().getComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return;
  Object& root = canvas->object();
  Transform& rootT = root.transform();

  // The list goes on the canvas itself, after everything else, so it draws on top and is not
  // clipped by the panel holding the drop-down.
  Object* blocker = scene().createObject(object().name() + "_Blocker", &root);
  blocker->addComponent<RectTransform>()->stretch();
  blocker->addComponent<Image>()->color = {0, 0, 0, 0};
  blocker->addComponent<DropdownBlocker>(this);
  // The blocker is made before the list, so the list is the later sibling and stays in front of
  // it.
  blocker_.reset(blocker);

  auto corners = rt->worldCorners();
  // Corners are converted to the canvas's local space, where lengths are in canvas units and the
  // origin is the centre, because the list is laid out there.
  glm::vec3 bottomLeft = rootT.inverseTransformPoint(corners[0]);
  glm::vec3 topLeft = rootT.inverseTransformPoint(corners[1]);
  glm::vec3 bottomRight = rootT.inverseTransformPoint(corners[3]);
  float width = bottomRight.x - bottomLeft.x;
  float rowHeight = itemHeight > 0 ? itemHeight : topLeft.y - bottomLeft.y;
  float height = rowHeight * float(options.size());
  // The canvas's bottom edge lies at minus half its height. With height 1080 and five rows of 40,
  // a drop-down whose bottom is at -300 gets its list below (-500 >= -540); at -400 it would reach
  // -600, so the list opens upwards.
  bool below = bottomLeft.y - height >= -canvas->size().y * 0.5f;

  Object* list = scene().createObject(object().name() + "_List", &root);
  auto* listRect = list->addComponent<RectTransform>();
  listRect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The pivot is the list corner that touches the drop-down: its top left meets the bottom left
  // corner, or its bottom left meets the top left corner.
  listRect->setPivot(below ? glm::vec2(0, 1) : glm::vec2(0, 0));
  listRect->setSizeDelta({width, height});
  listRect->setAnchoredPosition(below ? glm::vec2(bottomLeft) : glm::vec2(topLeft));
  list->addComponent<Image>()->color = listColor;
  list_.reset(list);

  float fontSize = captionText ? captionText->fontSize : rowHeight * 0.45f;
  for (size_t i = 0; i < options.size(); ++i) {
    Object* item = scene().createObject(object().name() + "_Item_" + std::to_string(i), list);
    auto* r = item->addComponent<RectTransform>();
    r->setAnchors({0, 1}, {1, 1});
    r->setPivot({0.5f, 1});
    // The anchors span the list's top edge, so a width delta of 0 means the full list width.
    r->setSizeDelta({0, rowHeight});
    // Rows stack downwards from the top: with height 40, row 2 sits at -80.
    r->setAnchoredPosition({0, -rowHeight * float(i)});
    item->addComponent<Image>()->color = int(i) == value_ ? selectedItemColor : itemColor;
    item->addComponent<DropdownItem>(this, int(i));

    Object* label = scene().createObject("Text", item);
    label->addComponent<RectTransform>()->stretch(rowHeight * 0.3f, 0, rowHeight * 0.3f, 0);
    auto* t = label->addComponent<Text>();
    t->setText(options[i].text);
    t->fontSize = fontSize;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    t->horizontalOverflow = HorizontalOverflow::Overflow;
  }
}

void Dropdown::hide() {
  for (Ref<Object>* r : {&list_, &blocker_}) {
    if (Object* o = r->get(); o && !o->isDestroying()) {
      o->setActive(false);  // gone at once; removed at the end of the frame
      o->destroy();
    }
    // Clearing the references makes isExpanded() false at once and lets hide() be called
    // repeatedly without effect.
    r->reset();
  }
}

}  // namespace eng
