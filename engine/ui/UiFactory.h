#pragma once
// Ready-made widgets for scene builders: each creates the objects of one widget (with its
// RectTransform, graphics and children) under a parent and returns its main component. The
// object is named as given (scenes name widgets after the field that holds them); place it with
// its RectTransform afterwards. Child objects: a button's "Text"; a slider's "Background",
// "Fill Area/Fill", "Handle Slide Area/Handle"; a drop-down's "Label", "Arrow"; an input field's
// "Placeholder", "Text".
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

namespace eng {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class Object;
class Scene;
class Slider;

class UiFactory {
public:
  static Canvas* canvas(Scene& scene, const std::string& name, glm::vec2 referenceResolution = {1920, 1080},
                        float matchWidthOrHeight = 0.5f, int sortOrder = 0);
  static Image* panel(Object* parent, const std::string& name, glm::vec4 color = {1, 1, 1, 0.4f});
  static Image* image(Object* parent, const std::string& name, glm::vec4 color = {1, 1, 1, 1});
  static Text* text(Object* parent, const std::string& name, const std::string& content, float fontSize = 32,
                    glm::vec4 color = {1, 1, 1, 1}, TextAnchor alignment = TextAnchor::MiddleCenter);
  static Button* button(Object* parent, const std::string& name, const std::string& label);
  static Slider* slider(Object* parent, const std::string& name, float min = 0, float max = 1, float value = 0);
  static Dropdown* dropdown(Object* parent, const std::string& name, const std::vector<std::string>& options = {});
  static InputField* inputField(Object* parent, const std::string& name, const std::string& placeholder = "");

  // An object with just a RectTransform (a group).
  static Object* group(Object* parent, const std::string& name);
};

}  // namespace eng
