// Generated primitives and compound meshes.
#include <gtest/gtest.h>

#include <functional>

#include <glm/ext/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace {

// Every triangle faces the way its vertex normals point (front faces are (b-a)×(c-a)), every
// normal is unit length and every index is in range.
void expectConsistent(const eng::Mesh& m) {
  // Whole triangles only, which lets the loop below read i + 1 and i + 2. A failed ASSERT leaves
  // just this helper; the calling test goes on.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    // The three range checks come before the vertices are fetched, so a bad index ends the helper
    // instead of reading past the array.
    ASSERT_LT(m.indices[i], m.vertices.size());
    ASSERT_LT(m.indices[i + 1], m.vertices.size());
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    // The cross product's length is twice the triangle's area, so zero means that corners coincide
    // or lie on one line. Its sign against the normals then tells the winding.
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    // The three normals are summed because on a smooth surface each one leans away from the flat
    // face; the sum has to agree with it.
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
}

// One row of the table below: how to make a shape, and the exact counts and bounds it must come
// out with.
struct Primitive {
  const char* name;
  std::function<std::shared_ptr<eng::Mesh>()> make;
  size_t vertices, triangles;
  glm::vec3 min, max;
  // Outward test: a normal points away from the solid's axis or centre.
  std::function<glm::vec3(glm::vec3)> centreFor;
};

// Round shapes repeat the seam column, so a sphere of 24 segments and 16 rings has 25 * 17 = 425
// vertices. Its triangles are 24 * 16 * 2 = 768 less 48, since the cells at the two poles hold one
// triangle each and not two, which leaves 720. The plane with 4 divisions has 5 * 5 = 25 vertices
// and 4 * 4 * 2 = 32 triangles.
TEST(Mesh, PrimitivesAreClosedOutwardAndSized) {
  eng::Log::setEcho(false);
  auto centre = [](glm::vec3) { return glm::vec3(0); };
  // The point on the y axis at the same height. On a cylinder's flat cap the difference from it is
  // horizontal and its dot product with the upright normal is 0, which the outward test accepts.
  auto axisY = [](glm::vec3 p) { return glm::vec3(0, p.y, 0); };
  const Primitive prims[] = {
      {"box", [] { return eng::Mesh::box({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}, centre},
      {"plane", [] { return eng::Mesh::plane({10, 20}, 4); }, 25, 32, {-5, 0, -10}, {5, 0, 10}, [](glm::vec3 p) { return p - glm::vec3(0, 1, 0); }},
      {"quad", [] { return eng::Mesh::quad({2, 2}); }, 4, 2, {-1, -1, 0}, {1, 1, 0}, [](glm::vec3 p) { return p + glm::vec3(0, 0, 1); }},
      {"sphere", [] { return eng::Mesh::sphere(0.5f, 24, 16); }, 25 * 17, 24 * 16 * 2 - 2 * 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, centre},
      {"capsule", [] { return eng::Mesh::capsule(0.5f, 2.0f, 16, 8); }, 17 * 18, 16 * 17 * 2 - 2 * 16, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
       [](glm::vec3 p) { return glm::vec3(0, glm::clamp(p.y, -0.5f, 0.5f), 0); }},
      {"cylinder", [] { return eng::Mesh::cylinder(0.5f, 2.0f, 20); }, 42 + 2 * 22, 40 + 2 * 20, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, axisY},
      {"cone", [] { return eng::Mesh::cone(0.5f, 1.0f, 20); }, 42 + 22, 20 + 20, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, centre},
  };
  for (const Primitive& p : prims) {
    SCOPED_TRACE(p.name);
    auto m = p.make();
    EXPECT_EQ(m->vertices.size(), p.vertices);
    EXPECT_EQ(m->triangleCount(), p.triangles);
    expectConsistent(*m);
    EXPECT_NEAR(glm::length(m->bounds().min - p.min), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(m->bounds().max - p.max), 0.0f, 1e-4f);
    // The small negative bound leaves room for rounding where the normal stands square to the line
    // from the centre.
    for (const auto& v : m->vertices) EXPECT_GE(glm::dot(v.normal, v.position - p.centreFor(v.position)), -1e-4f);
  }
}

TEST(Mesh, BoxUvsTileByMetreWhenAsked) {
  auto m = eng::Mesh::box({4, 2, 1}, 0.5f);  // one repeat every 2 m
  float maxU = 0;
  // The largest u over the whole box belongs to its longest side: 4 m * 0.5 repeats per metre = 2.
  // The shorter sides give less.
  for (const auto& v : m->vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 2.0f);  // the 4 m wide faces
}

TEST(MeshBuilder, MergesPartsWithTheirColoursAndPlacement) {
  eng::MeshBuilder b;
  auto box = eng::Mesh::box();
  // This overload takes position, rotation, scale, colour; the next one takes position, colour,
  // rotation, scale. glm::quat lists w first, so (1, 0, 0, 0) is no rotation.
  b.add(*box, glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0), glm::vec3(1), glm::vec4(1, 0, 0, 1));
  b.add(box, {3, 0, 0}, glm::vec4(0, 0, 1, 1), eng::angleAxis(90, {0, 0, 1}), glm::vec3(2, 1, 1));
  auto car = b.build("Car");
  EXPECT_EQ(car->name(), "Car");
  ASSERT_EQ(car->vertices.size(), 48u);
  EXPECT_EQ(car->triangleCount(), 24u);
  expectConsistent(*car);
  EXPECT_EQ(car->vertices[0].color, glm::vec4(1, 0, 0, 1));
  // Parts are appended in the order they were added, 24 vertices to a box: 0 to 23 are the red one
  // and 24 to 47 the blue one, so 30 falls in the second.
  EXPECT_EQ(car->vertices[30].color, glm::vec4(0, 0, 1, 1));
  // The second part, scaled 2 along its x then turned 90° about z, stands 2 m tall at x = 3.
  EXPECT_NEAR(car->bounds().max.y, 1.0f, 1e-4f);
  // The lower bound proves the turn, as the first box spans y from 0 to 1. Unturned, the second
  // would reach down only to -0.5, and its right edge would be at x = 4, not 3.5.
  EXPECT_NEAR(car->bounds().min.y, -1.0f, 1e-4f);
  EXPECT_NEAR(car->bounds().max.x, 3.5f, 1e-4f);
}

TEST(MeshBuilder, PaletteSlotsMarkThePartsAddedAfterThem) {
  eng::MeshBuilder inner;
  // Gives the inner mesh a slot of its own, different from those the outer builder sets, so that
  // the last part below shows whether it was kept.
  inner.setPaletteSlot(2);
  inner.add(*eng::Mesh::box(), glm::mat4(1));
  auto marked = inner.build("Marked");
  eng::MeshBuilder b;
  auto box = eng::Mesh::box();
  b.add(*box, glm::mat4(1));  // before any slot: slot 0
  b.setPaletteSlot(1);
  b.add(*box, glm::mat4(1));
  b.setPaletteSlot(9);  // past the palette: its last slot
  b.add(*box, glm::mat4(1));
  b.setPaletteSlot(-1);  // keep the part's own
  b.add(*marked, glm::mat4(1));
  auto m = b.build("Slots");
  ASSERT_EQ(m->vertices.size(), 4 * box->vertices.size());
  // One value per part in the order added: 0 by default, 1 as set, 9 held to the last slot 3, and
  // the inner mesh's own 2. Dividing the vertex number by the box's vertex count picks the part.
  const float expected[] = {0, 1, 3, 2};
  for (size_t i = 0; i < m->vertices.size(); ++i) ASSERT_EQ(m->vertices[i].paletteSlot, expected[i / box->vertices.size()]) << i;
}

TEST(MeshBuilder, MirroredPartsKeepFacingOutwards) {
  eng::MeshBuilder b;
  // A scale of -1 on one axis reverses the winding of each triangle, so the builder has to turn
  // the index order round for the faces to agree with their normals again.
  b.add(*eng::Mesh::sphere(), glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)));
  expectConsistent(*b.build("Mirrored"));
}

TEST(Mesh, ValidateDropsBadTriangles) {
  eng::Log::setEcho(false);
  // Emptied first, so that the message looked for below can only come from this mesh.
  eng::Log::clear();
  auto m = eng::Mesh::quad();
  m->indices.push_back(0);
  m->indices.push_back(1);
  m->indices.push_back(99);
  // The quad has 4 vertices, so index 99 is out of range. The first call reports false and removes
  // that triangle, which is why the second call returns true.
  EXPECT_FALSE(m->validate());
  EXPECT_EQ(m->triangleCount(), 2u);
  EXPECT_TRUE(eng::Log::contains("bad indices"));
  EXPECT_TRUE(m->validate());
}

// The compact form keeps what the picture needs: positions and uvs exactly, palette slots and
// indices exactly, normals to 10 bits and colours to 8; counts and bounds hold while the open
// arrays are gone. Past 65,535 vertices the indices stay 32-bit.
TEST(MeshCompact, KeepsTheGeometryInHalfTheBytes) {
  struct Row {
    const char* what;
    std::function<std::shared_ptr<eng::Mesh>()> make;
    // The plane's limit is looser, 70 against 60, because its indices keep their full width and
    // only its vertices shrink. It has 257 * 257 = 66,049 of them, just past what 16 bits can
    // number.
    size_t percentOfBytes;  // at most, of the open arrays'
  } rows[] = {
      {"parts with colours, slots and tiled uvs",
       [] {
         eng::MeshBuilder b;
         b.add(*eng::Mesh::box({3, 1, 2}, 4.0f), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), glm::vec3(1), glm::vec4(0.2f, 0.5f, 0.9f, 0.7f));
         for (int slot = 0; slot < 4; ++slot) {
           b.setPaletteSlot(slot);
           b.add(eng::Mesh::sphere(0.4f, 9, 6), glm::vec3(float(slot), 0, 0), glm::vec4(1, 1, 1, 1));
         }
         return b.build("Compound");
       },
       60},
      {"more vertices than 16 bits index", [] { return eng::Mesh::plane({50, 50}, 256); }, 70},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Made twice, because compact() empties the arrays: one mesh stays open as the reference for
    // the other.
    auto open = r.make(), packed = r.make();
    size_t bytes = packed->cpuBytes();
    packed->compact();
    ASSERT_TRUE(packed->compacted());
    EXPECT_TRUE(packed->vertices.empty());
    EXPECT_TRUE(packed->indices.empty());
    EXPECT_EQ(packed->vertexCount(), open->vertices.size());
    EXPECT_EQ(packed->triangleCount(), open->triangleCount());
    // Multiplying before dividing matters in whole numbers: 60 / 100 on its own would be 0.
    EXPECT_LT(packed->cpuBytes(), bytes * r.percentOfBytes / 100);
    EXPECT_EQ(packed->bounds().min, open->bounds().min);
    EXPECT_EQ(packed->bounds().max, open->bounds().max);
    packed->unpack();
    ASSERT_EQ(packed->vertices.size(), open->vertices.size());
    EXPECT_EQ(packed->indices, open->indices);
    for (size_t i = 0; i < open->vertices.size(); ++i) {
      const eng::MeshVertex &a = open->vertices[i], &b = packed->vertices[i];
      ASSERT_EQ(a.position, b.position) << i;
      ASSERT_EQ(a.uv, b.uv) << i;
      ASSERT_EQ(a.paletteSlot, b.paletteSlot) << i;
      ASSERT_LT(glm::length(a.normal - b.normal), 0.004f) << i;
      // Rounding to 8 bits moves a channel by at most half of 1/255, about 0.00196. Four channels
      // off by that much make a distance of 0.0039, just inside the limit.
      ASSERT_LT(glm::length(a.color - b.color), 0.004f) << i;
    }
  }
}

TEST(MeshCompact, DropsBadTrianglesAndTurnsEditableWhenRefilled) {
  eng::Log::setEcho(false);
  auto m = eng::Mesh::quad();
  // A third triangle whose last index lies past the quad's 4 vertices; compact() has to drop it by
  // itself, as validate() is not called here.
  m->indices.insert(m->indices.end(), {0, 1, 99});
  m->compact();
  EXPECT_EQ(m->triangleCount(), 2u);  // the GL is never handed an index past the vertices
  // A compact part merges like an open one.
  eng::MeshBuilder b;
  b.add(*m, glm::vec3(5, 0, 0));
  auto merged = b.build("FromCompact");
  EXPECT_EQ(merged->vertices.size(), 4u);
  // The default quad is 1 wide, so its left edge moved to x = 5 lies at 4.5.
  EXPECT_NEAR(merged->bounds().min.x, 4.5f, 1e-5f);
  // Filling the arrays again and saying so makes it an ordinary mesh of the new geometry.
  auto box = eng::Mesh::box();
  m->vertices = box->vertices;
  m->indices = box->indices;
  // Called once both arrays are filled, so that the counts are taken from the box. The 12
  // triangles below are the box's, not the quad's 2.
  m->changed();
  EXPECT_FALSE(m->compacted());
  EXPECT_EQ(m->triangleCount(), 12u);
}

TEST(MeshCompact, CompactBuilderMakesTheSameMeshAsAnOpenOne) {
  // The flag makes the second builder a compact one; both are fed the same parts in the same
  // order, the first before a palette slot is set.
  eng::MeshBuilder open, compact(true);
  for (eng::MeshBuilder* b : {&open, &compact}) {
    b->add(eng::Mesh::cylinder(0.3f, 2.0f, 7), glm::vec3(0, 1, 0), glm::vec4(0.4f, 0.3f, 0.2f, 1));
    b->setPaletteSlot(3);
    b->add(eng::Mesh::cone(1.0f, 2.0f, 7), glm::vec3(0, 2, 0), glm::vec4(0.2f, 0.6f, 0.2f, 1));
  }
  EXPECT_EQ(open.vertexCount(), compact.vertexCount());
  // The open builder's result is compacted as well, so both meshes go through the same rounding of
  // colours, and the loop below can ask for exact equality.
  auto a = open.buildCompact("A"), b = compact.buildCompact("B");
  ASSERT_TRUE(a->compacted());
  ASSERT_TRUE(b->compacted());
  a->unpack();
  b->unpack();
  ASSERT_EQ(a->vertices.size(), b->vertices.size());
  EXPECT_EQ(a->indices, b->indices);
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    ASSERT_EQ(a->vertices[i].position, b->vertices[i].position) << i;
    ASSERT_EQ(a->vertices[i].color, b->vertices[i].color) << i;
    ASSERT_EQ(a->vertices[i].paletteSlot, b->vertices[i].paletteSlot) << i;
  }
  // build() of a compact builder gives an editable mesh.
  auto editable = compact.build("Editable");
  EXPECT_FALSE(editable->compacted());
  EXPECT_EQ(editable->vertices.size(), compact.vertexCount());
}

}  // namespace
