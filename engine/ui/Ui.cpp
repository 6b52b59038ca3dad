/*
 * Routes mouse, touch and injected presses to the objects that take them, and tracks which input
 * field has the focus. Polled devices and direct calls both end in `down`, `move` and `up`, which
 * use a raycast to find the topmost graphic and then climb to the object that receives events.
 * They share one State, where a pointer is listed from its down to its up and keeps the receiver
 * chosen at the down. Handlers run inside these calls and can change that State, so the order of
 * updating it and delivering events matters.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// One press in progress. `pressed` is null when nothing took the press; the pointer is still
// tracked, but no events are delivered for it.
struct Pointer {
  int id;
  Ref<Object> pressed;
  glm::vec2 pressPosition;
  glm::vec2 position;
  // True when any graphic was hit, even one without a receiver.
  bool pressOverUi;
  bool fromDevice;  // read from eng::Input (else injected)
};

struct State {
  std::vector<Pointer> pointers;
  Ref<InputField> focus;
};

// The state belongs to the app: it lives in a system of the persistent scene, so it goes with the
// app and a new app starts afresh.
// It routes the pointers right after input is latched, before any behaviour of the frame.
struct UiState : SceneSystem {
  explicit UiState(Scene&) {}
  void beginFrame() override { Ui::update(); }
  int order() const override { return system_order::kUi; }
  FrameStage stage() const override { return FrameStage::Ui; }
  State state;
};

State& state() { return App::current().scenes().persistent().system<UiState>().state; }

// The result points into the vector, so it must not be used after a call that can add or remove
// pointers, including one that runs handlers.
Pointer* findPointer(int id) {
  for (Pointer& p : state().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Presses go to components whose class overrides a pointer hook (Component::takesPointer).
bool hasReceiver(const Object& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->takesPointer()) return true;
  return false;
}

// Climbs from the graphic to the nearest ancestor that takes presses, so a press on a label inside
// a button reaches the button. The canvas object itself is still tested before the climb stops.
Object* receiverFor(Graphic* hit) {
  for (Object* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (hasReceiver(*o)) return o;
    if (o->getComponent<Canvas>()) break;  // presses stay inside their canvas
  }
  return nullptr;
}

// Searches depth first and backwards: the last child wins over earlier ones, and children win over
// their parent's own graphics. An inactive object hides its whole subtree from the search.
Graphic* hitIn(Object& o, const Object& root, glm::vec2 p) {
  if (!o.activeInHierarchy()) return nullptr;
  if (&o != &root && o.getComponent<Canvas>()) return nullptr;  // a canvas of its own is tested on its own
  const auto& kids = o.transform().children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* g = hitIn((*it)->object(), root, p)) return g;
  const auto& comps = o.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    auto* g = dynamic_cast<Graphic*>(it->get());
    if (g && g->raycastTarget && g->isActiveAndEnabled() && g->hitTest(p)) return g;
  }
  return nullptr;
}

enum class HookKind { Down, Drag, Up };

void deliver(Object* target, HookKind kind, const PointerEvent& e) {
  if (!target) return;
  // The receivers are collected as Refs before any handler runs, because a handler may change the
  // component list being walked. Every receiver on the object gets the event, not just the first.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components())
    if (c->takesPointer()) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;  // a handler may hide the widget
    switch (kind) {
      case HookKind::Down: c->OnPointerDown(e); break;
      case HookKind::Drag: c->OnDrag(e); break;
      case HookKind::Up: c->OnPointerUp(e); break;
    }
  }
}

void down(int id, glm::vec2 pos, bool fromDevice);
void move(int id, glm::vec2 pos);
void up(int id, glm::vec2 pos, bool canceled);

void down(int id, glm::vec2 pos, bool fromDevice) {
  if (!finite(pos)) return;
  if (Pointer* old = findPointer(id)) up(id, old->position, true);  // its up was lost
  Graphic* hit = Ui::raycast(pos);
  Object* receiver = receiverFor(hit);
  State& s = state();
  // A press anywhere but on the field being edited ends the edit.
  if (InputField* f = s.focus.get(); f && &f->object() != receiver) Ui::setFocus(nullptr);
  // Recorded before the handlers run and even without a receiver, so queries about this pointer
  // work and its up can be matched.
  s.pointers.push_back({id, Ref<Object>(receiver), pos, pos, hit != nullptr, fromDevice});
  if (!receiver) return;
  PointerEvent e;
  e.pointerId = id;
  e.position = e.pressPosition = pos;
  e.pressed = e.hovered = receiver;
  deliver(receiver, HookKind::Down, e);
}

void move(int id, glm::vec2 pos) {
  Pointer* p = findPointer(id);
  if (!p || !finite(pos) || pos == p->position) return;
  PointerEvent e;
  e.pointerId = id;
  e.delta = pos - p->position;
  // Stored before delivery and even without a receiver, so the next delta starts here: going from
  // (10, 10) to (13, 14) gives (3, 4).
  e.position = p->position = pos;
  e.pressPosition = p->pressPosition;
  e.pressed = p->pressed.get();
  if (!e.pressed) return;
  e.hovered = receiverFor(Ui::raycast(pos));
  deliver(e.pressed, HookKind::Drag, e);
}

void up(int id, glm::vec2 pos, bool canceled) {
  if (!findPointer(id)) return;
  if (!canceled) move(id, pos);  // the last stretch of movement arrives as a drag first
  auto& list = state().pointers;
  // Looked up again because a drag handler run by `move` may have ended this pointer or changed
  // the list.
  auto it = std::find_if(list.begin(), list.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == list.end()) return;
  Pointer p = *it;
  // Removed before delivery, so handlers already see the pointer as up and a nested `up` for it
  // does nothing.
  list.erase(it);
  PointerEvent e;
  e.pointerId = id;
  // Cancelling callers may pass a dummy position, so the last known one is reported instead.
  e.position = canceled || !finite(pos) ? p.position : pos;
  e.pressPosition = p.pressPosition;
  e.pressed = p.pressed.get();
  e.canceled = canceled;
  if (!e.pressed) return;
  e.hovered = canceled ? nullptr : receiverFor(Ui::raycast(e.position));
  // Compares receivers rather than graphics, so pressing a button's label and releasing on its
  // background is still a click.
  e.click = !canceled && e.hovered == e.pressed;
  deliver(e.pressed, HookKind::Up, e);
}

void pollMouse() {
  const Mouse& m = Input::mouse();
  const ButtonState& b = m.state(MouseButton::Left);
  glm::vec2 pos = m.position();
  Pointer* p = findPointer(PointerEvent::kMouse);
  if (p && !p->fromDevice) return;  // a script drives this pointer
  bool tracked = p != nullptr;
  if (tracked) {
    move(PointerEvent::kMouse, pos);
    // A button that is no longer held but reports no release this frame is treated as canceled, so
    // it cannot click.
    if (b.wasReleasedThisFrame() || !b.isPressed()) {
      up(PointerEvent::kMouse, pos, !b.wasReleasedThisFrame());
      tracked = false;
    }
  }
  // `tracked` is cleared by the release above, so a release and a new press within one frame are
  // both routed.
  if (b.wasPressedThisFrame() && !tracked) {
    down(PointerEvent::kMouse, pos, true);
    if (!b.isPressed()) up(PointerEvent::kMouse, pos, false);  // pressed and released within the frame
  }
}

void pollTouches() {
  const Touchscreen& ts = Input::touchscreen();
  for (const Touch& t : ts.touches()) {
    Pointer* p = findPointer(t.id);
    if (p && !p->fromDevice) continue;
    if (t.began) {
      // The press is tested where the finger landed, and the distance covered since then follows
      // as a drag.
      down(t.id, t.startPosition, true);
      move(t.id, t.position);
    } else if (p) {
      move(t.id, t.position);
    }
    if (t.ended) up(t.id, t.position, t.phase == TouchPhase::Canceled);
  }
  // Touches the device forgot without an end (an input reset) are canceled.
  std::vector<int> lost;
  // Ids are gathered first because `up` erases from the list walked here. The `id >= 0` test
  // leaves out the mouse, whose id is -1.
  for (const Pointer& p : state().pointers)
    if (p.fromDevice && p.id >= 0 && !ts.touch(p.id)) lost.push_back(p.id);
  for (int id : lost) up(id, {}, true);
}

// True when both are the same object or either is an ancestor of the other, so tapping a label may
// be answered by its button, and tapping a panel by a button inside it.
bool related(const Object* a, const Object* b) {
  if (!a || !b) return false;
  for (const Object* o = a; o; o = o->parent())
    if (o == b) return true;
  for (const Object* o = b; o; o = o->parent())
    if (o == a) return true;
  return false;
}

}  // namespace

void Ui::update() {
  // A canvas kept across scene loads now belongs to the persistent scene: that scene needs the
  // system that draws it.
  for (Canvas* c : Canvas::all()) c->scene().system<UiSystem>();
  pollMouse();
  pollTouches();
}

void Ui::pointerDown(int id, glm::vec2 position) { down(id, position, false); }
void Ui::pointerMove(int id, glm::vec2 position) { move(id, position); }
void Ui::pointerUp(int id, glm::vec2 position) { up(id, position, false); }
void Ui::pointerCancel(int id) { up(id, {}, true); }

Graphic* Ui::raycast(glm::vec2 screen) {
  if (!finite(screen)) return nullptr;
  auto canvases = Canvas::all();
  // The last enabled canvas in `Canvas::all()` with a hit wins.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->isActiveAndEnabled()) continue;
    if (Graphic* g = hitIn(c->object(), c->object(), screen)) return g;
  }
  return nullptr;
}

Object* Ui::receiverAt(glm::vec2 screen) { return receiverFor(raycast(screen)); }
bool Ui::isPointerOverUi(glm::vec2 screen) { return raycast(screen) != nullptr; }

bool Ui::isPointerOverUi(int pointerId) {
  // Uses the last routed position of a tracked pointer; only an untracked mouse is read from the
  // device.
  if (Pointer* p = findPointer(pointerId)) return isPointerOverUi(p->position);
  if (pointerId == PointerEvent::kMouse) return isPointerOverUi(Input::mouse().position());
  return false;
}

bool Ui::isPointerDown(int pointerId) { return findPointer(pointerId) != nullptr; }

bool Ui::pressStartedOnUi(int pointerId) {
  Pointer* p = findPointer(pointerId);
  return p && p->pressOverUi;
}

std::vector<int> Ui::pointersDown() {
  std::vector<int> ids;
  for (const Pointer& p : state().pointers) ids.push_back(p.id);
  return ids;
}

bool Ui::tap(std::string_view name) {
  Object* o = App::exists() ? World::current().find(name) : nullptr;
  RectTransform* rt = o ? o->getComponent<RectTransform>() : nullptr;
  if (!rt) {
    Log::warning("ui: tap: no widget named " + std::string(name) + " is shown");
    return false;
  }
  glm::vec2 centre = rt->screenCenter();
  // A finger id that no real or scripted touch is using.
  int id = 0;
  while (findPointer(id) || Input::touchscreen().touch(id)) ++id;
  // Worked out before the press, since its handlers may hide or move widgets.
  Graphic* hit = raycast(centre);
  Object* receiver = receiverFor(hit);
  down(id, centre, false);
  up(id, centre, false);
  // Without a receiver the graphic itself counts, so tapping a plain image that nothing covers
  // succeeds.
  Object* taker = receiver ? receiver : hit ? &hit->object() : nullptr;
  // The press has already been delivered by now, so a false result can still mean that the
  // covering widget reacted.
  if (!related(taker, o)) {
    Log::warning(taker ? "ui: tap: " + std::string(name) + " is covered by " + taker->name()
                       : "ui: tap: nothing takes presses at the centre of " + std::string(name));
    return false;
  }
  return true;
}

bool Ui::click(std::string_view name) {
  Object* o = App::exists() ? World::current().find(name) : nullptr;
  Button* b = o ? o->getComponent<Button>() : nullptr;
  if (!b) {
    Log::warning("ui: click: no button named " + std::string(name) + " is shown");
    return false;
  }
  // Bypasses pointers and raycasts, so a button covered by another widget is still clicked.
  return b->click();
}

void Ui::textInput(std::string_view utf8) {
  if (InputField* f = focused()) f->insert(utf8);
}

void Ui::keyDown(Key key) {
  InputField* f = focused();
  if (!f) return;
  switch (key) {
    case Key::Backspace: f->backspace(); break;
    case Key::Enter:
    case Key::NumpadEnter: f->submit(); break;
    case Key::Escape: f->cancel(); break;
    default: break;
  }
}

InputField* Ui::focused() { return state().focus.get(); }

void Ui::setFocus(InputField* field) {
  State& s = state();
  // A refused field leaves the current focus as it was.
  if (field && (!field->isActiveAndEnabled() || !field->interactable())) return;
  InputField* current = s.focus.get();
  if (current == field) return;
  // The focus changes before `endEdit`, so code run by it sees the new field. That code may also
  // move the focus again, hence the check before `beginEdit`.
  s.focus.reset(field);
  if (current) current->endEdit();
  if (field && s.focus.get() == field) field->beginEdit();
}

// Pressed objects get no up event and the focused field gets no `endEdit`.
void Ui::reset() { state() = State{}; }

namespace detail {
// The result is dropped: the call is made to reach the persistent scene's UiState, whose
// `beginFrame` runs `Ui::update`.
void startUiRouting() { state(); }
}  // namespace detail

}  // namespace eng
