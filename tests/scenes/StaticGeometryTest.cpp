/*
 * Builds merged meshes from a table of cases and checks that a lowDetail mesh exists only where it
 * was asked for and there are rounded parts to simplify, and that it keeps the reach of the full
 * one.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "scenes/StaticGeometry.h"

namespace {

TEST(MergedMeshTest, LighterVersionOnlyWhereAskedAndLighter) {
  struct Row {
    const char* what;
    bool asked, rounded;
    bool lighter;
  } rows[] = {
      {"hills asked for", true, true, true},
      {"boxes only: nothing to lighten", true, false, false},
      {"not asked for", false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Scenes::MergedMesh m = r.asked ? Scenes::MergedMesh::withLowDetail() : Scenes::MergedMesh();
    m.box({0, 0, 0}, {2, 1, 2}, glm::vec4(1));
    if (r.rounded) {
      m.ellipsoid({10, 0, 0}, {5, 2, 4}, glm::vec4(0.3f, 0.6f, 0.2f, 1), 16);
      m.cone({-10, 0, 0}, 1, 3, glm::vec4(1), 12);
    }
    auto mesh = m.build("Hills");
    // Stops the test on a mismatch, since the lines below dereference lowDetail.
    ASSERT_EQ(mesh->lowDetail != nullptr, r.lighter);
    if (!r.lighter) continue;
    const eng::Mesh& low = *mesh->lowDetail;
    // Under six tenths in whole numbers: 1000 triangles allow at most 599.
    EXPECT_LT(low.triangleCount(), mesh->triangleCount() * 6 / 10);
    // The same shape: the box is whole and the rounded parts keep their reach.
    EXPECT_NEAR(low.bounds().max.x, mesh->bounds().max.x, 0.3f);  // an 8-sided outline inside a 16-sided one
    EXPECT_NEAR(low.bounds().min.x, mesh->bounds().min.x, 0.3f);
    EXPECT_NEAR(low.bounds().max.y, mesh->bounds().max.y, 0.25f);
    // The chain ends here: a lighter mesh has no lighter one of its own.
    EXPECT_EQ(low.lowDetail, nullptr);
  }
}

}  // namespace
