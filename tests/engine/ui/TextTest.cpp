// Text: rich-text tags to runs, wrapping, alignment, truncation, best fit, the bold face, and the
// glyph quads a text draws.
#include "UiFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

using namespace eng;

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// The runs are expected in text order, without empty ones: three tags opened in a row still give a
// single run for the text inside them.
struct RunCase {
  const char* markup;
  std::vector<TextRun> runs;
};

// The defaults equal the base style of the table, so each expected run names just what its tags
// change.
TextStyle style(float size, glm::vec4 color = kWhite, bool bold = false, bool italic = false) {
  return {size, color, bold, italic};
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
  const TextStyle base = style(14);
  // Hex colours may have three digits, where #00f means 0000ff, or eight, where the last pair is
  // alpha: 80 is 128 / 255.
  const RunCase cases[] = {
      {"plain", {{"plain", base}}},
      {"", {}},
      {"a<b>b</b>c", {{"a", base}, {"b", style(14, kWhite, true)}, {"c", base}}},
      {"<size=70>7</size> ok", {{"7", style(70)}, {" ok", base}}},
      {"<color=red>r</color><color=#00FF0080>g</color>",
       {{"r", style(14, kRed)}, {"g", style(14, {0, 1, 0, 128 / 255.0f})}}},
      {"<color=\"orange\">o</color><color=#00f>b</color>",
       {{"o", style(14, {1, 165 / 255.0f, 0, 1})}, {"b", style(14, {0, 0, 1, 1})}}},
      // The ad countdown message: nested tags, closed in reverse order.
      {"Ad loading in <b><size=70><color=red>5</color></size></b> seconds...",
       {{"Ad loading in ", base}, {"5", style(70, kRed, true)}, {" seconds...", base}}},
      // Closed out of order: each kind closes its own innermost tag.
      {"<b><i>x</b>y</i>", {{"x", style(14, kWhite, true, true)}, {"y", style(14, kWhite, false, true)}}},
      {"<B>caps</B>", {{"caps", style(14, kWhite, true)}}},
      // Not tags: kept as written.
      {"a</b>c", {{"a</b>c", base}}},
      {"<u>x</u>", {{"<u>x</u>", base}}},
      {"<size=abc>x</size>", {{"<size=abc>x</size>", base}}},
      {"<size=0>x", {{"<size=0>x", base}}},
      {"<color=notacolor>x", {{"<color=notacolor>x", base}}},
      {"I <3 it", {{"I <3 it", base}}},
      {"<<b>x</b>", {{"<", base}, {"x", style(14, kWhite, true)}}},
      {"<b>unclosed", {{"unclosed", style(14, kWhite, true)}}},
  };
  for (const RunCase& c : cases) {
    std::vector<TextRun> got = parseRichText(c.markup, base);
    // This must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), c.runs.size()) << c.markup;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.runs[i].text) << c.markup;
      EXPECT_EQ(got[i].style.size, c.runs[i].style.size) << c.markup;
      EXPECT_EQ(got[i].style.bold, c.runs[i].style.bold) << c.markup;
      EXPECT_EQ(got[i].style.italic, c.runs[i].style.italic) << c.markup;
      // Colour channels are compared with a tolerance, as they come from divisions by 255; sizes
      // and flags must match exactly.
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i].style.color[k], c.runs[i].style.color[k], 1e-6f) << c.markup;
    }
  }
  EXPECT_EQ(stripRichText("Ad loading in <b><size=70><color=red>5</color></size></b> seconds..."),
            "Ad loading in 5 seconds...");
}

TEST(RichTextTest, NamedColoursCoverTheUsualNames) {
  for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "grey", "gray", "cyan",
                           "magenta", "purple", "brown", "silver", "lime", "navy"}) {
    // Starting from -1 shows that the parser wrote the alpha itself, since a name carries none.
    glm::vec4 c(-1);
    EXPECT_TRUE(parseColor(name, c)) << name;
    EXPECT_EQ(c.a, 1.0f) << name;
  }
  glm::vec4 c(0.5f);
  // Five digits fit no accepted length, and G is not a hex digit.
  EXPECT_FALSE(parseColor("#12345", c));
  EXPECT_FALSE(parseColor("#GG0000", c));
  EXPECT_EQ(c, glm::vec4(0.5f));  // untouched on failure
}

class TextLayoutTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the tests can use the font without
  // checking it.
  void SetUp() override {
    Log::setEcho(false);
    font = Font::defaultFont();
    ASSERT_NE(font, nullptr) << "assets/fonts/DejaVuSans.ttf must be found";
  }
  // Zero means no limit: a width of 0 turns wrapping off, and with a height of 0 no lines are cut.
  TextSettings settings(float width, float height = 0) {
    TextSettings s;
    s.font = font;
    s.style.size = 20;
    s.extents = {width, height};
    return s;
  }
  // Gives the width of the text on one unwrapped line. Cases build their box widths from it, so
  // they hold no numbers that depend on the font's metrics.
  float measure(const std::string& text) {
    TextSettings s = settings(0);
    s.horizontalOverflow = HorizontalOverflow::Overflow;
    return layoutText(text, s).size.x;
  }
  static std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (auto& line : l.lines) out.push_back(line.text);
    return out;
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsHardBreaks) {
  using Lines = std::vector<std::string>;
  // The half unit added to a measured width leaves room for rounding. The last case takes it away
  // instead: "bold words" then just fails to fit, so every word gets its own line.
  struct Case {
    std::string text;
    float width;
    Lines expected;
  } cases[] = {
      {"hello world foo", measure("hello world") + 0.5f, {"hello world", "foo"}},
      {"hello world foo", measure("world foo") + 0.5f, {"hello", "world foo"}},
      {"hello world foo", 0, {"hello world foo"}},  // no width: no wrapping
      {"abcdefghij", measure("abcde") + 0.5f, {"abcde", "fghij"}},
      {"one\ntwo three", measure("two three") + 0.5f, {"one", "two three"}},
      {"a\n\nb", 1000, {"a", "", "b"}},
      {"  indented", 1000, {"  indented"}},
      {"<b>bold</b> words wrap", measure("bold words") - 0.5f, {"bold", "words", "wrap"}},
  };
  for (const Case& c : cases) {
    TextLayout l = layoutText(c.text, settings(c.width));
    EXPECT_EQ(lines(l), c.expected) << c.text << " in " << c.width;
    for (auto& line : l.lines) {
      // A width of 0 stands for no limit, so there is nothing to compare the lines with.
      if (c.width > 0) {
        EXPECT_LE(line.width, c.width + 0.01f) << c.text;
      }
    }
  }

  // The bold face is used for bold text, and it is wider.
  EXPECT_GT(measure("<b>Bold</b>"), measure("Bold"));
  EXPECT_TRUE(font->hasBoldFace());
  // Bigger tags make a taller line.
  EXPECT_GT(layoutText("<size=40>big</size>", settings(0)).size.y, layoutText("big", settings(0)).size.y);
}

TEST_F(TextLayoutTest, AlignsTruncatesAndNeverFailsOnBadInput) {
  TextSettings s = settings(400, 200);
  s.alignment = TextAnchor::MiddleCenter;
  TextLayout centred = layoutText("mid", s);
  ASSERT_EQ(centred.lines.size(), 1u);
  EXPECT_NEAR(centred.glyphs[0].pen.x, (400 - centred.lines[0].width) / 2, 0.01f);
  float lineHeight = centred.lines[0].height;
  // The y axis points up. The centred line has its top at (200 + lineHeight) / 2, and the baseline
  // lies one ascent below that.
  EXPECT_NEAR(centred.lines[0].baseline, (200 + lineHeight) / 2 - font->ascent(20), 0.01f);

  s.alignment = TextAnchor::LowerRight;
  TextLayout right = layoutText("end", s);
  // Right alignment puts the end of the line, not its first pen position, on the box edge at 400.
  EXPECT_NEAR(right.glyphs[0].pen.x + right.lines[0].width, 400, 0.01f);

  // Three lines in a box one and a half lines tall: one line shows.
  TextSettings small = settings(400, lineHeight * 1.5f);
  TextLayout cut = layoutText("one\ntwo\nthree", small);
  EXPECT_EQ(lines(cut), std::vector<std::string>{"one"});
  EXPECT_TRUE(cut.truncated);
  // With overflow allowed, the same short box no longer drops the second and third lines.
  small.verticalOverflow = VerticalOverflow::Overflow;
  EXPECT_EQ(layoutText("one\ntwo\nthree", small).lines.size(), 3u);

  // Broken UTF-8, absurd sizes, no font: an answer, no crash.
  EXPECT_EQ(layoutText("a\xff\xc3", settings(100)).lines.size(), 1u);
  TextSettings huge = settings(100);
  // These two calls have no expectation on the result; returning at all is what is tested, for a
  // huge size and for NaN.
  huge.style.size = 1e30f;
  layoutText("x", huge);
  huge.style.size = NAN;
  layoutText("x", huge);
  TextSettings none = settings(100);
  none.font = nullptr;
  EXPECT_TRUE(layoutText("x", none).lines.empty());
}

class TextDrawTest : public uitest::UiTest {};

TEST_F(TextDrawTest, DrawsSharpGlyphQuadsFromTheAtlasScaledWithTheCanvas) {
  Text* label = nullptr;
  build([&](Object& c) {
    label = UiFactory::text(&c, "Text_Coin", "<color=red>1</color>2", 40, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
    label->getComponent<RectTransform>()->place({0, 0}, {100, 100}, {400, 80});
  });
  // Draws the UI once and returns the height of each glyph quad, in drawing order. The colours are
  // gathered only when a list is passed, so the second call can give null.
  auto glyphHeights = [&](std::vector<glm::vec4>* colours) {
    Batch2D batch;
    app.scenes().active()->system<UiSystem>().draw(batch);
    std::vector<float> heights;
    for (const Batch2D::Run& run : batch.runs()) {
      EXPECT_NE(run.texture, nullptr);
      // The atlas stores coverage alone, so the tag's colour has to arrive through the vertices.
      EXPECT_EQ(run.texture->format(), Texture::Format::Alpha8);
      for (size_t v = run.first; v < run.first + run.count; v += 6) {
        const auto& q = batch.vertices();
        // The first and third vertex of a quad are opposite corners, so their difference in y is
        // its height.
        heights.push_back(q[v + 2].position.y - q[v].position.y);
        if (colours) colours->push_back(q[v].color);
        // Glyphs sit on whole pixels.
        EXPECT_EQ(q[v].position.x, std::round(q[v].position.x));
        EXPECT_EQ(q[v].position.y, std::round(q[v].position.y));
      }
    }
    return heights;
  };
  std::vector<glm::vec4> colours;
  std::vector<float> at1 = glyphHeights(&colours);
  ASSERT_EQ(at1.size(), 2u);
  EXPECT_EQ(colours[0], kRed);
  EXPECT_EQ(colours[1], kWhite);

  Screen::setSize(3840, 2160);  // twice the reference: glyphs rasterised twice as tall
  std::vector<float> at2 = glyphHeights(nullptr);
  ASSERT_EQ(at2.size(), 2u);
  // Quads cover whole pixels, so rounding at both sizes keeps the ratio from being exactly two.
  EXPECT_NEAR(at2[0], 2 * at1[0], 2.0f);

  // The atlas holds the rasterised coverage.
  const Texture* atlas = nullptr;
  {
    Batch2D batch;
    app.scenes().active()->system<UiSystem>().draw(batch);
    // The run holds a plain pointer, read after the batch is gone, so the page has to belong to
    // something that outlives the batch.
    atlas = batch.runs().at(0).texture;
  }
  size_t covered = 0;
  // Counts the pixels that are more than half covered, so an atlas that was allocated but never
  // filled fails.
  for (auto p : atlas->pixels()) covered += p > 128;
  EXPECT_GT(covered, 100u);
}

TEST_F(TextDrawTest, AFullAtlasStartsOverAndEveryGlyphIsStillDrawn) {
  // Big glyphs in many shapes (Latin, Greek, Cyrillic): more than the atlas pages hold at once.
  std::string texts[2];
  size_t glyphs = 0;
  // Jumps from 0x7E to 0xC0, past the control characters. That gives 94 + 64 = 158 characters, and
  // the counter rises once per appended character.
  for (char32_t cp = '!'; cp <= 0xFF; ++cp, ++glyphs) {
    if (cp == 0x7F) cp = 0xC0;
    utf8::append(texts[0], cp);
  }
  // 25 Greek letters, then a jump to 64 Cyrillic ones. With the first text that makes 247 glyphs,
  // so 1482 vertices are expected; the line break between the texts draws none.
  for (char32_t cp = 0x3B1; cp <= 0x44F; ++cp, ++glyphs) {
    if (cp == 0x3CA) cp = 0x410;
    utf8::append(texts[1], cp);
  }
  build([&](Object& c) {
    // One text: it fills the atlas by itself, so the atlas starts over in the middle of its glyphs.
    Text* t = UiFactory::text(&c, "Big", texts[0] + "\n" + texts[1], 128);
    // Without this the long lines would wrap at 1000 units, and lines beyond the height of the box
    // could be cut, which would upset the glyph count.
    t->horizontalOverflow = HorizontalOverflow::Overflow;
    t->getComponent<RectTransform>()->place({0, 0}, {0, 0}, {1000, 400});
  });
  Screen::setSize(3840, 2160);  // 256-pixel glyphs
  std::uint32_t before = Font::defaultFont()->generation();
  // Repeated because later draws begin with an atlas that is already in use, while the first one
  // may find it nearly empty.
  for (int frameNo = 0; frameNo < 4; ++frameNo) {
    Batch2D batch;
    app.scenes().active()->system<UiSystem>().draw(batch);
    EXPECT_EQ(batch.vertices().size(), glyphs * 6) << frameNo;
    size_t inked = 0;
    for (const Batch2D::Run& run : batch.runs()) {
      ASSERT_EQ(run.texture->width(), Font::kPageSize);  // the page is alive
      for (auto p : run.texture->pixels()) inked += p != 0;
    }
    EXPECT_GT(inked, 0u);
  }
  // Proves that the atlas really did start over; if all glyphs fitted at once, the checks above
  // would pass without testing that.
  EXPECT_GT(Font::defaultFont()->generation(), before);
}

TEST_F(TextDrawTest, BestFitPicksTheLargestSizeThatFits) {
  Text* t = nullptr;
  build([&](Object& c) {
    t = UiFactory::text(&c, "Fit", "a fairly long line of text", 14);
    t->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 200});
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 60;
  });
  // The exact size depends on the font, so only the allowed range and the fit are checked.
  float wide = t->usedFontSize();
  EXPECT_GE(wide, 8);
  EXPECT_LE(wide, 60);
  EXPECT_FALSE(t->layout().truncated);
  EXPECT_LE(t->layout().size.y, 200.01f);

  // Half the box in both directions, so the size picked before must shrink. The next checks also
  // show that a resize is noticed without a frame in between.
  t->getComponent<RectTransform>()->setSizeDelta({150, 100});
  float narrow = t->usedFontSize();
  EXPECT_LT(narrow, wide);
  EXPECT_LE(t->layout().size.y, 100.01f);

  t->getComponent<RectTransform>()->setSizeDelta({5, 5});  // nothing fits: the smallest size
  EXPECT_EQ(t->usedFontSize(), 8);
}

}  // namespace
