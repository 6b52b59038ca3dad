#pragma once
// Lays text out in a rectangle: rich-text runs, word wrapping (long words break between
// characters), explicit line breaks, nine alignments, vertical truncation. Positions are in the
// rectangle's space (origin bottom-left, y up) and in the units of the font size.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichText.h"

namespace eng {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
  std::shared_ptr<Font> font;
  TextStyle style;  // size, colour, bold, italic of unmarked text
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1.0f;
  glm::vec2 extents{0.0f};  // the rectangle; a width <= 0 never wraps
};

struct LaidGlyph {
  char32_t codepoint;
  glm::vec2 pen;  // baseline origin of the glyph
  float size;
  glm::vec4 color;
  bool bold, italic;
};

struct TextLine {
  std::string text;  // the line's characters, without the trailing spaces of a wrap
  float width = 0;
  float height = 0;
  float baseline = 0;  // y of the baseline
  size_t firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // visible lines only
  std::vector<TextLine> lines;    // visible lines only
  glm::vec2 size{0.0f};           // widest line, total height (of every line, shown or not)
  bool truncated = false;         // lines were dropped to fit the height
  float endX = 0, endBaseline = 0, endHeight = 0;  // where a caret after the text goes
};

// Without a font the layout is empty.
TextLayout layoutText(std::string_view text, const TextSettings& settings);

}  // namespace eng
