/*
 * Draws the interface's icons in code and builds its widgets. A picture is a list of shapes, each
 * a signed distance and a colour, which paint samples at the pixel centres and stacks in order;
 * HudPicture keeps the finished textures by name, so widgets share them. The widget helpers create
 * objects through UiFactory, restyle the children it made and place the result with pin or
 * centreAt. Those children are fetched by paths such as "Text" or "Fill Area/Fill" and used
 * straight away, so the paths must match what the factory builds.
 */
#include "scenes/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeepClear.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Scenes {
namespace UiKit {

using eng::Button;
using eng::Image;
using eng::Object;
using eng::RectTransform;
using eng::Slider;
using eng::Text;
using eng::TextAnchor;
using eng::UiFactory;

// ---------------------------------------------------------------------------------------------
// Pictures.

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
// Taking the absolute distance to the circle folds inside and outside together, so halfWidth
// counts to both sides of r: 0.9 with 0.06 gives a band from 0.84 to 0.96.
float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(circle(p, c, r)) - halfWidth; }
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  // Where p projects onto the line, as a fraction of a to b. The clamp makes points past an end
  // measure to that end, which rounds the caps. The squared length is the divisor, so a and b must
  // differ.
  float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Distance to the edges, negative inside (any winding).
  auto edge = [&](glm::vec2 u, glm::vec2 v) {
    // Squared distance from p to the nearest point of the edge. Staying squared leaves a single
    // root to take, after the smallest of the three is known.
    glm::vec2 e = v - u, w = p - u;
    glm::vec2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    return glm::dot(q, q);
  };
  float d = std::sqrt(std::min({edge(a, b), edge(b, c), edge(c, a)}));
  // Twice the signed area of u, v, p: positive with p to the left of the edge, negative to the
  // right, zero on its line.
  auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
  float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  // Equal signs on the three sides mean p is within. Zeros pass both tests, which does no harm: on
  // an edge d is 0, so its sign does not matter.
  bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  return inside ? -d : d;
}

std::shared_ptr<eng::Texture> paint(const std::string& name, const std::vector<Shape>& shapes, int size) {
  const int n = size;
  // Width of one pixel in picture units, since the picture spans 2 of them: 2 / 128 = 0.015625.
  const float px = 2.0f / float(n);
  std::vector<std::uint8_t> pixels(size_t(n) * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Row 0 is the top of the picture.
      glm::vec2 p(-1.0f + (float(x) + 0.5f) * px, 1.0f - (float(y) + 0.5f) * px);
      // Holds colour already multiplied by alpha while the shapes are stacked.
      glm::vec4 out(0.0f);
      for (const Shape& s : shapes) {
        // Dividing by px turns the distance into pixels, so the edge fades over exactly one: half
        // a pixel inside gives 1, on the edge 0.5, half a pixel outside 0. The shape's own alpha
        // then scales that.
        float cover = std::clamp(0.5f - s.distance(p) / px, 0.0f, 1.0f) * s.color.a;
        if (cover <= 0.0f) continue;
        // Premultiplied "over".
        glm::vec3 rgb = glm::vec3(s.color) * cover + glm::vec3(out) * (1.0f - cover);
        out = glm::vec4(rgb, cover + out.a * (1.0f - cover));
      }
      std::uint8_t* d = &pixels[(size_t(y) * n + x) * 4];
      // The texture is stored with straight alpha, so the multiplication is undone here. Pixels
      // that no shape touched become transparent white rather than black, which keeps linear
      // filtering from darkening the rim of a white icon.
      glm::vec3 straight = out.a > 0.0f ? glm::vec3(out) / out.a : glm::vec3(1.0f);
      // Adding 0.5 before the cast rounds to nearest instead of cutting off: 0.5 becomes 128, not
      // 127.
      for (int k = 0; k < 3; ++k) d[k] = std::uint8_t(std::clamp(straight[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      d[3] = std::uint8_t(std::clamp(out.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  auto t = eng::Texture::fromRGBA(n, n, std::move(pixels), name);
  t->setFilter(eng::Texture::Filter::Linear);
  return t;
}

namespace {

// A tinted touch button's face: a soft disc with a rim.
std::vector<Shape> buttonFace() {
  // The rim spans 0.865 to 0.955, so it covers the disc's own edge at 0.95.
  return {{[](glm::vec2 p) { return circle(p, {0, 0}, 0.95f); }, {0.08f, 0.09f, 0.12f, 0.45f}},
          {[](glm::vec2 p) { return ring(p, {0, 0}, 0.91f, 0.045f); }, {1, 1, 1, 0.9f}}};
}

// The face goes in first because paint lays later shapes over earlier ones; the other way round
// the dark disc would dim the icon.
std::vector<Shape> withFace(std::vector<Shape> icon) {
  std::vector<Shape> all = buttonFace();
  all.insert(all.end(), icon.begin(), icon.end());
  return all;
}

// Paints the picture for a name, falling through to the disc. A new name must also join the list
// in HudPicture, which turns unlisted names into "disc" before they get here.
std::shared_ptr<eng::Texture> makePicture(const std::string& name) {
  const glm::vec4 white(1.0f);
  if (name == "ring") return paint(name, {{[](glm::vec2 p) { return ring(p, {0, 0}, 0.9f, 0.06f); }, white}});
  if (name == "interactSprite")
    return paint(name, withFace({{[](glm::vec2 p) { return circle(p, {0, 0.05f}, 0.2f); }, white},
                                 {[](glm::vec2 p) { return ring(p, {0, 0.05f}, 0.45f, 0.05f); }, {1, 1, 1, 0.8f}},
                                 {[](glm::vec2 p) { return segment(p, {0, 0.05f}, {0, -0.6f}, 0.1f); }, white}}));
  if (name == "nextSprite")
    return paint(name, withFace({{[](glm::vec2 p) { return triangle(p, {-0.3f, 0.45f}, {-0.3f, -0.45f}, {0.5f, 0}); }, white}}));
  if (name == "pause")
    return paint(name, withFace({{[](glm::vec2 p) { return segment(p, {-0.22f, 0.35f}, {-0.22f, -0.35f}, 0.1f); }, white},
                                 {[](glm::vec2 p) { return segment(p, {0.22f, 0.35f}, {0.22f, -0.35f}, 0.1f); }, white}}));
  if (name == "jump")
    return paint(name, withFace({{[](glm::vec2 p) {
                                    // The smaller of two distances is the union of two shapes. As
                                    // one shape the strokes blend smoothly where they meet; as
                                    // two, their soft edges would be laid over each other at the
                                    // joint.
                                    return std::min(segment(p, {-0.4f, -0.15f}, {0, 0.3f}, 0.09f),
                                                    segment(p, {0.4f, -0.15f}, {0, 0.3f}, 0.09f));
                                  },
                                  white}}));
  if (name == "airJump")
    return paint(name, withFace({{[](glm::vec2 p) {
                                    // Two chevrons, the second the same strokes raised by 0.4.
                                    float a = std::min(segment(p, {-0.38f, -0.35f}, {0, 0.02f}, 0.08f),
                                                       segment(p, {0.38f, -0.35f}, {0, 0.02f}, 0.08f));
                                    float b = std::min(segment(p, {-0.38f, 0.05f}, {0, 0.42f}, 0.08f),
                                                       segment(p, {0.38f, 0.05f}, {0, 0.42f}, 0.08f));
                                    return std::min(a, b);
                                  },
                                  white}}));
  if (name == "hit")
    return paint(name, withFace({{[](glm::vec2 p) { return ring(p, {0, 0}, 0.42f, 0.06f); }, white},
                                 {[](glm::vec2 p) {
                                    // Four strokes running from 0.2 to 0.62 from the centre, so
                                    // they cross the ring at 0.42 and leave the middle open.
                                    return std::min({segment(p, {0, 0.2f}, {0, 0.62f}, 0.055f),
                                                     segment(p, {0, -0.2f}, {0, -0.62f}, 0.055f),
                                                     segment(p, {0.2f, 0}, {0.62f, 0}, 0.055f),
                                                     segment(p, {-0.2f, 0}, {-0.62f, 0}, 0.055f)});
                                  },
                                  white}}));
  if (name == "aim")
    return paint(name, withFace({{[](glm::vec2 p) { return ring(p, {0, 0}, 0.3f, 0.05f); }, white},
                                 {[](glm::vec2 p) { return circle(p, {0, 0}, 0.08f); }, white}}));
  if (name == "tick")
    return paint(name, {{[](glm::vec2 p) {
                           return std::min(segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}, 0.13f),
                                           segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.13f));
                         },
                         white}});
  // The lighter disc over the darker one leaves a rim from 0.78 to 0.95, and the ring adds a
  // groove from 0.48 to 0.62.
  if (name == "coin")
    return paint(name, {{[](glm::vec2 p) { return circle(p, {0, 0}, 0.95f); }, {0.86f, 0.62f, 0.12f, 1}},
                        {[](glm::vec2 p) { return circle(p, {0, 0}, 0.78f); }, {1.0f, 0.82f, 0.25f, 1}},
                        {[](glm::vec2 p) { return ring(p, {0, 0}, 0.55f, 0.07f); }, {0.86f, 0.62f, 0.12f, 1}}});
  if (name == "heart")
    return paint(name, {{[](glm::vec2 p) {
                           // Two overlapping circles make the lobes, reaching 0.73 to the sides
                           // and 0.65 up; the triangle joined below brings them to a point at
                           // -0.8.
                           float lobes = std::min(circle(p, {-0.33f, 0.25f}, 0.4f), circle(p, {0.33f, 0.25f}, 0.4f));
                           return std::min(lobes, triangle(p, {-0.7f, 0.08f}, {0.7f, 0.08f}, {0, -0.8f}));
                         },
                         white}});
  return paint("disc", {{[](glm::vec2 p) { return circle(p, {0, 0}, 0.96f); }, white}});
}

}  // namespace

}  // namespace UiKit

std::shared_ptr<eng::Texture> HudPicture(const std::string& name) {
  // Holds the textures until the process ends. Nothing guards the map, so calls belong on one
  // thread.
  static std::map<std::string, std::shared_ptr<eng::Texture>> made;
  std::string key = name;
  static const char* known[] = {"disc", "ring", "interactSprite", "nextSprite", "tick", "coin",
                                "pause", "jump", "airJump", "hit", "aim", "heart"};
  // Unknown names are folded into "disc" before the lookup, so they share its entry instead of
  // each adding another copy.
  if (std::find(std::begin(known), std::end(known), key) == std::end(known)) key = "disc";
  // The first request inserts an empty pointer, and the reference lets the next line fill that
  // same entry.
  auto& t = made[key];
  if (!t) t = UiKit::makePicture(key);
  return t;
}

namespace UiKit {

// ---------------------------------------------------------------------------------------------
// Building blocks.

RectTransform* rectOf(Object* o) { return o->getComponent<RectTransform>(); }
RectTransform* rectOf(eng::Component* c) { return c->getComponent<RectTransform>(); }

Image* box(Object* parent, const std::string& name, glm::vec4 color) {
  return UiFactory::image(parent, name, color);
}

Text* label(Object* parent, const std::string& name, const std::string& content, float size,
            glm::vec4 color, TextAnchor align, bool bold) {
  Text* t = UiFactory::text(parent, name, content, size, color, align);
  t->raycastTarget = false;
  if (bold) t->fontStyle = Text::FontStyle::Bold;
  return t;
}

// The current font size becomes the upper limit, so set it before calling, and to no less than the
// lower limit of 10.
Text* fitNumber(Text* t) {
  t->horizontalOverflow = eng::HorizontalOverflow::Overflow;
  t->bestFit = true;
  t->maxSize = t->fontSize;
  t->minSize = 10.0f;
  return t;
}

// A round touch button: its picture carries the look, an optional caption sits under the icon.
Button* roundButton(Object* parent, const std::string& name, const std::string& picture, const std::string& caption,
                    glm::vec2 anchor, glm::vec2 centre, float diameter, glm::vec4 tint) {
  Button* b = UiFactory::button(parent, name, caption);
  Image* face = b->getComponent<Image>();
  face->sprite = eng::Sprite(HudPicture(picture));
  face->color = tint;
  Text* t = b->object().find("Text")->getComponent<Text>();
  t->color = kWhite;
  // A caption of one byte or none is sized as a symbol, longer ones as words: a diameter of 200
  // gives 90 for "E" and 32 for "Jump". size() counts bytes, so a single accented letter in UTF-8
  // is sized as a word.
  t->fontSize = caption.size() <= 1 ? diameter * 0.45f : std::max(16.0f, diameter * 0.16f);
  t->fontStyle = Text::FontStyle::Bold;
  rt(t)->stretch(0, 0, 0, 0);
  t->alignment = TextAnchor::MiddleCenter;
  // Text-only buttons carry their caption inside; icon buttons under the icon, outside the face.
  if (picture != "disc") {
    t->fontSize = 20.0f;
    // Replaces the full stretch set above. The inset of a whole diameter puts the caption's top at
    // the face's lower edge, and the negative insets let it reach 30 units past the other sides.
    rt(t)->stretch(-30, -30, -30, diameter);
  }
  centreAt(b, anchor, centre, {diameter, diameter});
  return b;
}

// A flat menu button.
Button* menuButton(Object* parent, const std::string& name, const std::string& caption, glm::vec2 size,
                   glm::vec4 color, glm::vec4 ink) {
  Button* b = UiFactory::button(parent, name, caption);
  b->getComponent<Image>()->color = color;
  Text* t = b->object().find("Text")->getComponent<Text>();
  t->color = ink;
  // 42% of the height, capped at 34: a button 60 high gets 25.2, one 84 high would get 35.28 and
  // is held at 34.
  t->fontSize = std::min(34.0f, size.y * 0.42f);
  t->fontStyle = Text::FontStyle::Bold;
  // Sets the size but no position; that is left to the caller, as buttonColumn does with pin.
  rt(b)->setSizeDelta(size);
  return b;
}

Overlay overlay(Object* parent, const std::string& name, glm::vec2 cardSize, const std::string& title,
                glm::vec4 backdrop) {
  Image* panel = UiFactory::panel(parent, name, backdrop);
  Image* card = box(&panel->object(), "Card", kCard);
  centreAt(card, kCentre, {0, 0}, cardSize);
  card->object().addComponent<eng::KeepClear>();  // never under a rectangle ad
  Image* stripe = box(&card->object(), "Stripe", kAccent);
  pin(stripe, kTop, {0, 0}, {cardSize.x, 8});
  // An empty title creates no Title object at all.
  if (!title.empty()) pin(label(&card->object(), "Title", title, 52, kWhite, TextAnchor::MiddleCenter, true), kTop,
                          {0, -28}, {cardSize.x - 40, 76});
  return {panel, &card->object()};
}

// A column of menu buttons under a card's title.
void buttonColumn(Object* card, eng::Component* handlers,
                  const std::vector<std::pair<std::string, std::string>>& buttons, float top, float width) {
  // Offsets count upwards from the card's top edge, so `top` is negative for a column inside the
  // card.
  float y = top;
  for (const auto& [handler, caption] : buttons) {
    Button* b = menuButton(card, handler, caption, {width, 84});
    pin(b, kTop, {0, y}, {width, 84});
    // The same string names the button object and the handler to call, so renaming one renames the
    // other.
    b->onClick.addCall(handlers, handler);
    // 84 of button and 18 of gap: a top of -150 puts the next ones at -252 and -354.
    y -= 102;
  }
}

// A vertical power slider (the aircraft): min at the bottom.
Slider* verticalSlider(Object* parent, const std::string& name, float min, float max, glm::vec2 anchor,
                       glm::vec2 offset, glm::vec2 size) {
  Slider* s = UiFactory::slider(parent, name, min, max, min);
  Object* o = &s->object();
  RectTransform* bg = rt(o->find("Background"));
  bg->setAnchors({0.3f, 0}, {0.7f, 1});
  bg->setSizeDelta({0, 0});
  o->find("Background")->getComponent<Image>()->color = {0.1f, 0.12f, 0.15f, 0.8f};
  RectTransform* fillArea = rt(o->find("Fill Area"));
  fillArea->setAnchors({0.3f, 0}, {0.7f, 1});
  // A size delta adds to the anchored span, so the fill area is 20 shorter than the slider: 280 in
  // one 300 high.
  fillArea->setSizeDelta({0, -20});
  rt(o->find("Fill Area/Fill"))->setSizeDelta({0, 10});
  o->find("Fill Area/Fill")->getComponent<Image>()->color = kAccent;
  rt(o->find("Handle Slide Area"))->stretch(0, 10, 0, 10);
  RectTransform* handle = rt(o->find("Handle Slide Area/Handle"));
  handle->setSizeDelta({0, 30});
  // The rects above are shaped for this direction, slim across and inset at top and bottom;
  // another direction needs them changed too.
  s->setDirection(Slider::Direction::BottomToTop);
  pin(s, anchor, offset, size);
  return s;
}

// The format is chosen from the slider's limits at this moment, so set them before calling.
void showValue(Slider* s, Text* t) {
  s->valueText = t;
  // A 0..1 setting (a volume) reads as a percentage.
  if (s->minValue() == 0.0f && s->maxValue() == 1.0f) s->valueFormat = Slider::ValueFormat::Percent;
  // The lines above just store settings; this refresh makes the text show the current value at
  // once.
  s->updateVisuals();
}

// A labelled horizontal setting row of the settings card.
Slider* settingSlider(Object* card, const std::string& name, const std::string& caption, float min, float max,
                      float value, float top, float width) {
  pin(label(card, name + "_Label", caption, 28, kDim, TextAnchor::MiddleLeft), kTop, {0, top}, {width, 40});
  Slider* s = UiFactory::slider(card, name, min, max, value);
  s->object().find("Fill Area/Fill")->getComponent<Image>()->color = kAccent;
  // The row is 40 high with a gap of 4, then a slider of 52, so a setting takes 96 units: with top
  // at -120 the slider runs from -164 to -216.
  pin(s, kTop, {0, top - 44}, {width, 52});
  // Shares the caption's box, told apart by right alignment, and starts empty because showValue
  // fills it in.
  Text* shown = label(card, name + "_Value", "", 28, kAccent, TextAnchor::MiddleRight, true);
  pin(shown, kTop, {0, top}, {width, 40});
  showValue(s, shown);
  return s;
}

}  // namespace UiKit
}  // namespace Scenes
