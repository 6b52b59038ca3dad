#pragma once
// A TrueType face (stb_truetype): metrics for layout and glyphs rasterised on demand into Alpha8
// atlas pages. Sizes are em sizes: metrics come back in the unit the size was given in.
// A face may carry a bold face; bold text uses it (and the regular face when there is none).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

class Texture;

class Font {
public:
  struct Glyph {
    const Texture* texture = nullptr;  // null: nothing to draw (a space, or no room)
    glm::vec4 uv{0.0f};                // (u0, v0, u1, v1), v0 at the bottom
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box in pixels from the pen, y up
  };

  // Null (and a logged error) when the file cannot be read or is no font.
  static std::shared_ptr<Font> load(const std::string& path);
  static std::shared_ptr<Font> fromMemory(std::vector<unsigned char> data, std::string name);
  // DejaVu Sans with DejaVu Sans Bold as its bold face, from assets/fonts (see findAsset). Null when
  // the files are missing (logged once); texts then draw nothing.
  static std::shared_ptr<Font> defaultFont();

  // Where assets live: the setting written here, else $VELTRAM_ASSETS, else an "assets" folder in
  // the executable's folder or one of its parents, else the source tree's assets.
  static void setAssetDirectory(std::string dir);
  // Full path of a file below the asset directory ("fonts/DejaVuSans.ttf"); empty when not found.
  static std::string findAsset(const std::string& relative);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  void setBoldFace(std::shared_ptr<Font> bold) { bold_ = std::move(bold); }
  Font& face(bool bold) { return bold && bold_ ? *bold_ : *this; }
  bool hasBoldFace() const { return bold_ != nullptr; }

  float ascent(float size) const;   // above the baseline, positive
  float descent(float size) const;  // below the baseline, negative
  float lineHeight(float size) const;
  float advance(char32_t cp, float size) const;
  float kerning(char32_t left, char32_t right, float size) const;
  bool hasGlyph(char32_t cp) const;

  // The glyph rasterised at a pixel size (clamped to 1..256). Stays valid until the atlas is
  // rebuilt, which bumps generation().
  const Glyph& glyph(char32_t cp, int pixelSize);
  std::uint32_t generation() const { return generation_; }
  size_t pageCount() const { return pages_.size(); }
  // Uploads the pages changed since the last call; the UI calls it for every font once a frame.
  void commit();
  static void commitAll();

  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;
  static constexpr int kMaxPixelSize = 256;

private:
  Font() = default;
  int glyphIndex(char32_t cp) const;
  bool pack(int w, int h, int& x, int& y);
  void resetAtlas();

  struct Page {
    std::shared_ptr<Texture> texture;
    std::vector<std::uint8_t> pixels;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool dirty = false;
  };

  std::string name_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::shared_ptr<Font> bold_;
  mutable std::unordered_map<char32_t, int> indices_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  struct Retired {
    std::shared_ptr<Texture> texture;
    int age;
  };
  std::vector<Retired> retired_;
  std::uint32_t generation_ = 1;
};

}  // namespace eng
