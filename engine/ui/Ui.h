#pragma once
// The UI event system: routes pointers to widgets, keeps the text focus, fires widgets by name.
//
// Pointers are the mouse's left button (id PointerEvent::kMouse = -1) and each touch by its
// finger id. A press goes to the topmost raycast-target widget under it (hidden objects are
// ignored), or rather to the nearest object from that widget up to its canvas that has a
// component taking pointer events (a button, a slider, a game component with OnPointerDown,
// OnDrag or OnPointerUp). Drags and the up of that pointer go to the same object wherever the
// pointer moves; the up is a click when it happens over that object again. Each pointer is
// independent, so several fingers can hold several widgets at once.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace eng {

class Graphic;
class InputField;
class Object;

class Ui {
public:
  // Reads the mouse and the touches of eng::Input and routes them. App::frame calls it once, right
  // after input is latched, so widgets react before Update (from the first UiSystem on).
  static void update();

  // Pointers fed directly (tests, scripted play); each call is routed at once. Non-finite
  // positions are ignored; a down for a pointer that is already down ends the old press first.
  static void pointerDown(int pointerId, glm::vec2 position);
  static void pointerMove(int pointerId, glm::vec2 position);
  static void pointerUp(int pointerId, glm::vec2 position);
  static void pointerCancel(int pointerId);

  // A touch (never the mouse) going down and up at the centre of the named object, shown in the
  // hierarchy, through the routing above. True when the press reached that object (or the widget
  // it belongs to); false with a warning when no such object is shown or another widget covers it.
  static bool tap(std::string_view objectName);
  // The named object's Button clicked by code (shown and interactable). False with a warning when
  // there is no such button.
  static bool click(std::string_view objectName);

  // The topmost raycast-target graphic at a screen point, or null.
  static Graphic* raycast(glm::vec2 screen);
  // The object a press at this point would go to, or null.
  static Object* receiverAt(glm::vec2 screen);
  static bool isPointerOverUi(glm::vec2 screen);
  // For a pointer that is down (the mouse also when up): whether it is over a widget now.
  static bool isPointerOverUi(int pointerId);
  static bool isPointerDown(int pointerId);
  // The pointer is down and its press began over a widget (cameras ignore such drags).
  static bool pressStartedOnUi(int pointerId);
  static std::vector<int> pointersDown();

  // Text entry for the focused input field (the host forwards its text and key events).
  static void textInput(std::string_view utf8);
  static void keyDown(Key key);
  static InputField* focused();
  // Null ends editing. A hidden or non-interactable field is refused.
  static void setFocus(InputField* field);
  // A field is being edited: hosts show the on-screen keyboard / start OS text input.
  static bool wantsTextInput() { return focused() != nullptr; }

  // Forgets every pointer and the focus. The state belongs to the App: a new App starts without any.
  static void reset();
};

}  // namespace eng
