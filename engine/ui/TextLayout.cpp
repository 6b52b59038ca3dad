/*
 * Turns a text and its settings into positioned glyphs and lines. Data flows one way: styled runs
 * become one flat array of measured characters, the characters are grouped into words, the words
 * are broken into lines, the lines get heights and ascents, and the lines that fit are placed.
 * Words and lines refer to characters by index, and characters refer to run styles by index, so
 * neither array may be reordered before placement ends. No state outlives a call.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {
struct Char {
  char32_t cp;
  size_t style;  // index into the run styles
  float advance;
};

struct Word {  // a run of non-space characters, or of spaces, or one line break
  enum Kind { Text, Space, Break } kind;
  size_t first, count;
  float width;
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }


// The characters of the runs with their advances (kerning folded into the one before).
struct Measured {
  std::vector<TextStyle> styles;
  std::vector<Char> chars;
};

Measured measure(const std::vector<TextRun>& runs, Font& font) {
  Measured m;
  for (auto& run : runs) {
    m.styles.push_back(run.style);
    Font& face = font.face(run.style.bold);
    char32_t prev = 0;
    for (size_t i = 0; i < run.text.size();) {
      char32_t cp = utf8::next(run.text, i);
      // Dropping it makes "\r\n" a single break, and leaves `prev` alone so kerning works as if it
      // were absent.
      if (cp == '\r') continue;
      float adv = 0;
      if (cp == '\t') adv = face.advance(' ', run.style.size) * 4;
      else if (cp != '\n') adv = face.advance(cp, run.style.size);
      // `prev` starts at 0 for each run, so no kerning crosses a run boundary. An advance of 10
      // followed by a kerning of -1 leaves the earlier character 9 wide.
      if (prev && cp != '\n' && !m.chars.empty()) m.chars.back().advance += face.kerning(prev, cp, run.style.size);
      prev = cp == '\n' ? 0 : cp;
      m.chars.push_back({cp, m.styles.size() - 1, adv});
    }
  }
  return m;
}

// Words, spaces and breaks.
std::vector<Word> splitWords(const std::vector<Char>& chars) {
  std::vector<Word> words;
  for (size_t i = 0; i < chars.size();) {
    if (chars[i].cp == '\n') {
      words.push_back({Word::Break, i, 1, 0});
      ++i;
      continue;
    }
    bool space = isSpace(chars[i].cp);
    Word w{space ? Word::Space : Word::Text, i, 0, 0};
    // The first character always matches its own class, so each word takes at least one character
    // and the outer loop advances.
    while (i < chars.size() && chars[i].cp != '\n' && isSpace(chars[i].cp) == space) {
      w.width += chars[i].advance;
      ++w.count;
      ++i;
    }
    words.push_back(w);
  }
  return words;
}

struct Line {
  std::vector<size_t> chars;
  float width = 0;
};

// Greedy lines: spaces wait until a word follows on the same line; a word wider than the line
// is cut between characters. A limit <= 0 never wraps.
std::vector<Line> breakLines(const std::vector<Word>& words, const std::vector<Char>& chars, float limit) {
  bool wrap = limit > 0;
  std::vector<Line> lines(1);
  std::vector<size_t> pendingSpaces;
  float pendingWidth = 0;
  auto place = [&](size_t c) {
    lines.back().chars.push_back(c);
    lines.back().width += chars[c].advance;
  };
  auto flushSpaces = [&] {
    for (size_t c : pendingSpaces) place(c);
    pendingSpaces.clear();
    pendingWidth = 0;
  };
  for (const Word& w : words) {
    if (w.kind == Word::Break) {
      // Spaces before an explicit break stay on the line and count in its width, even past the
      // limit; only a wrap drops them. The new line stays empty if nothing follows, so "a\n" makes
      // two lines.
      flushSpaces();
      lines.emplace_back();
      continue;
    }
    if (w.kind == Word::Space) {
      for (size_t k = 0; k < w.count; ++k) pendingSpaces.push_back(w.first + k);
      pendingWidth += w.width;
      continue;
    }
    bool lineEmpty = lines.back().chars.empty();
    // With a limit of 100, a line of 60, spaces of 5 and a word of 40 make 105, so the word wraps
    // and the spaces vanish; a word of 35 fits exactly. On an empty line the test is skipped,
    // which keeps leading spaces as indentation.
    if (wrap && !lineEmpty && lines.back().width + pendingWidth + w.width > limit) {
      pendingSpaces.clear();
      pendingWidth = 0;
      lines.emplace_back();
    } else {
      flushSpaces();
    }
    for (size_t k = 0; k < w.count; ++k) {
      size_t c = w.first + k;
      // With a limit of 25 and advances of 10, a five-character word splits 2, 2, 1. The non-empty
      // test lets a character wider than the limit take a line of its own instead of leaving a
      // blank line before it.
      if (wrap && !lines.back().chars.empty() && lines.back().width + chars[c].advance > limit) lines.emplace_back();
      place(c);
    }
  }
  // Spaces ending the text are placed too, so the end position used for a caret lies after them.
  flushSpaces();
  return lines;
}

// Line heights (spacing applied) and ascents follow the largest size on the line.
struct LineMetrics {
  std::vector<float> heights, ascents;
  float total = 0, widest = 0;
};

LineMetrics measureLines(const std::vector<Line>& lines, const Measured& m, Font& font, float baseSize, float spacing) {
  LineMetrics out;
  for (auto& l : lines) {
    float h = 0, a = 0;
    for (size_t c : l.chars) {
      const TextStyle& st = m.styles[m.chars[c].style];
      Font& face = font.face(st.bold);
      h = std::max(h, face.lineHeight(st.size));
      a = std::max(a, face.ascent(st.size));
    }
    // A blank line has no characters to measure, so it takes the base size and still occupies
    // height.
    if (l.chars.empty()) {
      h = font.lineHeight(baseSize);
      a = font.ascent(baseSize);
    }
    // Spacing scales the height but not the ascent, so the extra room falls below the baseline.
    out.heights.push_back(h * spacing);
    out.ascents.push_back(a);
    out.total += h * spacing;
    out.widest = std::max(out.widest, l.width);
  }
  return out;
}

// The glyphs of the first `shown` lines, aligned in the rectangle.
void placeLines(const std::vector<Line>& lines, size_t shown, const LineMetrics& lm, float total, const Measured& m,
                const TextSettings& s, TextLayout& out) {
  // Relies on TextAnchor listing three columns per row, from upper to lower: MiddleRight is 5,
  // giving column 2 and row 1.
  int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
  // This is the top edge of the text block, with y up. For a rectangle 100 high and a total of 40
  // it is 100, 70 or 40 for the upper, middle and lower rows.
  float top = row == 0 ? s.extents.y : row == 1 ? (s.extents.y + total) * 0.5f : total;
  float y = top;
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    TextLine tl;
    tl.width = l.width;
    tl.height = lm.heights[li];
    tl.baseline = y - lm.ascents[li];
    tl.firstGlyph = out.glyphs.size();
    // A line wider than the rectangle sticks out: 120 in 100 starts at -10 when centred and at -20
    // when right-aligned.
    float x = col == 0 ? 0.0f : col == 1 ? (s.extents.x - l.width) * 0.5f : s.extents.x - l.width;
    for (size_t c : l.chars) {
      const Char& ch = m.chars[c];
      const TextStyle& st = m.styles[ch.style];
      utf8::append(tl.text, ch.cp);
      // Spaces yield no glyph but stay in the line's text and still move the pen.
      if (!isSpace(ch.cp)) out.glyphs.push_back({ch.cp, {x, tl.baseline}, st.size, st.color, st.bold, st.italic});
      x += ch.advance;
    }
    tl.glyphCount = out.glyphs.size() - tl.firstGlyph;
    // Overwritten for each line, so the last line shown decides the end position.
    out.endX = x;
    out.endBaseline = tl.baseline;
    out.endHeight = tl.height;
    out.lines.push_back(std::move(tl));
    y -= lm.heights[li];
  }
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextSettings& s) {
  TextLayout out;
  if (!s.font) return out;
  Font& font = *s.font;
  TextStyle base = s.style;
  if (!std::isfinite(base.size) || base.size < 0) base.size = 0;

  std::vector<TextRun> runs = s.richText ? parseRichText(text, base) : std::vector<TextRun>{{std::string(text), base}};
  Measured m = measure(runs, font);
  float limit = s.horizontalOverflow == HorizontalOverflow::Wrap && s.extents.x > 0 ? s.extents.x : 0.0f;
  std::vector<Line> lines = breakLines(splitWords(m.chars), m.chars, limit);
  float spacing = std::isfinite(s.lineSpacing) && s.lineSpacing > 0 ? s.lineSpacing : 1.0f;
  LineMetrics lm = measureLines(lines, m, font, base.size, spacing);
  out.size = {lm.widest, lm.total};

  size_t shown = lines.size();
  float total = lm.total;
  if (s.verticalOverflow == VerticalOverflow::Truncate && s.extents.y > 0) {
    float used = 0;
    shown = 0;
    // The first line always shows, so a slightly small box never blanks its text.
    while (shown < lines.size() && (shown == 0 || used + lm.heights[shown] <= s.extents.y + 0.01f))
      used += lm.heights[shown++];
    out.truncated = shown < lines.size();
    // Alignment uses the height of the shown lines alone, while `out.size` keeps that of all
    // lines.
    total = used;
  }
  placeLines(lines, shown, lm, total, m, s, out);
  return out;
}

}  // namespace eng
