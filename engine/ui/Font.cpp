/*
 * Loads TrueType data, answers metric queries and rasterises glyphs on demand into shared alpha
 * pages. A glyph request looks in the cache first, then reserves a place with pack() and draws
 * into the page's pixels in memory; the texture receives them only at the next commit, which
 * therefore has to come between requesting glyphs and drawing them. When the pages run out the
 * atlas is emptied and its generation raised, so glyph data obtained earlier must be requested
 * again. Live fonts are tracked weakly, which lets commitAll() reach them without keeping them
 * alive.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#ifndef VELTRAM_SOURCE_ASSETS
#define VELTRAM_SOURCE_ASSETS ""
#endif

namespace eng {

struct Font::Info {
  stbtt_fontinfo font;
};

namespace {
std::string& assetSetting() {
  static std::string dir;
  return dir;
}

std::vector<std::weak_ptr<Font>>& liveFonts() {
  static std::vector<std::weak_ptr<Font>> fonts;
  return fonts;
}

void track(const std::shared_ptr<Font>& f) {
  auto& fonts = liveFonts();
  fonts.erase(std::remove_if(fonts.begin(), fonts.end(), [](auto& w) { return w.expired(); }), fonts.end());
  fonts.push_back(f);
}

// 64 * 2^20 = 67,108,864 bytes; load() checks it before allocating and fromMemory() checks it for
// data from elsewhere.
constexpr size_t kMaxFontBytes = 64u << 20;
}  // namespace

Font::~Font() = default;

void Font::setAssetDirectory(std::string dir) { assetSetting() = std::move(dir); }

std::string Font::findAsset(const std::string& relative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto found = [&](const fs::path& dir) {
    fs::path p = dir / relative;
    // An empty directory is refused, since the relative path would otherwise be resolved against
    // the working directory. The error_code overload reports failures without throwing.
    return !dir.empty() && fs::is_regular_file(p, ec) ? p.string() : std::string();
  };
  // A configured directory is final: if the file is not in it, the result is empty and the later
  // places are not tried. The same holds for the environment variable.
  if (!assetSetting().empty()) return found(assetSetting());
  if (const char* env = std::getenv("VELTRAM_ASSETS"); env && *env) return found(env);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /opt/app/bin/game this tries /opt/app/bin/assets, /opt/app/assets, /opt/assets and
    // /assets.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (auto p = found(dir / "assets"); !p.empty()) return p;
      // The parent of the root is the root itself, so without this break the loop would not end.
      if (dir == dir.root_path()) break;
    }
  }
  return found(VELTRAM_SOURCE_ASSETS);
}

std::shared_ptr<Font> Font::fromMemory(std::vector<unsigned char> data, std::string name) {
  if (data.size() < 12 || data.size() > kMaxFontBytes) {
    Log::error("font " + name + ": not a font file");
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->name_ = std::move(name);
  // The bytes move into the font before parsing because stbtt_fontinfo keeps a pointer to them;
  // data_ must stay unchanged while info_ is in use.
  f->data_ = std::move(data);
  f->info_ = std::make_unique<Info>();
  int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
    Log::error("font " + f->name_ + ": not a font file");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_->font, &f->ascent_, &f->descent_, &f->lineGap_);
  // Descent is normally negative, so the difference is the full height: 1900 - (-480) = 2380 font
  // units.
  if (f->ascent_ - f->descent_ <= 0) {
    Log::error("font " + f->name_ + ": unusable metrics");
    return nullptr;
  }
  track(f);
  return f;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::error("font: cannot read " + path);
    return nullptr;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg() gives -1 on failure, which this test catches together with empty files, before the
  // size is used for an allocation.
  if (size <= 0 || size_t(size) > kMaxFontBytes) {
    Log::error("font: not a font file: " + path);
    return nullptr;
  }
  std::vector<unsigned char> data(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), size);
  if (!in) {
    Log::error("font: cannot read " + path);
    return nullptr;
  }
  return fromMemory(std::move(data), std::filesystem::path(path).stem().string());
}

std::shared_ptr<Font> Font::defaultFont() {
  // Kept for the whole process (never destroyed at exit, when no GL context is left).
  static std::shared_ptr<Font>* font = [] {
    auto* f = new std::shared_ptr<Font>();
    std::string regular = findAsset("fonts/DejaVuSans.ttf");
    std::string bold = findAsset("fonts/DejaVuSans-Bold.ttf");
    if (regular.empty()) {
      Log::error("font: fonts/DejaVuSans.ttf not found in the asset directory; texts stay empty");
      return f;
    }
    *f = load(regular);
    // The bold face is optional. The outcome of this one attempt is kept, so a failed load is not
    // retried by later calls.
    if (*f && !bold.empty()) (*f)->setBoldFace(load(bold));
    return f;
  }();
  return *font;
}

int Font::glyphIndex(char32_t cp) const {
  auto it = indices_.find(cp);
  if (it != indices_.end()) return it->second;
  int g = stbtt_FindGlyphIndex(&info_->font, int(cp));
  // Misses are cached as well: stb_truetype returns index 0 for a character the font lacks, which
  // hasGlyph() relies on.
  indices_.emplace(cp, g);
  return g;
}

bool Font::hasGlyph(char32_t cp) const { return glyphIndex(cp) != 0; }

float Font::ascent(float size) const {
  // The size is the em height in pixels: an ascent of 1901 units at 2048 units per em and size 20
  // gives about 18.6.
  return float(ascent_) * stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}
float Font::descent(float size) const {
  return float(descent_) * stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}
float Font::lineHeight(float size) const {
  return float(ascent_ - descent_ + lineGap_) * stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}

float Font::advance(char32_t cp, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyphIndex(cp), &adv, &lsb);
  return float(adv) * stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
  int k = stbtt_GetGlyphKernAdvance(&info_->font, glyphIndex(left), glyphIndex(right));
  return float(k) * stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}

// Fills pages in shelves, left to right and then downwards, with one pixel between glyphs. A 10x12
// glyph placed at (1, 1) moves shelfX to 12; the next shelf starts at y = 1 + 12 + 1 = 14. Only
// the last page is tried, and false means the glyph is too large for even an empty page.
bool Font::pack(int w, int h, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  // The first pass tries the current page; if that has no room, a fresh page is added and the
  // second pass uses it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pages_.empty()) {
      Page& p = pages_.back();
      if (p.shelfX + w + kPad > kPageSize) {  // next shelf
        p.shelfY += p.shelfHeight + kPad;
        p.shelfX = kPad;
        p.shelfHeight = 0;
      }
      if (p.shelfY + h + kPad <= kPageSize) {
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w + kPad;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
      }
    }
    if (pages_.size() >= size_t(kMaxPages)) resetAtlas();
    Page page;
    page.pixels.assign(size_t(kPageSize) * kPageSize, 0);
    page.texture = Texture::fromAlpha(kPageSize, kPageSize, page.pixels, "font:" + name_);
    page.shelfX = page.shelfY = kPad;
    pages_.push_back(std::move(page));
  }
  return false;
}

void Font::resetAtlas() {
  // Every page is full: start over, texts re-request their glyphs (generation changes). Quads
  // already handed to this frame's batch may still name the old pages: keep them for two commits.
  for (Page& p : pages_) retired_.push_back({std::move(p.texture), 0});
  pages_.clear();
  // References returned by glyph() become invalid here.
  glyphs_.clear();
  ++generation_;
}

const Font::Glyph& Font::glyph(char32_t cp, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  int index = glyphIndex(cp);
  // The size takes the low 16 bits and must stay below 65536: index 36 at size 20 gives 36 * 65536
  // + 20 = 2359316. Characters that map to the same glyph share an entry.
  std::uint64_t key = (std::uint64_t(unsigned(index)) << 16) | std::uint64_t(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, float(pixelSize));
  int ix0, iy0, ix1, iy1;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &ix0, &iy0, &ix1, &iy1);
  int w = ix1 - ix0, h = iy1 - iy0;
  int px = 0, py = 0;
  // pack() comes last so that blank glyphs take no space. It may empty the glyph cache, so the new
  // entry is inserted only after it has run.
  if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&info_->font, index) && pack(w, h, px, py)) {
    std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
    stbtt_MakeGlyphBitmap(&info_->font, bitmap.data(), w, h, w, scale, scale, index);
    Page& page = pages_.back();
    // Pages store rows top first, like the rasteriser: v = 1 is the top row.
    for (int r = 0; r < h; ++r)
      std::copy_n(bitmap.data() + size_t(r) * size_t(w), w,
                  page.pixels.data() + size_t(py + r) * kPageSize + size_t(px));
    page.dirty = true;
    g.texture = page.texture.get();
    // Rows count from the top but v from the bottom: on a 512 pixel page, py = 1 and h = 12 give v
    // from 499/512 to 511/512.
    g.uv = {float(px) / kPageSize, 1.0f - float(py + h) / kPageSize, float(px + w) / kPageSize,
            1.0f - float(py) / kPageSize};
    g.x0 = ix0;
    g.x1 = ix1;
    // The bitmap box has y pointing down, so the signs flip and the ends swap: iy0 = -9, iy1 = 2
    // become y0 = -2, y1 = 9.
    g.y0 = -iy1;
    g.y1 = -iy0;
  }
  // Glyphs without a bitmap are stored too, so they are not examined again on each request.
  return glyphs_.emplace(key, g).first->second;
}

void Font::commit() {
  for (auto& r : retired_) ++r.age;
  // The age reaches 3 on the third commit after the reset, and the old texture is let go then.
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](auto& r) { return r.age > 2; }),
                 retired_.end());
  for (Page& p : pages_)
    if (p.dirty) {
      // However many glyphs were added since the last commit, a page is uploaded once.
      p.texture->update(p.pixels);
      p.dirty = false;
    }
}

void Font::commitAll() {
  for (auto& w : liveFonts())
    if (auto f = w.lock()) f->commit();
}

}  // namespace eng
