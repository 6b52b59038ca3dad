// CPU textures without a GL context.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

TEST(Texture, KeepsPixelsAndRefusesWrongSizes) {
  eng::Log::setEcho(false);
  eng::Log::clear();
  auto t = eng::Texture::fromRGBA(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Tiny");
  EXPECT_EQ(t->width(), 2);
  // Four bytes make a pixel, so index 5 is the green of the second one.
  EXPECT_EQ(t->pixels()[5], 6);
  EXPECT_EQ(t->glHandle(), 0u);  // headless: nothing uploaded
  // A 2 by 1 RGBA texture needs 8 bytes. Three are refused with a log message and the old pixels
  // stay.
  t->update({9, 9, 9});
  EXPECT_TRUE(eng::Log::contains("ignored"));
  EXPECT_EQ(t->pixels()[0], 1);
  t->update(std::vector<std::uint8_t>(8, 77));
  EXPECT_EQ(t->pixels()[7], 77);
  EXPECT_TRUE(t->dirty());

  auto bad = eng::Texture::fromAlpha(4, 4, {1, 2, 3}, "Bad");
  // Too little data still yields a texture of full size, 4 * 4 * 1 bytes.
  EXPECT_EQ(bad->pixels().size(), 16u);
  EXPECT_EQ(bad->format(), eng::Texture::Format::Alpha8);
  // Sizes are brought into the range 1 to 8192.
  auto huge = eng::Texture::fromRGBA(-5, 100000, {});
  EXPECT_EQ(huge->width(), 1);
  EXPECT_EQ(huge->height(), 8192);
}

TEST(Texture, RenderTargetsAndFiles) {
  eng::Log::setEcho(false);
  auto rt = eng::Texture::renderTarget(256, 256, "Radar");
  EXPECT_TRUE(rt->isRenderTarget());
  EXPECT_TRUE(rt->pixels().empty());
  // The size is right this time, but a render target keeps no pixels on the CPU, so they stay
  // empty.
  rt->update(std::vector<std::uint8_t>(256 * 256 * 4));
  EXPECT_TRUE(rt->pixels().empty());
  EXPECT_EQ(eng::Texture::load("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(eng::Texture::white()->width(), 1);
}

}  // namespace
