#pragma once
// An image the renderer can sample. Pixels stay on the CPU until a GL context exists, so
// textures can be made (fonts, generated pictures) headless and in tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture {
public:
  enum class Format { RGBA8, Alpha8 };

  static std::shared_ptr<Texture> fromRGBA(int width, int height, std::vector<std::uint8_t> pixels,
                                           std::string name = "");
  static std::shared_ptr<Texture> fromAlpha(int width, int height, std::vector<std::uint8_t> pixels,
                                            std::string name = "");
  // A 1×1 white texture.
  static const std::shared_ptr<Texture>& white();

  ~Texture();
  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels (same size and format); the GL copy is refreshed on next use.
  void update(std::vector<std::uint8_t> pixels);

  // Renderer side: the GL texture name, uploaded on first call with a current context.
  unsigned glHandle() const;
  bool dirty() const { return dirty_; }

private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  Format format_ = Format::RGBA8;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  mutable unsigned gl_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace eng
