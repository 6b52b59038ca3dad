// Layout: anchors, pivots and margins on a landscape screen and a tall phone, the canvas scale,
// re-parenting at run time, game code moving the Transform itself, scaled widgets.
#include "UiFixture.h"
#include "engine/ui/KeepClear.h"
#include "engine/ui/SafeArea.h"

#include <cmath>

using namespace eng;

namespace {

// The lambdas below capture nothing and so convert to these plain function pointers, which lets
// one table serve each screen size.
struct Expected {
  const char* name;
  // Screen rectangle as a function of the screen size (W, H) and the canvas scale s.
  float (*x)(float W, float H, float s);
  float (*y)(float W, float H, float s);
  float (*w)(float W, float H, float s);
  float (*h)(float W, float H, float s);
};

class LayoutTest : public uitest::UiTest {};

// The label is added to each of the four checks, because a bare number would not tell which widget
// and screen failed.
void expectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

// The expected values show that place() uses its anchor as the pivot too. Button_Pause hangs from
// the top-right corner by its own top-right corner: 20 units of offset plus 100 of width put its
// left edge at W - 120s.
TEST_F(LayoutTest, AnchoredWidgetsFollowTheScreenAndTheCanvasScale) {
  build([](Object& c) {
    UiFactory::image(&c, "Joystick")->getComponent<RectTransform>()->place({0, 0}, {50, 50}, {200, 200});
    UiFactory::image(&c, "Button_Pause")->getComponent<RectTransform>()->place({1, 1}, {-20, -20}, {100, 100});
    UiFactory::image(&c, "Centre")->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 100});
    Image* panel = UiFactory::panel(&c, "Panel");
    // The margins run left, bottom, right, top: the width loses 10 + 30 = 40 units and the height
    // 20 + 40 = 60.
    panel->getComponent<RectTransform>()->stretch(10, 20, 30, 40);
    // Anchored to the panel, not the canvas. The panel's right edge is at W - 30s, so the offset
    // of 5 and the width of 50 give a left edge at W - 85s; the bottom is 20 + 5 = 25 units up.
    UiFactory::image(&panel->object(), "Corner")->getComponent<RectTransform>()->place({1, 0}, {-5, 5}, {50, 50});
    auto* bar = UiFactory::image(&c, "TopBar")->getComponent<RectTransform>();
    // The size delta is added to the span between the anchors. Horizontally that span is the full
    // width, so 0 keeps it; vertically it is nothing, so 80 is the whole height. The pivot at the
    // top makes the bar hang down from the screen edge.
    bar->setAnchors({0, 1}, {1, 1});
    bar->setPivot({0.5f, 1});
    bar->setSizeDelta({0, 80});
  });

  const Expected table[] = {
      {"Joystick", [](float, float, float s) { return 50 * s; }, [](float, float, float s) { return 50 * s; },
       [](float, float, float s) { return 200 * s; }, [](float, float, float s) { return 200 * s; }},
      {"Button_Pause", [](float W, float, float s) { return W - 120 * s; },
       [](float, float H, float s) { return H - 120 * s; }, [](float, float, float s) { return 100 * s; },
       [](float, float, float s) { return 100 * s; }},
      {"Centre", [](float W, float, float s) { return W / 2 - 150 * s; },
       [](float, float H, float s) { return H / 2 - 50 * s; }, [](float, float, float s) { return 300 * s; },
       [](float, float, float s) { return 100 * s; }},
      {"Panel", [](float, float, float s) { return 10 * s; }, [](float, float, float s) { return 20 * s; },
       [](float W, float, float s) { return W - 40 * s; }, [](float, float H, float s) { return H - 60 * s; }},
      {"Corner", [](float W, float, float s) { return W - 85 * s; }, [](float, float, float s) { return 25 * s; },
       [](float, float, float s) { return 50 * s; }, [](float, float, float s) { return 50 * s; }},
      {"TopBar", [](float, float, float) { return 0.0f; }, [](float, float H, float s) { return H - 80 * s; },
       [](float W, float, float) { return W; }, [](float, float, float s) { return 80 * s; }},
  };

  // A match of 0.5 gives the geometric mean of the width and height ratios. For 1080x2340 that is
  // sqrt(1080/1920 * 2340/1080); the 1080s cancel, leaving sqrt(2340/1920), about 1.104.
  struct ScreenCase {
    int w, h;
    float scale;  // expected canvas scale with match 0.5
  } screens[] = {{1920, 1080, 1.0f}, {1080, 2340, std::sqrt(2340.0f / 1920.0f)}};

  for (const ScreenCase& sc : screens) {
    // No frame runs between the resize and the checks, so scale and rectangles must already follow
    // the new size when they are read.
    Screen::setSize(sc.w, sc.h);
    ASSERT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, sc.w / sc.scale, 0.01f);
    for (const Expected& e : table) {
      std::string what = std::string(e.name) + " at " + std::to_string(sc.w) + "x" + std::to_string(sc.h);
      Rect r = find(e.name)->getComponent<RectTransform>()->screenRect();
      float W = float(sc.w), H = float(sc.h), s = sc.scale;
      expectRect(r, e.x(W, H, s), e.y(W, H, s), e.w(W, H, s), e.h(W, H, s), what);
    }
  }

  // Matching the width or the height alone.
  Screen::setSize(1080, 2340);
  // At 0 only the width ratio counts (0.5625), at 1 only the height ratio (about 2.167).
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 1920.0f, 1e-5f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 2340.0f / 1080.0f, 1e-5f);
  canvas->referenceResolution = {0, 1080};  // unusable: no scaling rather than a broken layout
  EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(LayoutTest, ReparentingKeepsTheScreenPlaceAndThenFollowsTheNewParent) {
  RectTransform* joystick = nullptr;
  RectTransform* heli = nullptr;
  build([&](Object& c) {
    Image* character = UiFactory::panel(&c, "CharacterPanel");
    Image* helicopter = UiFactory::panel(&c, "HelicopterPanel");
    heli = helicopter->getComponent<RectTransform>();
    heli->setAnchors({0.5f, 0}, {1, 1});  // the right half
    heli->setSizeDelta({0, 0});
    heli->setAnchoredPosition({0, 0});
    joystick = UiFactory::image(&character->object(), "Joystick")->getComponent<RectTransform>();
    joystick->place({1, 0}, {-100, 100}, {200, 200});  // near the bottom-right corner
  });
  Rect before = joystick->screenRect();
  // The true argument keeps the place on screen, so the anchored position is worked out again
  // against the new parent.
  joystick->transform().setParent(&heli->transform(), true);
  expectRect(joystick->screenRect(), before.x, before.y, before.width, before.height, "after the move");
  EXPECT_EQ(find("Joystick")->parent()->name(), "HelicopterPanel");
  // The right half ends where the screen ends, so the offset from the corner anchor is the same.
  EXPECT_NEAR(joystick->anchoredPosition().x, -100, 0.01f);
  // Both panels share the bottom-right screen corner, which is why the offset stays (-100, 100)
  // although the parent is now half as wide.
  EXPECT_NEAR(joystick->anchoredPosition().y, 100, 0.01f);

  // A narrower half moves the corner: the joystick goes with it.
  heli->setAnchors({0.5f, 0}, {0.75f, 1});
  // The helicopter panel's right edge goes from 1920 to 1440, and the corner anchor takes the
  // joystick 480 pixels to the left with it.
  Rect narrowed = joystick->screenRect();
  EXPECT_NEAR(narrowed.x, before.x - 1920 * 0.25f, 0.01f);

  // Hiding the old parent does not hide the joystick any more.
  find("CharacterPanel")->setActive(false);
  EXPECT_TRUE(joystick->object().activeInHierarchy());
}

TEST_F(LayoutTest, GameCodeMayMoveTheTransformOrTheScreenPosition) {
  RectTransform* stick = nullptr;
  build([&](Object& c) {
    stick = UiFactory::image(&c, "Stick")->getComponent<RectTransform>();
    stick->place({0, 0}, {150, 150}, {100, 100});
  });
  // With the anchor at the bottom-left corner and a scale of 1, the position set on the Transform
  // and the anchored position are the same numbers. The pivot is that corner too, so the rectangle
  // also starts at 300.
  stick->transform().setPosition({300, 400, 0});
  EXPECT_NEAR(stick->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(stick->anchoredPosition().y, 400, 1e-3f);
  EXPECT_NEAR(stick->screenRect().x, 300, 1e-3f);

  Screen::setSize(1080, 2340);
  float s = canvas->scaleFactor();
  EXPECT_NEAR(stick->screenPosition().x, 300 * s, 1e-3f);  // the anchored position holds
  // The opposite direction: screen pixels are divided by the scale of about 1.104, so 500 is
  // stored as an anchored x of about 453.
  stick->setScreenPosition({500, 700});
  EXPECT_NEAR(stick->screenPosition().x, 500, 1e-3f);
  EXPECT_NEAR(stick->screenPosition().y, 700, 1e-3f);
  EXPECT_NEAR(stick->anchoredPosition().x, 500 / s, 1e-3f);

  glm::vec2 local;
  // Local coordinates are canvas units measured from the pivot, so a point 10 * s pixels to its
  // right comes back as 10.
  ASSERT_TRUE(stick->screenPointToLocal({500 + 10 * s, 700}, local));
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);

  // Non-finite input is ignored.
  stick->setAnchoredPosition({NAN, 0});
  stick->setScreenPosition({INFINITY, 0});
  EXPECT_NEAR(stick->screenPosition().x, 500, 1e-3f);
}

TEST_F(LayoutTest, ScaledWidgetsShrinkAroundTheirPivotAndCatchPressesWhereTheyAre) {
  Image* popup = nullptr;
  build([&](Object& c) {
    popup = UiFactory::image(&c, "Panel_ObjectiveDone");
    popup->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {400, 200});
  });
  popup->transform().setLocalScale({0.5f, 0.5f, 1});
  Rect r = popup->getComponent<RectTransform>()->screenRect();
  expectRect(r, 960 - 100, 540 - 50, 200, 100, "half size");
  // 90 pixels from the pivot is inside the scaled half width of 100. The next point, at 150, is
  // outside it but would be inside the unscaled half width of 200, so it tells whether presses use
  // the scale.
  EXPECT_EQ(Ui::raycast({960 + 90, 540}), popup);
  EXPECT_EQ(Ui::raycast({960 + 150, 540}), nullptr);

  popup->transform().setLocalScale({0, 0, 1});  // squashed to nothing (the start of a pop-in)
  glm::vec2 local;
  // A zero scale cannot be inverted, so the conversion has to report failure, and even a press
  // exactly on the pivot finds nothing.
  EXPECT_FALSE(popup->getComponent<RectTransform>()->screenPointToLocal({960, 540}, local));
  EXPECT_EQ(Ui::raycast({960, 540}), nullptr);
}

}  // namespace

namespace {

struct SafeAreaTest : uitest::UiTest {
  eng::Reservation reserved;
  int id = 0;
  void SetUp() override {
    UiTest::SetUp();
    id = eng::SafeArea::addReserver([this] { return reserved; });
  }
};

bool same(const eng::Rect& a, const eng::Rect& b) {
  return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.width - b.width) < 0.5f &&
         std::abs(a.height - b.height) < 0.5f;
}

}  // namespace

// A reserved strip takes its edge from every canvas honouring it, at once; a card that keeps clear
// steps beside a spot, shrinking only when the free side is too small, and goes home when it goes.
TEST_F(SafeAreaTest, CanvasesLayOutInWhatTheStripsLeaveAndCardsStepAsideFromSpots) {
  eng::RectTransform* card = nullptr;
  eng::RectTransform* corner = nullptr;
  build([&](Object& c) {
    card = UiFactory::image(&c, "Card")->getComponent<RectTransform>();
    card->place({0.5f, 0.5f}, {0, 0}, {600, 400});
    card->object().addComponent<eng::KeepClear>()->margin = 0;
    corner = UiFactory::image(&c, "Pause")->getComponent<RectTransform>();
    corner->place({1, 1}, {0, 0}, {100, 100});
  });
  struct Case {
    eng::ScreenInsets strips;
    std::vector<eng::Rect> spots;
    eng::Rect card;  // where the card ends (screen pixels, 1920 x 1080)
  };
  const float s = std::sqrt(1.0f * (880.0f / 1080.0f));  // the canvas scale under a 200 px strip
  const Case cases[] = {
      {{}, {}, {660, 340, 600, 400}},
      // Under a strip the canvas is 880 px tall: the card keeps the middle of what is left.
      {{0, 0, 0, 200}, {}, {960 - 300 * s, 440 - 200 * s, 600 * s, 400 * s}},
      // A spot at the right: the card is centred in the free side at the left, at full size.
      {{}, {{1200, 200, 720, 600}}, {300, 340, 600, 400}},
      // A spot leaving 500 px at the left and 420 at the right: the card shrinks into the left.
      {{}, {{500, 0, 1000, 1080}}, {0, 540 - 400 * 500.0f / 600 / 2, 500, 400 * 500.0f / 600}},
      // Gone again: back home.
      {{}, {}, {660, 340, 600, 400}},
  };
  for (const Case& c : cases) {
    reserved = {c.strips, c.spots};
    frame();
    eng::Rect got = card->screenRect();
    EXPECT_TRUE(same(got, c.card)) << got.x << " " << got.y << " " << got.width << " " << got.height;
    // A widget pinned to the top right corner stays below the strip.
    eng::Rect pause = corner->screenRect();
    EXPECT_NEAR(pause.y + pause.height, 1080 - c.strips.top, 0.5f);
  }
  eng::SafeArea::removeReserver(id);
  EXPECT_EQ(eng::SafeArea::insets().top, 0.0f);
}
