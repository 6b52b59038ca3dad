/*
 * Paints the menus' pictures in code and builds the interface pieces that the menu scenes share. A
 * picture is a list of coloured shapes, each given by a distance function that is negative inside;
 * the list goes to paint, and MenuPicture keeps the result under its name, so later requests share
 * one texture. The builders below hang their objects under the given parent and return the part
 * the caller still has to fill, wire or switch on. Loading and countdown panels come back switched
 * off, while dialogs are left for the caller to hide.
 */
#include "scenes/MenuArt.h"
#include "scenes/TurnPhoneCover.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Game/Scripts/Fillbar.h"
#include "Game/Scripts/Loading.h"
#include "Game/Scripts/MenuNavigator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Scenes {

using namespace UiKit;
using eng::Button;
using eng::Image;
using eng::Object;
using eng::Text;
using eng::TextAnchor;
using eng::UiFactory;

namespace {

using Dist = std::function<float(glm::vec2)>;
// Signed distance from p to a box with centre c: positive outside, negative inside. For a box at
// the origin with half size 0.5, the point (0.8, 0) gives d = (0.3, -0.5), so the first term is
// 0.3 and the second 0. At the centre the first term is 0 and the second -0.5.
float box2(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
  glm::vec2 d = glm::abs(p - c) - half;
  return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Shrinks the box by r and then grows the result by r on all sides, which rounds the corners but
// keeps the outer size at half. Keep r no larger than the smaller half size, or the inner box
// turns negative.
float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) { return box2(p, c, half - glm::vec2(r)) - r; }

// A person's head and shoulders in front of a coloured disc.
std::vector<Shape> avatar(int i) {
  // The three colour tables have six entries each and are indexed with i directly. The caller
  // clamps i to kAvatarCount - 1, so raising that count needs new entries in all three.
  static const glm::vec4 backs[] = {{0.20f, 0.45f, 0.80f, 1}, {0.80f, 0.30f, 0.25f, 1}, {0.25f, 0.65f, 0.40f, 1},
                                    {0.85f, 0.45f, 0.65f, 1}, {0.55f, 0.35f, 0.80f, 1}, {0.90f, 0.60f, 0.20f, 1}};
  static const glm::vec4 skins[] = {{0.92f, 0.76f, 0.62f, 1}, {0.65f, 0.45f, 0.32f, 1}, {0.85f, 0.66f, 0.50f, 1},
                                    {0.95f, 0.80f, 0.68f, 1}, {0.45f, 0.30f, 0.22f, 1}, {0.80f, 0.60f, 0.45f, 1}};
  static const glm::vec4 hairs[] = {{0.15f, 0.10f, 0.05f, 1}, {0.05f, 0.05f, 0.05f, 1}, {0.55f, 0.35f, 0.15f, 1},
                                    {0.85f, 0.70f, 0.30f, 1}, {0.10f, 0.08f, 0.06f, 1}, {0.60f, 0.20f, 0.10f, 1}};
  const bool longHair = i >= 3;  // the second set is the other gender's
  // Shapes are laid over one another in list order, so the disc has to come first.
  std::vector<Shape> s = {{[](glm::vec2 p) { return circle(p, {0, 0}, 0.96f); }, backs[i]}};
  // Long hair goes in before the shoulders and the face, so that it falls behind both.
  if (longHair) s.push_back({[](glm::vec2 p) { return roundBox(p, {0, 0.05f}, {0.42f, 0.5f}, 0.3f); }, hairs[i]});
  // The larger of two distances is the overlap of the shapes. The shoulders are a circle centred
  // below the picture, cut here to the background disc so they do not stick out of it.
  s.push_back({[](glm::vec2 p) { return std::max(circle(p, {0, -1.05f}, 0.75f), circle(p, {0, 0}, 0.96f)); },
               {0.12f, 0.14f, 0.18f, 1}});
  s.push_back({[](glm::vec2 p) { return circle(p, {0, 0.12f}, 0.36f); }, skins[i]});
  // The second term is negative only above y = 0.3, so just the top of the hair circle remains, as
  // a cap over the forehead.
  s.push_back({[](glm::vec2 p) { return std::max(circle(p, {0, 0.2f}, 0.38f), -(p.y - 0.3f)); }, hairs[i]});
  return s;
}

// Flags: bands and a few simple marks, in stable colours.
std::vector<Shape> flag(int i) {
  auto band = [](float y0, float y1, glm::vec4 c) {
    // Captured by value, since the returned shape outlives both this call and its arguments. The
    // two edges become a centre and a half height: band(0.21, 0.62) is centred on 0.415 and
    // reaches 0.205 to each side.
    return Shape{[=](glm::vec2 p) { return box2(p, {0, (y0 + y1) / 2}, {0.95f, (y1 - y0) / 2}); }, c};
  };
  auto column = [](float x0, float x1, glm::vec4 c) {
    return Shape{[=](glm::vec2 p) { return box2(p, {(x0 + x1) / 2, 0}, {(x1 - x0) / 2, 0.62f}); }, c};
  };
  const glm::vec4 red{0.80f, 0.12f, 0.16f, 1}, white{0.96f, 0.96f, 0.96f, 1}, blue{0.10f, 0.25f, 0.62f, 1},
      green{0.05f, 0.55f, 0.30f, 1}, yellow{0.98f, 0.80f, 0.10f, 1}, black{0.08f, 0.08f, 0.08f, 1},
      orange{0.95f, 0.50f, 0.10f, 1};
  // The case numbers follow the order of names in FlagName, and the two must change together. The
  // index arrives clamped, so default stands for the last flag.
  switch (i) {
    case 0: return {column(-0.95f, -0.32f, blue), column(-0.32f, 0.32f, white), column(0.32f, 0.95f, red)};
    case 1: return {band(0.21f, 0.62f, black), band(-0.21f, 0.21f, red), band(-0.62f, -0.21f, yellow)};
    case 2: return {column(-0.95f, -0.32f, green), column(-0.32f, 0.32f, white), column(0.32f, 0.95f, red)};
    case 3: return {band(-0.62f, 0.62f, white), {[](glm::vec2 p) { return circle(p, {0, 0}, 0.3f); }, red}};
    case 4: return {band(0.0f, 0.62f, white), band(-0.62f, 0.0f, red)};
    case 5: return {band(0.21f, 0.62f, orange), band(-0.21f, 0.21f, white), band(-0.62f, -0.21f, green),
                    {[](glm::vec2 p) { return ring(p, {0, 0}, 0.14f, 0.03f); }, blue}};
    case 6: return {band(-0.62f, 0.62f, green), {[](glm::vec2 p) { return circle(p, {0, 0}, 0.34f); }, yellow}};
    // The smaller of two distances joins the shapes, here two bars into one cross. The upright bar
    // is moved to x = -0.3, left of the middle.
    default: return {band(-0.62f, 0.62f, blue),
                     {[](glm::vec2 p) { return std::min(box2(p, {-0.3f, 0}, {0.09f, 0.62f}), box2(p, {0, 0}, {0.95f, 0.09f})); },
                      yellow}};
  }
}

// The rim is a full tile and the face a smaller one over it, which leaves an edge 0.1 wide showing
// all around.
std::vector<Shape> tile(glm::vec4 face, glm::vec4 rim) {
  return {{[](glm::vec2 p) { return roundBox(p, {0, 0}, {0.96f, 0.96f}, 0.22f); }, rim},
          {[](glm::vec2 p) { return roundBox(p, {0, 0}, {0.86f, 0.86f}, 0.16f); }, face}};
}

// Turns a name into a freshly painted picture. Callers go through MenuPicture, which keeps the
// result; calling this directly would paint again each time.
std::shared_ptr<eng::Texture> makeMenuPicture(const std::string& name) {
  // Icons painted in plain white take their colour from the Image that shows them, as IconButton
  // does with its ink.
  const glm::vec4 w(1.0f);
  // The number starts after the seven characters of "avatar_". Text that is no number reads as 0,
  // and a number out of range is clamped, so the index stays within the tables. Flags do the same
  // after five characters.
  if (name.rfind("avatar_", 0) == 0) return paint(name, avatar(std::clamp(std::atoi(name.c_str() + 7), 0, kAvatarCount - 1)));
  if (name.rfind("flag_", 0) == 0) return paint(name, flag(std::clamp(std::atoi(name.c_str() + 5), 0, kFlagCount - 1)));
  // Adding 1 below y = 0.25 pushes those points far outside the shape, so only the upper half of
  // the ring is left as the shackle. The body is painted after it.
  if (name == "lock")
    return paint(name, {{[](glm::vec2 p) { return ring(p, {0, 0.25f}, 0.32f, 0.08f) + (p.y < 0.25f ? 1.0f : 0.0f); }, w},
                        {[](glm::vec2 p) { return roundBox(p, {0, -0.25f}, {0.5f, 0.42f}, 0.08f); }, w}});
  if (name == "star")
    return paint(name, {{[](glm::vec2 p) {
                           // Five points and the pentagon between them, as ten triangles.
                           auto at = [](float degrees, float r) {
                             float a = glm::radians(degrees);
                             return glm::vec2(std::cos(a), std::sin(a)) * r;
                           };
                           // Starts larger than a real distance, so the first triangle always
                           // replaces it.
                           float d = 1e9f;
                           for (int k = 0; k < 5; ++k) {
                             // For k = 0 the tip is at 90 degrees and the inner corners at 126 and
                             // 54. One triangle forms the point and the other fills the wedge to
                             // the centre, so five turns of 72 degrees give the ten triangles.
                             glm::vec2 o = at(90.0f + 72.0f * k, 0.92f), in = at(90.0f + 72.0f * k + 36.0f, 0.38f),
                                       prev = at(90.0f + 72.0f * k - 36.0f, 0.38f);
                             d = std::min({d, triangle(p, o, in, prev), triangle(p, {0, 0}, in, prev)});
                           }
                           return d;
                         },
                         w}});
  // The ribbon and the bow are red and come last, over the white box and lid. An Image colour
  // other than white tints them as well.
  if (name == "gift")
    return paint(name, {{[](glm::vec2 p) { return roundBox(p, {0, -0.2f}, {0.7f, 0.55f}, 0.06f); }, w},
                        {[](glm::vec2 p) { return roundBox(p, {0, 0.42f}, {0.8f, 0.14f}, 0.04f); }, w},
                        {[](glm::vec2 p) { return box2(p, {0, 0}, {0.09f, 0.8f}); }, {0.85f, 0.2f, 0.2f, 1}},
                        {[](glm::vec2 p) { return std::min(ring(p, {-0.22f, 0.66f}, 0.16f, 0.05f), ring(p, {0.22f, 0.66f}, 0.16f, 0.05f)); },
                         {0.85f, 0.2f, 0.2f, 1}}});
  if (name == "share")
    return paint(name, {{[](glm::vec2 p) {
                           // The smallest of the five distances makes the three dots and two bars
                           // one shape.
                           return std::min({circle(p, {0.5f, 0.55f}, 0.2f), circle(p, {0.5f, -0.55f}, 0.2f),
                                            circle(p, {-0.5f, 0}, 0.2f), segment(p, {-0.5f, 0}, {0.5f, 0.55f}, 0.06f),
                                            segment(p, {-0.5f, 0}, {0.5f, -0.55f}, 0.06f)});
                         },
                         w}});
  if (name == "gear")
    return paint(name, {{[](glm::vec2 p) {
                           float a = std::atan2(p.y, p.x);
                           // The cosine passes 0.2 eight times per turn, and there the outer
                           // radius jumps from 0.62 to 0.76, which makes eight teeth. The negated
                           // term on the next line cuts out the hole of radius 0.25.
                           float teeth = 0.62f + 0.14f * (std::cos(a * 8) > 0.2f ? 1.0f : 0.0f);
                           return std::max(glm::length(p) - teeth, -(glm::length(p) - 0.25f));
                         },
                         w}});
  if (name == "play") return paint(name, {{[](glm::vec2 p) { return triangle(p, {-0.45f, 0.6f}, {-0.45f, -0.6f}, {0.65f, 0}); }, w}});
  if (name == "back")
    return paint(name, {{[](glm::vec2 p) {
                           return std::min(segment(p, {-0.4f, 0}, {0.2f, 0.55f}, 0.12f), segment(p, {-0.4f, 0}, {0.2f, -0.55f}, 0.12f));
                         },
                         w}});
  if (name == "check")
    return paint(name, {{[](glm::vec2 p) {
                           return std::min(segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}, 0.14f),
                                           segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.14f));
                         },
                         w}});
  if (name == "film")
    return paint(name, {{[](glm::vec2 p) { return roundBox(p, {0, 0}, {0.8f, 0.55f}, 0.12f); }, w},
                        {[](glm::vec2 p) { return triangle(p, {-0.2f, 0.3f}, {-0.2f, -0.3f}, {0.35f, 0}); }, {0.1f, 0.1f, 0.12f, 1}}});
  if (name == "sun")
    return paint(name, {{[](glm::vec2 p) {
                           float a = std::atan2(p.y, p.x);
                           // The outer edge swings between 0.68 and 0.88 twelve times per turn,
                           // giving twelve soft rays.
                           float rays = glm::length(p) - (0.78f + 0.1f * std::cos(a * 12));
                           // Points nearer than 0.6 are pushed out of the shape, which leaves an
                           // empty band between the rays and the disc of radius 0.42 painted next.
                           return std::max(rays, -(glm::length(p) - 0.55f)) + (glm::length(p) < 0.6f ? 1.0f : 0.0f);
                         },
                         {1.0f, 0.8f, 0.25f, 1}},
                        {[](glm::vec2 p) { return circle(p, {0, 0}, 0.42f); }, {1.0f, 0.86f, 0.3f, 1}}});
  // The crescent is one circle minus another: the negated distance removes whatever lies inside
  // the second circle. Two small dots serve as stars.
  if (name == "moon")
    return paint(name, {{[](glm::vec2 p) { return std::max(circle(p, {0, 0}, 0.62f), -circle(p, {0.3f, 0.25f}, 0.5f)); },
                         {0.85f, 0.88f, 1.0f, 1}},
                        {[](glm::vec2 p) { return circle(p, {0.55f, -0.45f}, 0.06f); }, w},
                        {[](glm::vec2 p) { return circle(p, {0.65f, 0.6f}, 0.05f); }, w}});
  // o shifts the whole cloud, so the rain and cloud pictures share it. The shapes that use it
  // capture it by copy, because they are called outside this scope.
  auto cloud = [](glm::vec2 p, glm::vec2 o) {
    return std::min({circle(p, o + glm::vec2(-0.3f, 0), 0.3f), circle(p, o + glm::vec2(0.05f, 0.15f), 0.38f),
                     circle(p, o + glm::vec2(0.4f, -0.02f), 0.28f), box2(p, o + glm::vec2(0.05f, -0.12f), {0.62f, 0.16f})});
  };
  if (name == "rain") {
    std::vector<Shape> s = {{[cloud](glm::vec2 p) { return cloud(p, {0, 0.25f}); }, {0.75f, 0.8f, 0.88f, 1}}};
    for (int k = 0; k < 3; ++k)
      s.push_back({[k](glm::vec2 p) {
                     // The drops start at x = -0.35, 0 and 0.35 and end 0.12 further left, so they
                     // slant. k is captured by value, or all three would refer to a loop variable
                     // that is gone.
                     float x = -0.35f + 0.35f * float(k);
                     return segment(p, {x, -0.2f}, {x - 0.12f, -0.65f}, 0.05f);
                   },
                   {0.45f, 0.7f, 1.0f, 1}});
    return paint(name, s);
  }
  // The sun's disc comes first, so that the cloud covers its lower part.
  if (name == "cloud")
    return paint(name, {{[](glm::vec2 p) { return circle(p, {-0.25f, 0.3f}, 0.35f); }, {1.0f, 0.82f, 0.3f, 1}},
                        {[cloud](glm::vec2 p) { return cloud(p, {0.1f, -0.15f}); }, {0.9f, 0.92f, 0.96f, 1}}});
  // The cup is a circle cut off above y = 0.6, which gives it a flat top; the stem and the foot
  // follow.
  if (name == "trophy")
    return paint(name, {{[](glm::vec2 p) { return std::max(circle(p, {0, 0.35f}, 0.5f), p.y - 0.6f); }, w},
                        {[](glm::vec2 p) { return box2(p, {0, -0.3f}, {0.08f, 0.25f}); }, w},
                        {[](glm::vec2 p) { return roundBox(p, {0, -0.65f}, {0.38f, 0.1f}, 0.04f); }, w}});
  if (name == "tileGreen") return paint(name, tile({0.16f, 0.62f, 0.32f, 1}, {0.55f, 0.95f, 0.55f, 1}));
  if (name == "tileGrey") return paint(name, tile({0.22f, 0.24f, 0.28f, 1}, {0.35f, 0.37f, 0.42f, 1}));
  if (name == "dayClaimed") return paint(name, tile({0.14f, 0.40f, 0.24f, 1}, {0.30f, 0.60f, 0.38f, 1}));
  if (name == "dayToday") return paint(name, tile({0.95f, 0.64f, 0.12f, 1}, {1.0f, 0.92f, 0.55f, 1}));
  if (name == "dayOther") return paint(name, tile({0.16f, 0.19f, 0.25f, 1}, {0.30f, 0.34f, 0.42f, 1}));
  // An unknown name gives a plain disc and not null, so a misspelt name shows up as a disc on
  // screen.
  return HudPicture("disc");
}

// Dusk over the city: a sky gradient with a skyline and lit windows along the bottom.
std::shared_ptr<eng::Texture> backdropTexture() {
  // Painted on the first request and held here for the rest of the run, because filling 512 by 512
  // pixels for each menu scene would be wasted work.
  static std::shared_ptr<eng::Texture> made;
  if (made) return made;
  const int w = 512, h = 512;
  std::vector<std::uint8_t> px(size_t(w) * h * 4);
  // Maps two whole numbers to a value from 0 to 1, the same one for the same input, so the skyline
  // does not change between runs. The arithmetic is unsigned, where overflow wraps in a defined
  // way.
  auto hash = [](int a, int b) {
    unsigned x = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    return float(x & 0xffff) / 65535.0f;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 1.0f - float(y) / float(h);  // 0 at the bottom row (rows run top first)
      glm::vec3 top(0.05f, 0.06f, 0.14f), mid(0.30f, 0.13f, 0.30f), low(0.85f, 0.42f, 0.22f);
      // Both halves of the gradient meet at mid when v is 0.45, so no seam shows.
      glm::vec3 c = v > 0.45f ? glm::mix(mid, top, (v - 0.45f) / 0.55f) : glm::mix(low, mid, v / 0.45f);
      // Skyline: blocks of varying height over the lowest third.
      int block = x / 22;
      // Blocks are 22 pixels wide, and the whole column of a block shares one height between 0.12
      // and 0.34 of the picture.
      float height = 0.12f + 0.22f * hash(block, 7);
      if (v < height) {
        c = glm::vec3(0.04f, 0.04f, 0.07f);
        int wx = x % 22, wy = y % 14;
        // Each block is divided into cells 14 pixels high with a window of 12 by 5 pixels inside.
        // The hash takes the cell and not the pixel, so a window is lit as a whole, roughly 38 in
        // 100 of them. The skyline only covers cell rows 24 to 36, so the factor 31 keeps
        // neighbouring blocks from sharing a key.
        if (wx > 4 && wx < 17 && wy > 4 && wy < 10 && hash(x / 22 * 31 + y / 14, 3) > 0.62f) c = {0.95f, 0.78f, 0.40f};
      }
      std::uint8_t* d = &px[(size_t(y) * w + x) * 4];
      for (int k = 0; k < 3; ++k) d[k] = std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
      d[3] = 255;
    }
  // The pixels are moved into the texture, so px must not be used after this.
  made = eng::Texture::fromRGBA(w, h, std::move(px), "MenuBackdrop");
  made->setFilter(eng::Texture::Filter::Linear);
  return made;
}

}  // namespace

const char* FlagName(int index) {
  static const char* names[kFlagCount] = {"FRANCE", "GERMANY", "ITALY", "JAPAN", "POLAND", "INDIA", "BRAZIL", "SWEDEN"};
  // An index outside the list gives the first or last name. The array has kFlagCount places, so
  // raising the count without adding a name leaves a null pointer at the end.
  return names[std::clamp(index, 0, kFlagCount - 1)];
}

// Looks the name up and paints only when the entry is still empty. Callers share the same texture,
// so changing one through the returned pointer changes it wherever it is shown. The map keeps its
// own reference, which is why pictures outlive the scene that asked first.
std::shared_ptr<eng::Texture> MenuPicture(const std::string& name) {
  static std::map<std::string, std::shared_ptr<eng::Texture>> made;
  auto& t = made[name];
  if (!t) t = makeMenuPicture(name);
  return t;
}

// Sets up what a menu scene needs before its own content: the camera with the listener, the canvas
// and the navigator on it. The returned parts give the canvas object as root for the panels.
MenuCanvasParts BuildMenuCanvas(eng::Scene& scene, const std::string& name, bool backdrop) {
  TurnPhoneCover::install();
  eng::Object* cam = scene.createObject("MainCamera");
  cam->setTag("MainCamera");
  auto* c = cam->addComponent<eng::Camera>();
  c->clearFlags = eng::Camera::ClearFlags::SolidColor;
  c->backgroundColor = {0.06f, 0.07f, 0.12f, 1.0f};
  cam->addComponent<eng::AudioListener>();
  eng::Canvas* canvas = UiFactory::canvas(scene, name, {1920, 1080}, 0.5f, 10);
  // The backdrop stays null unless one is asked for, so callers that pass false must not use it.
  MenuCanvasParts parts{&canvas->object(), nullptr, cam};
  canvas->object().addComponent<MenuNavigator>();
  if (backdrop) {
    // Made before the scene adds its own content, so that it lies behind it.
    Image* b = UiFactory::panel(parts.root, "Backdrop", kWhite);
    b->sprite = eng::Sprite(backdropTexture());
    // The picture fills the screen and must not take presses.
    b->raycastTarget = false;
    parts.backdrop = &b->object();
  }
  return parts;
}

// Sizes and inner offsets are multiplied by scale, but offset itself is not. At 0.7 the group is
// 630 by 175 and the title's font 105.
eng::Object* TitleArt(eng::Object* parent, glm::vec2 offset, float scale) {
  Object* g = UiFactory::group(parent, "TitleArt");
  centreAt(rt(g), kCentre, offset, glm::vec2(900, 250) * scale);
  // The shadow is made before the title so that the title is drawn over it, 8 units to the left
  // and up before scaling.
  Text* shadow = label(g, "TitleShadow", "VELTRAM", 150 * scale, {0, 0, 0, 0.55f}, TextAnchor::MiddleCenter, true);
  pin(shadow, kTop, glm::vec2(8, -8) * scale, glm::vec2(900, 170) * scale);
  Text* title = label(g, "Title", "VELTRAM", 150 * scale, kAccent, TextAnchor::MiddleCenter, true);
  pin(title, kTop, {0, 0}, glm::vec2(900, 170) * scale);
  pin(box(g, "TitleStripe", kAccent), kTop, glm::vec2(0, -176) * scale, glm::vec2(520, 6) * scale);
  pin(label(g, "Subtitle", "CITY  STORIES", 44 * scale, kWhite, TextAnchor::MiddleCenter, true), kTop,
      glm::vec2(0, -190) * scale, glm::vec2(900, 60) * scale);
  return g;
}

UiKit::Overlay Dialog(eng::Object* parent, const std::string& name, glm::vec2 cardSize, const std::string& title) {
  return overlay(parent, name, cardSize, title);
}

// backName and coinText are object names and not words on screen. An empty one leaves that part
// out, and without a coin text the result is null. The back button gets no handler here; the
// caller has to wire it.
eng::Text* TopBar(eng::Object* root, const std::string& title, const std::string& backName, const std::string& coinText) {
  // Far wider than the 1920 reference canvas, so the bar still reaches both edges on a very wide
  // screen.
  pin(box(root, "TopBar", {0.03f, 0.04f, 0.07f, 0.85f}), kTop, {0, 0}, {4000, 130});
  if (!backName.empty()) {
    Button* back = roundButton(root, backName, "disc", "", kTopLeft, {84, -65}, 96, {0.25f, 0.3f, 0.38f, 0.95f});
    Image* arrow = centreAt(box(&back->object(), "Icon", kWhite), kCentre, {-4, 0}, {48, 48});
    arrow->sprite = eng::Sprite(MenuPicture("back"));
    arrow->raycastTarget = false;
  }
  pin(label(root, "ScreenTitle", title, 54, kWhite, TextAnchor::MiddleCenter, true), kTop, {0, -18},
      {560, 94});
  if (coinText.empty()) return nullptr;
  Image* coins = pin(box(root, "Panel_Coin", {0.10f, 0.12f, 0.16f, 0.95f}), kTopRight, {-24, -27}, {230, 76});
  pin(box(&coins->object(), "Image_Coin", kWhite), {0, 0.5f}, {12, 0}, {52, 52})->sprite = eng::Sprite(HudPicture("coin"));
  Text* t = label(&coins->object(), coinText, "0", 38, kAccent, TextAnchor::MiddleRight, true);
  rt(t)->stretch(70, 0, 16, 0);
  return t;
}

// Builds a track with the fill inside it, inset by 4 units on each side. The fill carries the
// given name and is returned; the track gets "_Track" added. Moving or hiding the whole bar
// therefore has to be done on the fill's parent.
eng::Image* FillBar(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Image* track = pin(box(parent, name + "_Track", {0.02f, 0.03f, 0.05f, 0.9f}), anchor, offset, size);
  Image* fill = box(&track->object(), name, kAccent);
  rt(fill)->stretch(4, 4, 4, 4);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->raycastTarget = false;
  // Starts empty, so no full bar flashes up before the first progress is set.
  fill->setFillAmount(0.0f);
  return fill;
}

// The loader sits on the panel's own object, so callers reach the panel through the returned
// pointer and switch it on to show it.
Loading* LoadingPanel(eng::Object* root, const std::string& name, const std::string& sceneName,
                      const std::string& caption, float delay) {
  Image* panel = UiFactory::panel(root, name, {0.02f, 0.03f, 0.06f, 0.96f});
  Object* p = &panel->object();
  TitleArt(p, {0, 200}, 0.7f);
  pin(label(p, "Caption", caption, 40, kDim, TextAnchor::MiddleCenter, true), kCentre, {0, -60}, {900, 60});
  Image* bar = FillBar(p, "fillBar", kCentre, {0, -130}, {840, 36});
  auto* loader = p->addComponent<Loading>();
  loader->fillBar = bar;
  loader->sceneName = sceneName;
  loader->delay = delay;
  // Switched off only after the fields are set, so the loader has its bar, scene name and delay by
  // the time the panel is activated.
  p->setActive(false);
  return loader;
}

// Returns the message text and not the panel, which is the text's parent and starts switched off.
// The message is empty until the caller writes it.
eng::Text* CountdownPanel(eng::Object* root, const std::string& name) {
  Image* panel = UiFactory::panel(root, name, {0.0f, 0.0f, 0.0f, 0.85f});
  Object* p = &panel->object();
  Text* message = label(p, "message", "", 46, kWhite, TextAnchor::MiddleCenter, false);
  // Below the middle: clear of the medium rectangle ad that the screens show while it counts.
  pin(message, kCentre, {0, -200}, {940, 160});
  message->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  Image* bar = FillBar(p, "Fillbar", kCentre, {0, -300}, {600, 20});
  auto* busy = p->addComponent<Fillbar>();
  busy->fillBar = bar;
  busy->duration = 1.0f;
  busy->startDelay = 0.0f;
  p->setActive(false);
  return message;
}

// With an empty icon name this is just a menu button. Otherwise the layout follows the height: at
// 100 units the icon covers 22 to 78 and the text area begins at 90, so the caption is centred in
// the space beside the icon.
eng::Button* IconButton(eng::Object* parent, const std::string& name, const std::string& caption, const std::string& icon,
                        glm::vec2 size, glm::vec4 color, glm::vec4 ink) {
  Button* b = menuButton(parent, name, caption, size, color, ink);
  if (!icon.empty()) {
    // Relies on the menu button having a child named "Text"; the result is used unchecked.
    Text* t = b->object().find("Text")->getComponent<Text>();
    rt(t)->stretch(size.y * 0.9f, 0, 10, 0);
    Image* i = pin(box(&b->object(), "Icon", ink), kLeft, {size.y * 0.22f, 0}, glm::vec2(size.y * 0.56f));
    i->sprite = eng::Sprite(MenuPicture(icon));
    i->raycastTarget = false;
  }
  return b;
}

}  // namespace Scenes
