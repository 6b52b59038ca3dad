// The 2D batch: runs, clipping, rejected input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Batch2D.h"
#include "engine/render/Texture.h"

namespace {

TEST(Batch2D, RunsMergeUntilTextureOrClipChanges) {
  eng::Batch2D b;
  auto t = eng::Texture::white();
  b.quad({0, 0, 10, 10}, {1, 0, 0, 1});
  b.quad({20, 0, 10, 10}, {0, 1, 0, 1});          // same texture (none): same run
  b.quad({40, 0, 10, 10}, {1, 1, 1, 1}, t.get());  // a texture: new run
  b.pushClip({0, 0, 100, 100});
  b.quad({60, 0, 10, 10}, {1, 1, 1, 1}, t.get());  // a clip: new run
  b.quad({70, 0, 10, 10}, {1, 1, 1, 1}, t.get());
  b.popClip();
  b.quad({80, 0, 10, 10}, {1, 1, 1, 1}, t.get());  // back to no clip: new run
  ASSERT_EQ(b.runs().size(), 4u);
  EXPECT_EQ(b.runs()[0].count, 12u);
  EXPECT_EQ(b.runs()[0].texture, nullptr);
  EXPECT_EQ(b.runs()[2].count, 12u);
  EXPECT_EQ(b.runs()[2].clip.width, 100.0f);
  EXPECT_EQ(b.runs()[3].clip.width, 0.0f);
  EXPECT_EQ(b.vertices().size(), 36u);
  // The quad's corners: v0 at the bottom edge.
  EXPECT_EQ(b.vertices()[0].position, glm::vec2(0, 0));
  EXPECT_EQ(b.vertices()[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(b.vertices()[2].position, glm::vec2(10, 10));
  EXPECT_EQ(b.vertices()[2].uv, glm::vec2(1, 1));
  b.clear();
  EXPECT_TRUE(b.runs().empty());
  EXPECT_TRUE(b.vertices().empty());
}

TEST(Batch2D, NestedClipsIntersectAndDisjointOnesDrawNothing) {
  eng::Batch2D b;
  b.pushClip({0, 0, 100, 100});
  b.pushClip({50, 50, 100, 100});
  b.quad({0, 0, 10, 10}, {1, 1, 1, 1});
  ASSERT_EQ(b.runs().size(), 1u);
  const eng::Rect& c = b.runs()[0].clip;
  EXPECT_EQ(c.x, 50.0f);
  EXPECT_EQ(c.y, 50.0f);
  EXPECT_EQ(c.width, 50.0f);
  EXPECT_EQ(c.height, 50.0f);
  b.pushClip({500, 500, 10, 10});  // outside: everything inside is cut
  b.quad({0, 0, 10, 10}, {1, 1, 1, 1});
  b.pushClip({0, 0, 1000, 1000});  // and stays cut further in
  b.quad({0, 0, 10, 10}, {1, 1, 1, 1});
  b.popClip();
  b.popClip();
  EXPECT_EQ(b.runs().size(), 1u);
  b.popClip();
  b.popClip();
  b.popClip();  // one pop too many is harmless
  b.quad({0, 0, 10, 10}, {1, 1, 1, 1});
  EXPECT_EQ(b.runs().size(), 2u);
  EXPECT_EQ(b.runs()[1].clip.width, 0.0f);
}

TEST(Batch2D, BadGeometryIsDropped) {
  eng::Batch2D b;
  eng::Vertex2D v[7] = {};
  b.triangles(v, 7, nullptr);  // the seventh vertex is no triangle
  EXPECT_EQ(b.vertices().size(), 6u);
  v[1].position.x = NAN;
  b.triangles(v, 6, nullptr);  // the first triangle is poisoned, the second is fine
  EXPECT_EQ(b.vertices().size(), 9u);
  b.triangles(nullptr, 3, nullptr);
  b.quad({0, 0, -5, 10}, {1, 1, 1, 1});
  EXPECT_EQ(b.vertices().size(), 9u);
  EXPECT_EQ(b.runs().size(), 1u);
}

TEST(Batch2D, RotatedQuadTurnsClockwiseOnScreen) {
  eng::Batch2D b;
  // A square right of the pivot, turned 90° clockwise, ends up below it (y up).
  b.rotatedQuad({10, -1, 2, 2}, {0, 0}, 90.0f, {1, 1, 1, 1});
  ASSERT_EQ(b.vertices().size(), 6u);
  glm::vec2 c{0};
  for (const auto& v : b.vertices()) c += v.position / 6.0f;
  EXPECT_NEAR(c.x, 0.0f, 1e-4f);
  EXPECT_NEAR(c.y, -11.0f, 1e-4f);
}

}  // namespace
