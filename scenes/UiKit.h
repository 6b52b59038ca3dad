#pragma once
// The building blocks every screen of the game is made of: one palette, generated pictures, and
// small helpers that build and place widgets (panels, labels, round and flat buttons, dialog
// cards, button columns, sliders). The HUD and the menus share them so they look like one game.
//
// Layout convention: screens use a 1920 x 1080 reference canvas (half width, half height in log
// space) laid out in the safe area a docked banner leaves, and pin each group to a corner or an
// edge, so they read from 4:3 to 22:9 (a 22:9 phone under a banner leaves about 890 units of
// height; nothing may need more). Dialog cards step aside for the rectangle ad (KeepClear).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
class Button;
class Component;
class Image;
class Object;
class Slider;
class Texture;
}  // namespace eng

namespace Scenes {

// The generated pictures the HUD draws with, made once per process and named as asked:
// "disc", "ring", "interactSprite", "nextSprite" (the interaction button's two looks), "tick"
// (the objective's done mark), "coin", "pause", "jump", "airJump", "hit", "aim", "heart". White
// shapes meant to be tinted, except the coin. An unknown name gives the disc.
std::shared_ptr<eng::Texture> HudPicture(const std::string& name);

namespace UiKit {

// --- Palette.
inline const glm::vec4 kPanel{0.05f, 0.07f, 0.10f, 0.72f};
inline const glm::vec4 kCard{0.10f, 0.12f, 0.16f, 1.0f};  // opaque: nothing reads through a dialog
inline const glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.62f};
inline const glm::vec4 kAccent{1.0f, 0.74f, 0.20f, 1.0f};
inline const glm::vec4 kSlate{0.25f, 0.30f, 0.38f, 1.0f};  // plain buttons beside an accent one
inline const glm::vec4 kInk{0.08f, 0.08f, 0.10f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kDim{0.74f, 0.79f, 0.87f, 1.0f};
inline const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

// --- Anchor points of a parent rectangle.
inline constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
inline constexpr glm::vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f}, kLeft{0, 0.5f};

// --- Pictures drawn from signed distances, antialiased over one pixel.
inline constexpr int kPictureSize = 128;

struct Shape {
  // Signed distance in picture units (the picture spans -1..1, y up); negative inside.
  std::function<float(glm::vec2)> distance;
  glm::vec4 color{1.0f};
};

float circle(glm::vec2 p, glm::vec2 c, float r);
float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// The shapes painted in order, each over the ones before, into a square texture named `name`.
std::shared_ptr<eng::Texture> paint(const std::string& name, const std::vector<Shape>& shapes,
                                    int size = kPictureSize);

// --- Placing widgets.
eng::RectTransform* rectOf(eng::Object* o);
eng::RectTransform* rectOf(eng::Component* c);
inline eng::RectTransform* rt(eng::Object* o) { return rectOf(o); }
inline eng::RectTransform* rt(eng::Component* c) { return rectOf(c); }

// Pinned by the corner (or edge point) given by `anchor`, that point `offset` away from it.
template <class T>
T* pin(T* w, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  rt(w)->place(anchor, offset, size);
  return w;
}

// Centred `offset` away from the anchor point (round buttons are laid out by their centres).
template <class T>
T* centreAt(T* w, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  eng::RectTransform* r = rt(w);
  r->setAnchors(anchor, anchor);
  r->setPivot({0.5f, 0.5f});
  r->setSizeDelta(size);
  r->setAnchoredPosition(offset);
  return w;
}

// --- Widgets.
eng::Image* box(eng::Object* parent, const std::string& name, glm::vec4 color = kPanel);

// A text that never takes its parent's presses.
eng::Text* label(eng::Object* parent, const std::string& name, const std::string& content, float size,
                 glm::vec4 color = kWhite, eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false);

// A number label that shrinks to fit its box on one line, whatever the value it is given.
eng::Text* fitNumber(eng::Text* t);

// A round touch button: its picture carries the look, an optional caption sits under the icon.
eng::Button* roundButton(eng::Object* parent, const std::string& name, const std::string& picture,
                         const std::string& caption, glm::vec2 anchor, glm::vec2 centre, float diameter,
                         glm::vec4 tint = kWhite);

// A flat menu button.
eng::Button* menuButton(eng::Object* parent, const std::string& name, const std::string& caption, glm::vec2 size,
                        glm::vec4 color = kAccent, glm::vec4 ink = kInk);

// A full-screen overlay: a dark backdrop that takes every press, with a centred card.
struct Overlay {
  eng::Image* panel;
  eng::Object* card;
};
Overlay overlay(eng::Object* parent, const std::string& name, glm::vec2 cardSize, const std::string& title,
                glm::vec4 backdrop = kBackdrop);

// A column of menu buttons under a card's title, each calling the handler it is named after on
// `handlers`.
void buttonColumn(eng::Object* card, eng::Component* handlers,
                  const std::vector<std::pair<std::string, std::string>>& buttons, float top, float width);

// A vertical slider (min at the bottom).
eng::Slider* verticalSlider(eng::Object* parent, const std::string& name, float min, float max, glm::vec2 anchor,
                            glm::vec2 offset, glm::vec2 size);

// `t` reads the slider's value from now on (a 0..1 range as a percentage).
void showValue(eng::Slider* s, eng::Text* t);

// A labelled horizontal setting row of a settings card, its value at the right of the caption.
eng::Slider* settingSlider(eng::Object* card, const std::string& name, const std::string& caption, float min,
                           float max, float value, float top, float width);

}  // namespace UiKit
}  // namespace Scenes
