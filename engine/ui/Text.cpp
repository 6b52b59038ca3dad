/*
 * Lays out a string in its rectangle and draws it as textured glyph quads, with an optional caret
 * at the end. Two caches save work: relayout() rebuilds the layout when the text or settings
 * differ from those last used, and draw() rebuilds the quads when the layout, the canvas scale or
 * the font atlas changed. Quads are stored in rectangle units, so moving or tinting the text needs
 * neither rebuilt.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
bool sameSettings(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.style == b.style && a.richText == b.richText && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.extents == b.extents;
}

// Non-finite or negative sizes become the fallback, and sizes stop at 1000.
float sane(float v, float fallback) { return std::isfinite(v) && v >= 0 ? std::min(v, 1000.0f) : fallback; }
}  // namespace

Text::Text() : font(Font::defaultFont()) {
  // Labels do not catch pointers unless asked to: a caption over a button leaves the press to it.
  raycastTarget = false;
}

TextSettings Text::settings(float size) const {
  TextSettings s;
  s.font = font;
  s.style.size = size;
  s.style.color = color;
  s.style.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
  s.style.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
  s.richText = richText;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  if (RectTransform* rt = rectTransform()) s.extents = rt->size();
  return s;
}

void Text::relayout() {
  TextSettings s = settings(sane(fontSize, 0));
  if (laidValid_ && laidText_ == text_ && sameSettings(laidSettings_, s) && laidBestFit_ == bestFit &&
      (!bestFit || (laidMin_ == minSize && laidMax_ == maxSize)))
    return;
  laidText_ = text_;
  // Stored before best fit picks a size, so the next call compares like with like; storing the
  // chosen size would force a new layout whenever it differs from fontSize.
  laidSettings_ = s;
  laidBestFit_ = bestFit;
  laidMin_ = minSize;
  laidMax_ = maxSize;
  laidValid_ = true;
  // Quads are built from the glyph positions, so they go stale with the layout.
  quadsValid_ = false;

  float size = s.style.size;
  if (bestFit && font) {
    // Largest whole size that fits the rectangle.
    int lo = int(std::max(1.0f, std::floor(sane(minSize, 1)))), hi = int(std::floor(sane(maxSize, 1)));
    // A maximum below the minimum gives way to the minimum, which is also the result when no size
    // fits.
    hi = std::max(hi, lo);
    auto fits = [&](int candidate) {
      TextSettings t = s;
      t.style.size = float(candidate);
      TextLayout l = layoutText(text_, t);
      return !l.truncated && l.size.y <= s.extents.y + 0.01f &&
             (s.horizontalOverflow == HorizontalOverflow::Wrap || l.size.x <= s.extents.x + 0.01f);
    };
    int best = lo;
    // Halving the range assumes that if a size fits, smaller ones do too. From 10 to 40 it tries
    // 25; if that fits it goes on with 26 to 40, else with 10 to 24.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = float(best);
  }
  s.style.size = size;
  usedSize_ = size;
  layout_ = layoutText(text_, s);
}

const TextLayout& Text::layout() {
  relayout();
  return layout_;
}

float Text::usedFontSize() {
  relayout();
  return usedSize_;
}

// Measures at fontSize, ignoring best fit, with no wrapping or cutting, and leaves the cached
// layout alone.
glm::vec2 Text::preferredSize() {
  TextSettings s = settings(sane(fontSize, 0));
  s.extents = {0, 0};
  s.horizontalOverflow = HorizontalOverflow::Overflow;
  s.verticalOverflow = VerticalOverflow::Overflow;
  return layoutText(text_, s).size;
}

void Text::draw(UiDrawContext& ctx) {
  if (!font) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  relayout();
  float ppu = ctx.pixelsPerUnit;
  auto atlasGeneration = [&] { return font->generation() * 7919u + font->face(true).generation(); };
  // Read before the glyphs are fetched, as fetching may change it; the check after the loop
  // compares against this value.
  std::uint32_t generation = atlasGeneration();
  if (!quadsValid_ || quadsPpu_ != ppu || quadsGeneration_ != generation) {
    quads_.clear();
    for (const LaidGlyph& g : layout_.glyphs) {
      float px = g.size * ppu;
      if (!(px >= 0.5f)) continue;
      // Glyphs are rasterised at the size the canvas scale gives them: size 14 at scale 1.5 asks
      // for 21 pixels, and k = 14 / 21 brings the raster back to rectangle units. Above
      // kMaxPixelSize they are stretched instead.
      int pixelSize =
          std::clamp(int(std::lround(std::min(px, float(Font::kMaxPixelSize)))), 1, Font::kMaxPixelSize);
      Font::Glyph glyph = font->face(g.bold).glyph(g.codepoint, pixelSize);
      if (!glyph.texture) continue;
      float k = g.size / float(pixelSize);  // rectangle units per raster pixel
      Quad q;
      q.rect = {g.pen.x + float(glyph.x0) * k, g.pen.y + float(glyph.y0) * k, float(glyph.x1 - glyph.x0) * k,
                float(glyph.y1 - glyph.y0) * k};
      q.uv = glyph.uv;
      q.color = g.color;
      q.texture = glyph.texture;
      q.italic = g.italic;
      q.baseline = g.pen.y;
      q.pixelWidth = glyph.x1 - glyph.x0;
      q.pixelHeight = glyph.y1 - glyph.y0;
      quads_.push_back(q);
    }
    quadsGeneration_ = generation;
    quadsPpu_ = ppu;
    // The atlas may have started over while rasterising: this frame's quads still name live (retired)
    // pages, the next draw builds them again.
    quadsValid_ = atlasGeneration() == generation;
  }

  Rect r = rt->rect();
  glm::mat4 m = object().transform().localToWorldMatrix();
  // Mirrored or rotated text fails this test and is drawn as triangles.
  bool axisAligned = m[0][1] == 0 && m[1][0] == 0 && m[0][0] > 0 && m[1][1] > 0;
  for (const Quad& q : quads_) {
    glm::vec4 c = q.color * tint;
    if (c.a <= 0) continue;
    float lx = r.x + q.rect.x, ly = r.y + q.rect.y;
    if (axisAligned && !q.italic) {
      float x = m[0][0] * lx + m[3][0], y = m[1][1] * ly + m[3][1];
      float w = q.rect.width * m[0][0], h = q.rect.height * m[1][1];
      // One texel per pixel: put the glyph on whole pixels so it stays sharp.
      if (std::fabs(w - float(q.pixelWidth)) < 0.02f * float(q.pixelWidth) + 0.01f) {
        x = std::round(x);
        y = std::round(y);
        w = float(q.pixelWidth);
        h = float(q.pixelHeight);
      }
      ctx.batch.quad({x, y, w, h}, c, q.texture, q.uv);
      continue;
    }
    // Italic: lean the glyph by shifting points in proportion to their height above the baseline.
    constexpr float kSlant = 0.2f;
    auto at = [&](float x, float y) {
      // A point 10 units above the baseline moves 2 to the right; one below it moves left.
      float sx = x + kSlant * (y - q.baseline);
      return glm::vec2(m * glm::vec4(r.x + sx, r.y + y, 0, 1));
    };
    float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    glm::vec2 p0 = at(x0, y0), p1 = at(x1, y0), p2 = at(x1, y1), p3 = at(x0, y1);
    const glm::vec4& uv = q.uv;
    Vertex2D v[6] = {{p0, {uv.x, uv.y}, c}, {p1, {uv.z, uv.y}, c}, {p2, {uv.z, uv.w}, c},
                     {p0, {uv.x, uv.y}, c}, {p2, {uv.z, uv.w}, c}, {p3, {uv.x, uv.w}, c}};
    ctx.batch.triangles(v, 6, q.texture);
  }

  if (showCaret) {
    // When the layout reports no height at its end, the font's line height stands in so the caret
    // still has a size.
    float height = layout_.endHeight > 0 ? layout_.endHeight : font->lineHeight(usedSize_);
    // At least two screen pixels: at scale 0.5 that is 4 units, more than the 1.2 that size 20
    // asks for.
    float width = std::max(2.0f / std::max(ppu, 0.01f), usedSize_ * 0.06f);
    float bottom = layout_.endBaseline + font->descent(usedSize_);
    emitQuad(ctx.batch, m, {r.x + layout_.endX, r.y + bottom, width, height}, color * tint, nullptr);
  }
}

}  // namespace eng
