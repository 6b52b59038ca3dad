// ui_gallery: every widget kind on one canvas, in the states worth looking at (a held button, a
// disabled one, an open drop-down, a field being edited), in a window.
//
//   ui_gallery [--out shot.png] [--width 1920] [--height 1080] [--seconds 1.5] [--at 0.5]
//   ui_gallery --bench 1      (no window: times drawing, relayout, raycasts and taps of this screen)
//
// With --out it writes a screenshot and stops after --seconds; without, it stays open.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlHost.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// Both anchors sit on one point of the parent, so the size delta is the widget's full size. Nested
// widgets count from their own parent: a child at {0, 40} in a column at {40, 120} lands 40 across
// and 160 down on the canvas. The component's object must already have a RectTransform, as it is
// used unchecked.
RectTransform* at(Component* c, glm::vec2 topLeft, glm::vec2 size) {
  // Positions measured from the canvas's top-left corner, as a layout sketch reads.
  auto* rt = c->getComponent<RectTransform>();
  rt->setAnchors({0, 1}, {0, 1});
  rt->setPivot({0, 1});
  rt->setSizeDelta(size);
  // Sketch positions grow downwards while the layout's y axis points up, hence the sign change:
  // 120 down becomes -120.
  rt->setAnchoredPosition({topLeft.x, -topLeft.y});
  return rt;
}

Text* caption(Object* parent, const std::string& text, glm::vec2 topLeft, float width = 560) {
  Text* t = UiFactory::text(parent, "Caption", text, 24, {0.75f, 0.8f, 0.9f, 1}, TextAnchor::LowerLeft);
  at(t, topLeft, {width, 32});
  return t;
}

// Builds a 64x64 RGBA picture of 8-pixel squares, with row 0 as the top row. It is asymmetric on
// purpose, so a flipped or rotated sprite is easy to spot.
std::shared_ptr<Texture> checker() {
  const int n = 64;
  std::vector<std::uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Squares alternate by the parity of their column plus row: pixel (8, 0) gives 1 and is
      // dark, (8, 8) gives 2 and is light.
      bool dark = ((x / 8) + (y / 8)) % 2;
      std::uint8_t* p = &px[(size_t(y) * n + x) * 4];
      p[0] = dark ? 40 : 240;
      p[1] = dark ? 120 : 200;
      p[2] = dark ? 200 : 60;
      p[3] = 255;
    }
  // A dark triangle in the top-left corner shows which way up the picture is.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24 - y; ++x) {
      // Row y darkens 24 - y pixels, from 24 in the top row to 1 in row 23. Alpha keeps the 255
      // set above.
      std::uint8_t* p = &px[(size_t(y) * n + x) * 4];
      p[0] = p[1] = p[2] = 20;
    }
  return Texture::fromRGBA(n, n, std::move(px), "checker");
}

// Scene builder shared by the window and the benchmark. It lays out three columns for a 1920x1080
// canvas, starting at x 40, 660 and 1320; the last ends at 1880, leaving the same 40 margin as on
// the left. Some object names are looked up later: pose() needs Click_Held, DropDown_Quality and
// _name, and bench() needs message and Click_Play, so rename them in both places.
void buildGallery(Scene& s) {
  Canvas* canvas = UiFactory::canvas(s, "GalleryCanvas");
  Object* c = &canvas->object();
  UiFactory::panel(c, "Background", {0.12f, 0.14f, 0.18f, 1});

  Text* title = UiFactory::text(c, "Title", "Veltram UI gallery", 56, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
  title->fontStyle = Text::FontStyle::Bold;
  at(title, {40, 20}, {900, 80});

  // --- Images
  Object* col = UiFactory::group(c, "Images");
  at(col->getComponent<RectTransform>(), {40, 120}, {560, 920});
  caption(col, "Image: colour, sprite, panel with children", {0, 0});
  at(UiFactory::image(col, "Plain", {0.9f, 0.3f, 0.3f, 1}), {0, 40}, {160, 120});
  Image* sprite = UiFactory::image(col, "Sprite");
  sprite->sprite = Sprite(checker());
  at(sprite, {180, 40}, {160, 120});
  Image* panel = UiFactory::image(col, "Panel_Demo", {1, 1, 1, 0.25f});
  at(panel, {360, 40}, {190, 120});
  at(UiFactory::image(&panel->object(), "Inner", {0.3f, 0.8f, 0.4f, 1}), {20, 20}, {70, 80});
  caption(col, "Filled: horizontal 0.7, from the right 0.4", {0, 190});
  Image* back = UiFactory::image(col, "HealthBack", {0.25f, 0.05f, 0.05f, 1});
  at(back, {0, 230}, {540, 36});
  Image* health = UiFactory::image(col, "Image_Health", {0.9f, 0.15f, 0.15f, 1});
  health->type = Image::Type::Filled;
  health->setFillAmount(0.7f);
  // Exactly over HealthBack, so the part left unfilled shows the dark bar: 0.7 of 540 fills 378
  // units and leaves 162.
  at(health, {0, 230}, {540, 36});
  Image* right = UiFactory::image(col, "FillRight", {0.95f, 0.75f, 0.2f, 1});
  right->type = Image::Type::Filled;
  // Origin 1 makes a horizontal fill grow from the right edge; 0.4 of 540 covers the last 216
  // units.
  right->fillOrigin = 1;
  right->setFillAmount(0.4f);
  at(right, {0, 280}, {540, 36});
  Image* vertical = UiFactory::image(col, "FillVertical", {0.3f, 0.7f, 1.0f, 1});
  vertical->type = Image::Type::Filled;
  vertical->fillMethod = Image::FillMethod::Vertical;
  vertical->setFillAmount(0.55f);
  at(vertical, {0, 330}, {60, 160});
  caption(col, "Vertical 0.55; radial 0.65 from the top,", {80, 330}, 480);
  caption(col, "0.3 left anticlockwise; 0.8 with a sprite", {80, 362}, 480);
  // Each row is amount, origin and clockwise flag, kept as floats and converted below. The first
  // dial is 0.65 filled from origin 2, the top, clockwise; the second is 0.3 from origin 3, the
  // left, anticlockwise.
  const float radial[][3] = {{0.65f, 2, 1}, {0.3f, 3, 0}, {0.8f, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    Image* dial = UiFactory::image(col, "Dial_" + std::to_string(i), {0.5f + 0.2f * i, 0.9f - 0.25f * i, 0.4f, 1});
    if (i == 2) dial->sprite = Sprite(checker());
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->setFillAmount(radial[i][0]);
    dial->fillOrigin = int(radial[i][1]);
    dial->fillClockwise = radial[i][2] > 0;
    at(dial, {80 + 160.0f * i, 402}, {100, 100});
  }
  caption(col, "Joystick base and stick, touchpad area (transparent)", {0, 520});
  Image* base = UiFactory::image(col, "JoystickBase", {1, 1, 1, 0.3f});
  at(base, {0, 560}, {220, 220});
  Image* stick = UiFactory::image(&base->object(), "Stick", {1, 1, 1, 0.8f});
  stick->getComponent<RectTransform>()->place({0.5f, 0.5f}, {40, 25}, {90, 90});
  Image* pad = UiFactory::image(col, "Touchpad", {1, 1, 1, 0.06f});
  at(pad, {260, 560}, {280, 220});

  // --- Texts
  col = UiFactory::group(c, "Texts");
  // `col` now points at the second column, so the widgets below are parented there and their
  // positions start again from its corner.
  at(col->getComponent<RectTransform>(), {660, 120}, {600, 920});
  caption(col, "Nine alignments", {0, 0});
  Image* grid = UiFactory::image(col, "AlignBox", {1, 1, 1, 0.12f});
  at(grid, {0, 40}, {580, 180});
  const char* names[] = {"UL", "UC", "UR", "ML", "MC", "MR", "LL", "LC", "LR"};
  for (int i = 0; i < 9; ++i) {
    Text* t = UiFactory::text(&grid->object(), std::string("Align_") + names[i], names[i], 26);
    // All nine labels fill the same box, less its margins, so alignment alone decides where each
    // one appears.
    t->getComponent<RectTransform>()->stretch(8, 6, 8, 6);
    // The cast relies on `names` following the enumerators' order, row by row from the upper left:
    // index 4 is MC, the middle centre. Reordering either one would mislabel the boxes.
    t->alignment = TextAnchor(i);
  }
  caption(col, "Rich text", {0, 240});
  Text* rich = UiFactory::text(col, "message", "Ad loading in <b><size=70><color=red>5</color></size></b> seconds...",
                               30, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
  at(rich, {0, 280}, {600, 90});
  // Covers the awkward markup too: nested tags, a colour with eight digits whose last pair is
  // alpha (80 hex is about half), and a '<' that opens no tag and should stay visible as text.
  Text* colours = UiFactory::text(col, "Colours",
                                  "<color=red>red</color> <color=green>green</color> <color=#3080FF>#3080FF</color> "
                                  "<color=orange>orange</color> <color=yellow>yellow</color> <color=grey>grey</color>\n"
                                  "<b>bold</b> <i>italic</i> <b><i>both</i></b> <size=18>small</size> "
                                  "<color=#FFFFFF80>half alpha</color> I <3 tags",
                                  28, {1, 1, 1, 1}, TextAnchor::UpperLeft);
  at(colours, {0, 380}, {600, 90});
  caption(col, "Wrapping in a box; truncated; best fit", {0, 490});
  Image* wrapBox = UiFactory::image(col, "WrapBox", {1, 1, 1, 0.12f});
  at(wrapBox, {0, 530}, {290, 250});
  Text* para = UiFactory::text(&wrapBox->object(), "Paragraph",
                               "Words wrap at spaces inside the box, and averyveryverylongword breaks between "
                               "letters when it cannot fit a line on its own.",
                               24, {0.95f, 0.95f, 0.95f, 1}, TextAnchor::UpperLeft);
  para->getComponent<RectTransform>()->stretch(10, 10, 10, 10);
  Image* cutBox = UiFactory::image(col, "CutBox", {1, 1, 1, 0.12f});
  at(cutBox, {310, 530}, {270, 110});
  // The margins leave 90 units of the 110 high box, while four lines at size 28 need at least 112,
  // so the text is sure to overflow and show truncation.
  Text* cut = UiFactory::text(&cutBox->object(), "Truncated", "Line one\nLine two\nLine three is cut\nLine four", 28,
                              {0.95f, 0.95f, 0.95f, 1}, TextAnchor::UpperLeft);
  cut->getComponent<RectTransform>()->stretch(10, 10, 10, 10);
  Image* fitBox = UiFactory::image(col, "FitBox", {1, 1, 1, 0.12f});
  at(fitBox, {310, 660}, {270, 120});
  Text* fit = UiFactory::text(&fitBox->object(), "BestFit", "Best fit shrinks me", 60, {1, 0.85f, 0.4f, 1});
  fit->getComponent<RectTransform>()->stretch(10, 10, 10, 10);
  // The size is then chosen between the two limits below to suit the 250x100 area inside the
  // margins.
  fit->bestFit = true;
  fit->minSize = 10;
  fit->maxSize = 80;

  // --- Controls
  col = UiFactory::group(c, "Controls");
  at(col->getComponent<RectTransform>(), {1320, 120}, {560, 920});
  caption(col, "Buttons: normal, held down, disabled", {0, 0});
  at(UiFactory::button(col, "Click_Play", "Play"), {0, 40}, {170, 70});
  // Built just like Click_Play; it looks held only once pose() presses it.
  at(UiFactory::button(col, "Click_Held", "Held"), {190, 40}, {170, 70});
  Button* off = UiFactory::button(col, "Click_Disabled", "Disabled");
  off->setInteractable(false);
  at(off, {380, 40}, {170, 70});
  caption(col, "Sliders: 0..1 at 0.35; 0..5 whole numbers at 3", {0, 130});
  at(UiFactory::slider(col, "Slider_Mouse", 0, 1, 0.35f), {0, 170}, {540, 44});
  Slider* whole = UiFactory::slider(col, "Slider_EnginePower", 0, 5, 3);
  whole->setWholeNumbers(true);
  at(whole, {0, 230}, {540, 44});
  caption(col, "Input fields: editing, empty with placeholder", {0, 300});
  at(UiFactory::inputField(col, "_name", "Enter your name"), {0, 340}, {540, 64});
  InputField* age = UiFactory::inputField(col, "age", "Age");
  age->contentType = InputField::ContentType::IntegerNumber;
  at(age, {0, 420}, {540, 64});
  caption(col, "Drop-down, opened", {0, 500});
  Dropdown* quality = UiFactory::dropdown(col, "DropDown_Quality", {"Very Low", "Low", "Medium", "High", "Ultra"});
  // Options count from zero, so 2 selects "Medium". The list itself is opened by pose().
  quality->setValueWithoutNotify(2);
  at(quality, {0, 540}, {540, 64});
}

// States that need input: a pointer held on one button, the list of the drop-down open, a field
// being edited. Done by code through the event system, once the layout exists.
void pose() {
  // The gallery scene must be loaded by now: the lookups here are used without a null check.
  Object* held = World::current().find("Click_Held");
  // No pointer-up follows, which is what keeps the button in its pressed state. The point comes
  // from the laid-out rectangle, so the press follows the button if the layout or screen size
  // changes.
  Ui::pointerDown(90, held->getComponent<RectTransform>()->screenCenter());
  Ui::tap("DropDown_Quality");
  auto* name = World::current().find("_name")->getComponent<InputField>();
  // Has to come before the typing below, because textInput names no target and depends on a field
  // being edited. The name typed holds a non-ASCII letter, so text beyond plain ASCII is shown as
  // well.
  name->activate();
  Ui::textInput("Zoë Player");
}

// Microseconds per call of `fn`, over `n` calls.
template <class F>
double timeEach(int n, F&& fn) {
  // The clock is read once on each side of the whole loop, so its own cost is spread over all n
  // calls. `fn` receives the call index so that it can vary its work, and n must be above zero for
  // the division.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) fn(i);
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
}

// Times the same scene without opening a window. pose() runs before any measurement, so the open
// list and the edited field are part of the drawing figures.
int bench() {
  Log::setEcho(false);
  App app;
  app.scenes().add("Gallery", buildGallery);
  app.scenes().loadNow("Gallery");
  pose();
  UiSystem& ui = app.scenes().active()->system<UiSystem>();
  Batch2D batch;
  // This draw also fills the batch whose vertex and run counts are printed below. Doing it before
  // the timers keeps the one-off glyph work out of the averages.
  ui.draw(batch);  // glyphs rasterised once
  size_t widgets = 0;
  // The condition adds 0 or 1: objects that are inactive, themselves or through a parent, and
  // those without a RectTransform are not counted.
  for (auto& o : app.world().objects()) widgets += o->activeInHierarchy() && o->getComponent<RectTransform>();
  std::printf("gallery: %zu widgets shown, %zu vertices, %zu runs per frame\n", widgets, batch.vertices().size(),
              batch.runs().size());

  // The batch is cleared on each pass; otherwise vertices would pile up over 2000 draws and the
  // later ones would cost more.
  double draw = timeEach(2000, [&](int) {
    batch.clear();
    ui.draw(batch);
  });
  Text* coins = World::current().find("message")->getComponent<Text>();
  // The digit differs from the previous call's each time (0, 1, ... 9, 0), so unchanged text can
  // never hide the relayout cost. The rest of the markup matches what buildGallery() set.
  double relayout = timeEach(2000, [&](int i) {
    coins->setText("Ad loading in <b><size=70><color=red>" + std::to_string(i % 10) + "</color></size></b> seconds...");
    batch.clear();
    ui.draw(batch);
  });
  // The width flips between 2400 and 1920 from one call to the next, so each draw after the first
  // is sure to follow a real change of size.
  double resize = timeEach(200, [&](int i) {
    Screen::setSize(i % 2 ? 1920 : 2400, 1080);
    batch.clear();
    ui.draw(batch);
  });
  // The raycast points below are spread over exactly this size.
  Screen::setSize(1920, 1080);
  // Multiplying by large primes and taking the remainder scatters the points in a repeatable way:
  // call 1 hits (239, 1049). The largest product, 19999 * 104729, still fits an int, but raising
  // the count much beyond 20500 would overflow it.
  double ray = timeEach(20000, [&](int i) { Ui::raycast({float((i * 7919) % 1920), float((i * 104729) % 1080)}); });
  double tap = timeEach(2000, [&](int) { Ui::tap("Click_Play"); });
  std::printf("draw %.1f us/frame, draw with one text changed %.1f us, draw after a resize %.1f us\n", draw, relayout,
              resize);
  std::printf("raycast %.2f us, tap by name %.2f us\n", ray, tap);
  return 0;
}

}  // namespace

// Exit codes are 2 for an unknown option and 1 when no window opens; otherwise the host's own
// result is returned.
int main(int argc, char** argv) {
  SdlHostOptions options;
  options.title = "Veltram UI gallery";
  options.width = 1920;
  options.height = 1080;
  options.audio = false;
  // Arguments are read as key and value pairs, which is why --bench is followed by a value that
  // nothing reads. It runs at once, so options after it have no effect.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--out") options.screenshotPath = value;
    else if (key == "--width") options.width = std::atoi(value);
    else if (key == "--height") options.height = std::atoi(value);
    else if (key == "--seconds") options.maxSeconds = std::atof(value);
    else if (key == "--at") options.screenshotAt = std::atof(value);
    else if (key == "--bench") return bench();
    else {
      std::fprintf(stderr, "ui_gallery: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  // A screenshot run has to end by itself, so a time of zero or less counts as not given. `--out
  // a.png --at 0.8` keeps 0.8 for the shot and stops after 1.5 seconds.
  if (!options.screenshotPath.empty() && options.maxSeconds <= 0) options.maxSeconds = 1.5;
  if (!options.screenshotPath.empty() && options.screenshotAt <= 0) options.screenshotAt = 0.5;

  App app;
  app.scenes().add("Gallery", buildGallery);
  app.scenes().loadNow("Gallery");
  SdlHost host(app, options);
  if (!host.open()) {
    std::fprintf(stderr, "ui_gallery: no window\n");
    return 1;
  }
  // Posing waits for the window, so the press is aimed at the layout as it stands once the host is
  // open, and before the first frame that run() shows.
  pose();
  return host.run();
}
