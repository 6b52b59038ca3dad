/*
 * Builds textures from raw pixels, image files or as targets to draw into, and moves them to GL
 * lazily. The factories only fill CPU state, while update() and the sampling setters only raise
 * flags. Creation, upload and sampler setup wait for glHandle(), which does whatever the flags say
 * is stale and leaves the texture bound. Pixels stay in memory after the upload, so a new GL
 * context gets them again; a render target has no such copy and gets new storage with undefined
 * contents.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace eng {

namespace {
// Keeps zero or negative sizes from reaching GL: 0 becomes 1, 10000 becomes 8192.
int clampSize(int s) { return std::clamp(s, 1, 8192); }
}  // namespace

// The byte count is checked against the clamped size, so pixels_ holds exactly width * height * 4
// bytes, which the row copies in glHandle() rely on. A 2 x 2 picture needs 16 bytes.
std::shared_ptr<Texture> Texture::fromRGBA(int width, int height, std::vector<std::uint8_t> pixels,
                                           std::string name) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = clampSize(width);
  t->height_ = clampSize(height);
  t->format_ = Format::RGBA8;
  t->name_ = std::move(name);
  size_t want = size_t(t->width_) * size_t(t->height_) * 4;
  if (pixels.size() != want) {
    Log::warning("texture '" + t->name_ + "': pixel data does not match its size; filled with white");
    pixels.assign(want, 255);
  }
  t->pixels_ = std::move(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::fromAlpha(int width, int height, std::vector<std::uint8_t> pixels,
                                            std::string name) {
  // The constructor is private, so make_shared cannot reach it; hence the plain new.
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = clampSize(width);
  t->height_ = clampSize(height);
  t->format_ = Format::Alpha8;
  t->name_ = std::move(name);
  size_t want = size_t(t->width_) * size_t(t->height_);
  if (pixels.size() != want) {
    Log::warning("texture '" + t->name_ + "': pixel data does not match its size; filled with opaque");
    pixels.assign(want, 255);
  }
  t->pixels_ = std::move(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height, std::string name) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = clampSize(width);
  t->height_ = clampSize(height);
  t->format_ = Format::RGBA8;
  t->name_ = std::move(name);
  // glHandle() reads this flag to allocate storage without pixels, and update() to refuse them.
  t->renderTarget_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The 4 makes stb_image expand every file to RGBA; n receives the file's own channel count and
  // is not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::error("cannot read image '" + path + "'");
    return nullptr;
  }
  std::vector<std::uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  std::string name = path;
  // The name is the file name without folder and last extension: "art/ui/coin.png" gives "coin".
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  return fromRGBA(w, h, std::move(px), name);
}

const std::shared_ptr<Texture>& Texture::white() {
  static const std::shared_ptr<Texture> w = fromRGBA(1, 1, {255, 255, 255, 255}, "white");
  return w;
}

Texture::~Texture() {
  // A GL name belongs to the context it was made under. After a context change the same number may
  // name another texture, so it is deleted only while the generation matches.
  if (gl_ && glGeneration_ == gl::generation() && gl::available()) gl::DeleteTextures(1, &gl_);
}

void Texture::update(std::vector<std::uint8_t> pixels) {
  if (renderTarget_) {
    Log::warning("texture '" + name_ + "' is drawn by the renderer; its pixels cannot be replaced");
    return;
  }
  size_t want = size_t(width_) * size_t(height_) * (format_ == Format::RGBA8 ? 4 : 1);
  if (pixels.size() != want) {
    Log::warning("texture '" + name_ + "': update with " + std::to_string(pixels.size()) +
                 " bytes, expected " + std::to_string(want) + "; ignored");
    return;
  }
  pixels_ = std::move(pixels);
  dirty_ = true;
}

void Texture::setWrap(Wrap w) {
  // Setting the current value again raises no flag and so costs no GL calls.
  if (wrap_ != w) samplingDirty_ = true;
  wrap_ = w;
}

void Texture::setFilter(Filter f) {
  if (filter_ != f) samplingDirty_ = true;
  filter_ = f;
}

// Const because drawing code only reads the picture; the GL name and the dirty flags are a mutable
// cache. It binds to the active texture unit even when nothing is stale, replacing what was bound
// there.
unsigned Texture::glHandle() const {
  if (!gl::available()) return 0;
  if (gl_ && glGeneration_ != gl::generation()) gl_ = 0;  // made under a context that is gone
  bool fresh = false;
  if (!gl_) {
    gl::GenTextures(1, &gl_);
    glGeneration_ = gl::generation();
    // A new GL name has neither pixels nor sampler settings, so both flags go up whatever they
    // were before.
    dirty_ = true;
    samplingDirty_ = true;
    fresh = true;
  }
  gl::BindTexture(GL_TEXTURE_2D, gl_);
  bool uploaded = false;
  if (dirty_) {
    uploaded = true;
    if (renderTarget_) {
      // Storage is allocated only for a new name; allocating again would discard what has been
      // drawn.
      if (fresh) gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
      // Rows are stored top first; GL's first row is v = 0 (the bottom): upload flipped.
      int bpp = format_ == Format::RGBA8 ? 4 : 1;
      size_t row = size_t(width_) * size_t(bpp);
      std::vector<std::uint8_t> flipped(pixels_.size());
      for (int y = 0; y < height_; ++y)
        std::memcpy(flipped.data() + size_t(y) * row, pixels_.data() + size_t(height_ - 1 - y) * row, row);
      // GL assumes rows padded to 4 bytes by default. Alpha8 rows of width 5 are 10 bytes as pairs
      // and would be read as 12, skewing the picture.
      gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (format_ == Format::RGBA8) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
      } else {
        // White with the stored coverage as alpha, so one 2D shader serves both formats. As
        // luminance-alpha pairs rather than a swizzled red texture: WebGL 2 has no swizzles.
        std::vector<std::uint8_t> pairs(flipped.size() * 2);
        for (size_t i = 0; i < flipped.size(); ++i) {
          // A coverage of 128 becomes the pair 255, 128 and samples as white at about half alpha.
          pairs[2 * i] = 255;
          pairs[2 * i + 1] = flipped[i];
        }
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width_, height_, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                       pairs.data());
      }
      if (filter_ == Filter::Mipmapped) gl::GenerateMipmap(GL_TEXTURE_2D);
    }
    dirty_ = false;
  }
  if (samplingDirty_) {
    GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = filter_ == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = filter_ == Filter::Nearest ? GL_NEAREST
                : filter_ == Filter::Mipmapped && !renderTarget_ ? GL_LINEAR_MIPMAP_NEAREST  // no blend between levels: half the cost
                                                                 : GL_LINEAR;
    // Covers a switch to Mipmapped after the pixels went up: without the smaller levels the
    // texture is incomplete and samples black. A fresh upload has already built them above.
    if (filter_ == Filter::Mipmapped && !renderTarget_ && !uploaded) gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    samplingDirty_ = false;
  }
  return gl_;
}

}  // namespace eng
