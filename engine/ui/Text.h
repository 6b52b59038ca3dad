#pragma once
// A text in its rectangle: font, size (canvas units), colour, alignment, wrapping or overflow,
// optional best fit (largest size in [minSize, maxSize] that fits), rich-text tags.
// The layout is cached and redone only when something it depends on changes.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Font;

class Text : public Graphic {
public:
  enum class FontStyle { Normal, Bold, Italic, BoldItalic };

  Text();

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  std::shared_ptr<Font> font;  // the default font when created
  float fontSize = 14.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  bool richText = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  float minSize = 10.0f;
  float maxSize = 40.0f;
  // An input field shows its caret at the end of the text.
  bool showCaret = false;

  // The layout in the current rectangle (size after best fit, in canvas units).
  const TextLayout& layout();
  // The size the text takes unwrapped (its widest line and its height), in canvas units.
  glm::vec2 preferredSize();
  // The size used (fontSize, or the best-fit size).
  float usedFontSize();

  void draw(UiDrawContext& ctx) override;

private:
  TextSettings settings(float size) const;
  void relayout();

  std::string text_;
  // Cache key of the layout.
  std::string laidText_;
  TextSettings laidSettings_;
  bool laidBestFit_ = false;
  float laidMin_ = 0, laidMax_ = 0;
  bool laidValid_ = false;
  TextLayout layout_;
  float usedSize_ = 0;

  struct Quad {
    Rect rect;  // rectangle space
    glm::vec4 uv, color;
    const Texture* texture;
    bool italic;
    float baseline;
    int pixelWidth, pixelHeight;
  };
  std::vector<Quad> quads_;
  float quadsPpu_ = 0;
  std::uint32_t quadsGeneration_ = 0;
  bool quadsValid_ = false;
};

}  // namespace eng
