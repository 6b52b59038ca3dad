#pragma once
// An image the renderer can sample. Pixels stay on the CPU until a GL context exists, so
// textures can be made (fonts, generated pictures) headless and in tests.
//
// Pixel rows run top to bottom (row 0 is the top of the picture, as image files and font
// rasterisers give them); texture coordinate v = 0 is the bottom edge and v = 1 the top, the same
// convention as Batch2D's quads. Alpha8 textures sample as white with the stored alpha.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture {
public:
  enum class Format { RGBA8, Alpha8 };
  enum class Wrap { Clamp, Repeat };
  enum class Filter { Nearest, Linear, Mipmapped };

  static std::shared_ptr<Texture> fromRGBA(int width, int height, std::vector<std::uint8_t> pixels,
                                           std::string name = "");
  static std::shared_ptr<Texture> fromAlpha(int width, int height, std::vector<std::uint8_t> pixels,
                                            std::string name = "");
  // A picture the renderer draws into (a camera's target); no CPU pixels. Sizes are clamped to
  // 1..8192.
  static std::shared_ptr<Texture> renderTarget(int width, int height, std::string name = "");
  // An image file (PNG, JPEG, ...) through stb_image; null (and a log line) when unreadable.
  static std::shared_ptr<Texture> load(const std::string& path);
  // A 1×1 white texture.
  static const std::shared_ptr<Texture>& white();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool isRenderTarget() const { return renderTarget_; }
  // Replaces the pixels (same size and format); the GL copy is refreshed on next use. Pixels of
  // the wrong size are refused with a log line.
  void update(std::vector<std::uint8_t> pixels);

  // Sampling: clamp or repeat (a ribbon repeated along a path), filtering.
  Wrap wrap() const { return wrap_; }
  void setWrap(Wrap w);
  Filter filter() const { return filter_; }
  void setFilter(Filter f);

  // Renderer side: the GL texture name, uploaded on first call with a current context; 0 without
  // one (headless).
  unsigned glHandle() const;
  bool dirty() const { return dirty_; }

private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  Format format_ = Format::RGBA8;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  Wrap wrap_ = Wrap::Clamp;
  Filter filter_ = Filter::Linear;
  bool renderTarget_ = false;
  mutable unsigned gl_ = 0;
  mutable unsigned glGeneration_ = 0;
  mutable bool dirty_ = true;
  mutable bool samplingDirty_ = true;
};

}  // namespace eng
