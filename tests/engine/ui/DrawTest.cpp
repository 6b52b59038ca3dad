// Drawing: hierarchy and canvas order, hidden widgets, filled images.
#include "UiFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

class DrawTest : public uitest::UiTest {
protected:
  // Only the active scene's UiSystem fills this fresh batch, at the current Screen size, so
  // widgets kept in the persistent scene are not in the result.
  Batch2D draw() {
    Batch2D batch;
    app.scenes().active()->system<UiSystem>().drawOverlay(batch, Screen::width(), Screen::height());
    return batch;
  }
  // Colours of the drawn quads (first vertex of each group of six), in order.
  static std::vector<float> reds(const Batch2D& b) {
    std::vector<float> out;
    // Plain images give one quad of six vertices each, so the red channel of every sixth vertex
    // works as a tag that tells which widget was drawn.
    for (size_t v = 0; v < b.vertices().size(); v += 6) out.push_back(b.vertices()[v].color.r);
    return out;
  }
  // Adds half the absolute cross product of each triangle, so winding does not matter and any fill
  // shape can be measured. Overlapping triangles would count twice.
  static float area(const Batch2D& b) {
    float total = 0;
    const auto& v = b.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      glm::vec2 a = v[i + 1].position - v[i].position, c = v[i + 2].position - v[i].position;
      total += std::fabs(a.x * c.y - a.y * c.x) * 0.5f;
    }
    return total;
  }
};

TEST_F(DrawTest, ParentsBeforeChildrenSiblingsInOrderCanvasesBySortOrder) {
  build([](Object& c) {
    Image* p = box(c, "P", {0, 0}, {100, 100});
    p->color = {0.1f, 1, 1, 1};
    box(p->object(), "P1", {0, 0}, {10, 10})->color = {0.2f, 1, 1, 1};
    box(p->object(), "P2", {0, 0}, {10, 10})->color = {0.3f, 1, 1, 1};
    box(c, "Q", {0, 0}, {100, 100})->color = {0.4f, 1, 1, 1};
    box(c, "Hidden", {0, 0}, {100, 100})->object().setActive(false);
    box(c, "Clear", {0, 0}, {100, 100})->color = {1, 1, 1, 0};  // invisible, still catches presses
  });
  Scene& scene = *app.scenes().active();
  Canvas* top = UiFactory::canvas(scene, "Top", {1920, 1080}, 0.5f, 5);
  box(top->object(), "T", {0, 0}, {100, 100})->color = {0.5f, 1, 1, 1};
  // Made last but drawn first: the sort order of -1 puts it below the fixture's canvas, while 5
  // puts Top above it.
  Canvas* under = UiFactory::canvas(scene, "Under", {1920, 1080}, 0.5f, -1);
  box(under->object(), "U", {0, 0}, {100, 100})->color = {0.6f, 1, 1, 1};

  // P (0.1) comes before its children (0.2, 0.3), and Q (0.4) follows that whole subtree. Hidden
  // and Clear add no quads.
  std::vector<float> expected{0.6f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(reds(draw()), expected);
  // Presses see the same order from the top.
  EXPECT_EQ(&Ui::raycast({5, 5})->object(), find("T"));
  top->setEnabled(false);
  EXPECT_EQ(&Ui::raycast({5, 5})->object(), find("Clear"));
  EXPECT_EQ(reds(draw()).size(), 5u);
}

TEST_F(DrawTest, ACanvasKeptAcrossSceneLoadsIsStillDrawnAndPressed) {
  build([](Object& c) { box(c, "Kept", {0, 0}, {100, 100})->object().addComponent<uitest::Recorder>(); });
  canvas->object().dontDestroyOnLoad();
  app.scenes().add("Next", [](Scene&) {});
  app.scenes().load("Next");
  frame();
  frame();
  ASSERT_EQ(app.scenes().active()->name(), "Next");
  // The kept canvas is drawn by the persistent scene's own UiSystem, so draw(), which asks the
  // active scene, would miss it.
  UiSystem* persistent = app.scenes().persistent().findSystem<UiSystem>();
  ASSERT_NE(persistent, nullptr);
  Batch2D batch;
  persistent->drawOverlay(batch, 1920, 1080);
  EXPECT_EQ(batch.vertices().size(), 6u);
  Ui::pointerDown(0, {50, 50});
  Ui::pointerUp(0, {50, 50});
  EXPECT_EQ(find("Kept")->getComponent<uitest::Recorder>()->trace(), "d0 u0+");
}

TEST_F(DrawTest, FilledImagesDrawTheirShare) {
  Image* bar = nullptr;
  build([&](Object& c) { bar = box(c, "Image_Health", {100, 100}, {200, 100}); });
  bar->type = Image::Type::Filled;

  // The bar covers x 100 to 300 and y 100 to 200. A quarter filled from the right is 50 wide and
  // starts at 300 - 50 = 250. The 0.625 case is two and a half quadrants: right to bottom, bottom
  // to left, then half of the upper-left one.
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    float x0;  // left edge of what is drawn
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, 100},
      {Image::FillMethod::Horizontal, 1, 0.25f, 250},
      {Image::FillMethod::Vertical, 0, 0.25f, 100},
      {Image::FillMethod::Radial360, 0, 0.25f, 100},   // clockwise from the bottom: the lower-left quarter
      {Image::FillMethod::Radial360, 2, 0.25f, 200},   // from the top: the upper-right quarter
      {Image::FillMethod::Radial360, 1, 0.625f, 100},  // from the right round to the upper-left corner
  };
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->setFillAmount(c.amount);
    Batch2D b = draw();
    EXPECT_NEAR(area(b), 200 * 100 * c.amount, 0.5f) << int(c.method) << " " << c.origin;
    // The start value lies far outside the screen, so a case that draws nothing fails the edge
    // check too.
    float minX = 1e9f;
    for (auto& v : b.vertices()) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, c.x0, 0.01f) << int(c.method) << " " << c.origin;
  }
  bar->setFillAmount(0);
  EXPECT_TRUE(draw().vertices().empty());
  // NaN compares false with both bounds and would slip through a plain clamp, so it is checked
  // apart from the too-large 7.
  bar->setFillAmount(NAN);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  bar->setFillAmount(7);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_NEAR(area(draw()), 200 * 100, 0.5f);
}

}  // namespace
