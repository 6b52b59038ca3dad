/*
 * Generates primitive shapes, merges parts into compound meshes and hands the result to GL. A
 * mesh's geometry is in one of three states: editable arrays, a packed copy, or let go, with only
 * counts and bounds left. Edits to the arrays take effect through changed(), which rebuilds the
 * bounds and takes a new version. glVertexArray() compares that version with the last uploaded one
 * and refills the buffers when they differ, packing editable arrays on the way. The generators and
 * MeshBuilder fill a mesh first and call changed() last.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/GL.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

// Appends a triangle wound so that its face normal agrees with the vertices' normals: the
// generators compute normals analytically and let this pick the winding.
void orientedTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = m.vertices[a].position;
  glm::vec3 face = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
  // The squared length of the cross product is compared, so a triangle with two 0.1 mm legs (1e-8
  // squared, 1e-16) is dropped, while 1 mm legs (1e-12) pass.
  if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole): nothing to draw
  // The sum needs no normalising, since only the sign of the dot product below matters.
  glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (glm::dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of rings × segments vertices (rings outer, segments inner, seam duplicated).
void gridTriangles(Mesh& m, std::uint32_t base, int rings, int segments) {
  // One more than the segments, because the seam column is stored twice, with u = 0 and u = 1.
  std::uint32_t stride = std::uint32_t(segments + 1);
  for (int r = 0; r < rings - 1; ++r)
    for (int s = 0; s < segments; ++s) {
      // i0 and i1 are neighbours on one ring, i2 and i3 lie below them on the next. With 3
      // segments the stride is 4, so r = 1, s = 2 gives base + 6, 7, 10 and 11.
      std::uint32_t i0 = base + std::uint32_t(r) * stride + std::uint32_t(s);
      std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      orientedTriangle(m, i0, i2, i1);
      orientedTriangle(m, i1, i2, i3);
    }
}

// The rim gets its own vertices because its normals point along Y, unlike those of the side it
// meets. Three segments make 1 + 4 vertices and the fan (0,1,2), (0,2,3), (0,3,4), counted from
// the centre.
void cap(Mesh& m, float y, float radius, int segments, float ny) {
  std::uint32_t center = std::uint32_t(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}, glm::vec4(1)});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    float c = std::cos(a), si = std::sin(a);
    m.vertices.push_back({{radius * c, y, radius * si}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * si}, glm::vec4(1)});
  }
  for (int s = 0; s < segments; ++s)
    orientedTriangle(m, center, center + 1 + std::uint32_t(s), center + 2 + std::uint32_t(s));
}
}  // namespace

Mesh::~Mesh() {
  // Object names mean something only in the context that made them. After a context change the
  // same numbers could belong to other objects, so nothing is deleted then.
  if (glGeneration_ == gl::generation() && gl::available()) {
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
  }
}

std::uint64_t Mesh::nextVersion() {
  static std::uint64_t counter = 0;
  // The first value is 1, which leaves 0 free to mean "nothing uploaded yet" in uploaded_.
  return ++counter;
}

void Mesh::changed() {
  // A mesh that let its copy go keeps its bounds and GL copy until new arrays come.
  if (released_ && vertices.empty() && indices.empty()) return;
  released_ = false;
  // Arrays filled again after compact(): the mesh is an ordinary editable one from now on.
  if (compacted() && (!vertices.empty() || !indices.empty())) {
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    std::vector<PackedVertex>().swap(packedVertices_);
    std::vector<std::uint16_t>().swap(packedIndices16_);
    std::vector<std::uint32_t>().swap(packedIndices32_);
  }
  // Rebuilt from empty so that bounds can shrink too. At most one of the two loops has anything to
  // visit, since the packed copy was dropped above if the arrays were in use.
  bounds_ = Bounds{};
  for (const MeshVertex& v : vertices) bounds_.encapsulate(v.position);
  for (const PackedVertex& v : packedVertices_) bounds_.encapsulate(v.position);
  version_ = nextVersion();
}

bool Mesh::validate() {
  // Leftover indices also count as bad: 7 indices return false and the loop keeps at most the
  // first 6.
  bool ok = indices.size() % 3 == 0;
  std::vector<std::uint32_t> kept;
  kept.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ok = false;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (!ok) Log::warning("mesh '" + name_ + "': triangles with bad indices were dropped");
  indices.swap(kept);
  // Runs even when nothing was dropped, so each call takes a new version and leads to another
  // upload.
  changed();
  return ok;
}

// The cross products are summed unnormalised, so larger triangles weigh more. Vertices duplicated
// at a seam or hard edge are not joined and keep separate normals. Indices must already be in
// range; validate() sees to that.
void Mesh::recalculateNormals() {
  for (MeshVertex& v : vertices) v.normal = glm::vec3(0.0f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (MeshVertex& v : vertices) {
    float l = glm::length(v.normal);
    // A vertex that no triangle uses, or whose face normals cancel out, gets straight up instead
    // of a division by zero.
    v.normal = l > 0 ? v.normal / l : glm::vec3(0, 1, 0);
  }
  // Positions did not move, so the bounds stand and a new version is enough to trigger the upload.
  version_ = nextVersion();
}

// Works on the editable array only; a compact mesh has to be unpacked first for its colours to
// change.
void Mesh::tint(const glm::vec4& color) {
  for (MeshVertex& v : vertices) v.color *= color;
  version_ = nextVersion();
}

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size, float uvTile) {
  auto m = std::make_shared<Mesh>("Box");
  glm::vec3 h = glm::abs(size) * 0.5f;
  // Each face: outward normal n and the picture's up v; u = n × v is the picture's right seen
  // from outside (left-handed world).
  const glm::vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                                 {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
  for (auto& f : faces) {
    glm::vec3 n = f[0], v = f[1], u = glm::cross(n, v);
    glm::vec3 c = n * h;
    // The axis vectors pick one half extent each. For size (2, 4, 6) the +X face has u along Z, so
    // hu = 3 and hv = 2; with uvTile 0.5 the uvs run to 3 and 2.
    float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h);
    float su = uvTile > 0 ? 2 * hu * uvTile : 1.0f, sv = uvTile > 0 ? 2 * hv * uvTile : 1.0f;
    // Four vertices of its own per face, 24 in all, keep the normals flat and the edges hard.
    auto base = std::uint32_t(m->vertices.size());
    m->vertices.push_back({c - u * hu - v * hv, n, {0, 0}, glm::vec4(1)});
    m->vertices.push_back({c + u * hu - v * hv, n, {su, 0}, glm::vec4(1)});
    m->vertices.push_back({c + u * hu + v * hv, n, {su, sv}, glm::vec4(1)});
    m->vertices.push_back({c - u * hu + v * hv, n, {0, sv}, glm::vec4(1)});
    orientedTriangle(*m, base, base + 1, base + 2);
    orientedTriangle(*m, base, base + 2, base + 3);
  }
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::plane(glm::vec2 size, int cells) {
  auto m = std::make_shared<Mesh>("Plane");
  // At 254 cells the 255 × 255 = 65,025 vertices still fit 16-bit indices when packed; from 255
  // cells (65,536 vertices) they take 32-bit ones.
  cells = std::clamp(cells, 1, 256);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = float(i) / float(cells), v = float(j) / float(cells);
      m->vertices.push_back({{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v}, glm::vec4(1)});
    }
  gridTriangles(*m, 0, cells + 1, cells);
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::quad(glm::vec2 size) {
  auto m = std::make_shared<Mesh>("Quad");
  glm::vec2 h = size * 0.5f;
  glm::vec3 n{0, 0, -1};
  m->vertices = {{{-h.x, -h.y, 0}, n, {0, 0}, glm::vec4(1)},
                 {{h.x, -h.y, 0}, n, {1, 0}, glm::vec4(1)},
                 {{h.x, h.y, 0}, n, {1, 1}, glm::vec4(1)},
                 {{-h.x, h.y, 0}, n, {0, 1}, glm::vec4(1)}};
  orientedTriangle(*m, 0, 1, 2);
  orientedTriangle(*m, 0, 2, 3);
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>("Sphere");
  segments = std::clamp(segments, 3, 256);
  rings = std::clamp(rings, 2, 256);
  // Each pole is a full row of vertices at one point, so that every segment has its own u there.
  // One triangle of each pole cell collapses and is dropped: the default 24 × 16 sphere keeps 720
  // of 768.
  for (int r = 0; r <= rings; ++r) {
    float th = kPi * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      float ph = 2 * kPi * float(s) / float(segments);
      glm::vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      m->vertices.push_back({n * radius, n, {float(s) / float(segments), 1.0f - float(r) / float(rings)}, glm::vec4(1)});
    }
  }
  gridTriangles(*m, 0, rings + 1, segments);
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
  auto m = std::make_shared<Mesh>("Capsule");
  segments = std::clamp(segments, 3, 256);
  rings = std::clamp(rings, 1, 128);  // per hemisphere
  // Keeps the straight part from going negative: radius 0.5 with height 2 gives half = 0.5, and
  // with height 1 or less it gives 0, a plain sphere.
  height = std::max(height, 2 * radius);
  float half = height * 0.5f - radius;
  // Both hemispheres have an equator row, and the band between the two rows is the straight side.
  // With 8 rings there are 18 rows: row 8 is the upper equator, row 9 the lower one, row 17 the
  // bottom pole.
  int total = 2 * (rings + 1);
  for (int r = 0; r < total; ++r) {
    // Upper hemisphere from the pole to the equator, then the lower one from its equator down.
    bool upper = r <= rings;
    float th = upper ? 0.5f * kPi * float(r) / float(rings) : 0.5f * kPi * (1.0f + float(r - rings - 1) / float(rings));
    float yOff = upper ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      float ph = 2 * kPi * float(s) / float(segments);
      glm::vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      glm::vec3 p = n * radius + glm::vec3(0, yOff, 0);
      // v follows the real height, not the row number, so a texture runs evenly over the caps and
      // the side.
      m->vertices.push_back({p, n, {float(s) / float(segments), p.y / height + 0.5f}, glm::vec4(1)});
    }
  }
  gridTriangles(*m, 0, total, segments);
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Cylinder");
  segments = std::clamp(segments, 3, 256);
  float h = height * 0.5f;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      glm::vec3 n{std::cos(a), 0, std::sin(a)};
      m->vertices.push_back({n * radius + glm::vec3(0, r == 0 ? -h : h, 0), n, {float(s) / float(segments), float(r)}, glm::vec4(1)});
    }
  // Only two rows are needed, as the side is straight between them; the caps close the ends with
  // vertices of their own.
  gridTriangles(*m, 0, 2, segments);
  cap(*m, h, radius, segments, 1.0f);
  cap(*m, -h, radius, segments, -1.0f);
  m->changed();
  return m;
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Cone");
  segments = std::clamp(segments, 3, 256);
  float slant = std::sqrt(radius * radius + height * height);
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s <= segments; ++s) {
      // The apex row repeats per segment, each with the normal of its own slice.
      float a = 2 * kPi * (float(s) + (r == 1 ? 0.5f : 0.0f)) / float(segments);
      // Perpendicular to the slope: radius 3 and height 4 give a slant of 5 and, at angle 0, the
      // normal (0.8, 0.6, 0).
      glm::vec3 n = slant > 0 ? glm::vec3(height * std::cos(a), radius, height * std::sin(a)) / slant : glm::vec3(0, 1, 0);
      glm::vec3 p = r == 0 ? glm::vec3(radius * std::cos(a), 0, radius * std::sin(a)) : glm::vec3(0, height, 0);
      m->vertices.push_back({p, n, {float(s) / float(segments), float(r)}, glm::vec4(1)});
    }
  // Each slice keeps one triangle, made of two base vertices and its own apex vertex. The other
  // has two corners at the apex and is dropped as degenerate.
  gridTriangles(*m, 0, 2, segments);
  cap(*m, 0, radius, segments, -1.0f);
  m->changed();
  return m;
}

namespace {

// NaN would pass through std::clamp and has no defined rounding. Infinities become 0 as well, not
// the nearest limit.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// Two's complement in 10 bits: 1 becomes 511, and -1 becomes -511, stored as 513.
std::uint32_t field10(float v) { return std::uint32_t(std::lround(std::clamp(finite(v), -1.0f, 1.0f) * 511.0f)) & 0x3ffu; }
float unfield10(std::uint32_t bits) {
  // The mask lets callers pass the whole word shifted down, with other fields still above.
  bits &= 0x3ffu;
  return float(bits >= 512u ? int(bits) - 1024 : int(bits)) / 511.0f;
}
std::uint32_t byte8(float v) { return std::uint32_t(std::lround(std::clamp(finite(v), 0.0f, 1.0f) * 255.0f)); }

// The compact copy of arrays, with indices past the vertices left out (GL would read outside
// the buffer).
void packInto(const std::vector<MeshVertex>& vs, const std::vector<std::uint32_t>& is, std::vector<PackedVertex>& out,
              std::vector<std::uint16_t>& out16, std::vector<std::uint32_t>& out32) {
  out.clear();
  out.reserve(vs.size());
  for (const MeshVertex& v : vs) out.push_back(packVertex(v));
  out16.clear();
  out32.clear();
  // The vertex count decides, not the index count. With 65,535 vertices the highest index is
  // 65,534, so 0xffff, which GL can take as a primitive restart, never occurs.
  bool narrow = vs.size() <= 0xffffu;
  if (narrow)
    out16.reserve(is.size());
  else
    out32.reserve(is.size());
  for (size_t i = 0; i + 2 < is.size(); i += 3) {
    // Triangles are left out whole, so the output stays a multiple of three.
    if (is[i] >= vs.size() || is[i + 1] >= vs.size() || is[i + 2] >= vs.size()) continue;
    for (size_t k = i; k < i + 3; ++k) {
      if (narrow)
        out16.push_back(std::uint16_t(is[k]));
      else
        out32.push_back(is[k]);
    }
  }
}

}  // namespace

PackedVertex packVertex(const MeshVertex& v) {
  PackedVertex p;
  p.position = v.position;
  int slot = std::clamp(int(std::lround(v.paletteSlot)), 0, 3);
  // The top two bits are a signed field holding -2..1, hence slot - 2: slot 0 is stored as binary
  // 10 and slot 3 as 01. A reader adds 2 back, as unpackVertex() does.
  p.normalSlot = field10(v.normal.x) | field10(v.normal.y) << 10 | field10(v.normal.z) << 20 | std::uint32_t(slot - 2) << 30;
  p.uv = v.uv;
  // Red sits in the lowest byte, so (1, 0.5, 0, 1) becomes 0xff0080ff.
  p.color = byte8(v.color.r) | byte8(v.color.g) << 8 | byte8(v.color.b) << 16 | byte8(v.color.a) << 24;
  return p;
}

// Position and uv come back exactly; normals and colours come back rounded to their packed steps,
// and the normal is not brought back to unit length.
MeshVertex unpackVertex(const PackedVertex& p) {
  MeshVertex v;
  v.position = p.position;
  v.normal = {unfield10(p.normalSlot), unfield10(p.normalSlot >> 10), unfield10(p.normalSlot >> 20)};
  int w = int(p.normalSlot >> 30);
  // Undoes the sign by hand: stored 2, 3, 0, 1 mean -2, -1, 0, 1, which are slots 0, 1, 2, 3.
  v.paletteSlot = float((w >= 2 ? w - 4 : w) + 2);
  v.uv = p.uv;
  v.color = glm::vec4(float(p.color & 0xffu), float(p.color >> 8 & 0xffu), float(p.color >> 16 & 0xffu), float(p.color >> 24)) / 255.0f;
  return v;
}

void Mesh::compact() {
  // Done before the early return, so a lighter version attached after an earlier compact() is
  // still packed. The self check stops endless recursion.
  if (lowDetail && lowDetail.get() != this) lowDetail->compact();
  if (compacted() && vertices.empty() && indices.empty()) return;
  packInto(vertices, indices, packedVertices_, packedIndices16_, packedIndices32_);
  if (packedVertices_.empty()) return;  // nothing to keep: stays an (empty) ordinary mesh
  std::vector<MeshVertex>().swap(vertices);
  std::vector<std::uint32_t>().swap(indices);
  // The bounds are not recomputed here, so changed() must have run after the last edit.
  version_ = nextVersion();
}

void Mesh::unpack() {
  // A mesh whose CPU copy was let go has nothing packed either, and stays as it is.
  if (!compacted()) return;
  vertices.clear();
  vertices.reserve(packedVertices_.size());
  for (const PackedVertex& p : packedVertices_) vertices.push_back(unpackVertex(p));
  // One of the two index arrays is empty, so assigning one and appending the other restores the
  // list without asking which was used.
  indices.assign(packedIndices16_.begin(), packedIndices16_.end());
  indices.insert(indices.end(), packedIndices32_.begin(), packedIndices32_.end());
  std::vector<PackedVertex>().swap(packedVertices_);
  std::vector<std::uint16_t>().swap(packedIndices16_);
  std::vector<std::uint32_t>().swap(packedIndices32_);
  version_ = nextVersion();
}

size_t Mesh::vertexCount() const {
  if (released_) return releasedVertices_;
  return compacted() ? packedVertices_.size() : vertices.size();
}

size_t Mesh::indexCount() const {
  if (released_) return releasedIndices_;
  return compacted() ? packedIndexCount() : indices.size();
}

void Mesh::releaseCpuCopy() const {
  // The counts must be taken before the arrays go. The version stays the same, so the next draw
  // sees the GL copy as current and does not try to upload again.
  releasedVertices_ = packedVertices_.size();
  releasedIndices_ = packedIndexCount();
  released_ = true;
  std::vector<PackedVertex>().swap(packedVertices_);
  std::vector<std::uint16_t>().swap(packedIndices16_);
  std::vector<std::uint32_t>().swap(packedIndices32_);
}

size_t Mesh::cpuBytes() const {
  return vertices.size() * sizeof(MeshVertex) + indices.size() * sizeof(std::uint32_t) + packedVertices_.size() * sizeof(PackedVertex) +
         packedIndices16_.size() * sizeof(std::uint16_t) + packedIndices32_.size() * sizeof(std::uint32_t);
}

unsigned Mesh::glVertexArray() const {
  if (!gl::available()) return 0;
  if (glGeneration_ != gl::generation()) {  // made under a context that is gone
    // The old names are forgotten without being deleted, since they went with their context. With
    // uploaded_ at 0, the upload below is sure to run.
    vao_ = vbo_ = ibo_ = 0;
    uploaded_ = 0;
    glGeneration_ = gl::generation();
  }
  if (!vao_) {
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    gl::BindVertexArray(vao_);
    // The vertex buffer must be bound before the attribute pointers are set, because each pointer
    // records the buffer bound at that moment. The vertex array also remembers the index buffer,
    // so this setup runs once per context.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto stride = GLsizei(sizeof(PackedVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    gl::EnableVertexAttribArray(1);
    // Not normalised, so the shader receives whole numbers: -511..511 for the normal and -2..1 for
    // the slot.
    gl::VertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normalSlot)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  } else {
    // Needed before upload() too: its index data goes to whichever index buffer belongs to the
    // bound vertex array.
    gl::BindVertexArray(vao_);
  }
  if (uploaded_ != version_) {
    if (released_ && vertices.empty()) {
      // Let go after an upload to a context that is gone: nothing left to give this one.
      Log::warning("mesh '" + name_ + "' has no CPU copy left to upload and is not drawn");
      // With zero counts a caller has nothing to draw, and the empty upload below marks the
      // version as done, so the warning is not repeated each frame.
      releasedVertices_ = releasedIndices_ = 0;
    }
    upload();
    // Read after upload(), because validate() inside it can take a new version; the older number
    // would cause a second upload on the next call.
    uploaded_ = version_;
    if (releaseAfterUpload_ && compacted()) releaseCpuCopy();
  }
  return vao_;
}

void Mesh::upload() const {
  auto send = [&](const std::vector<PackedVertex>& vs, const std::vector<std::uint16_t>& i16, const std::vector<std::uint32_t>& i32) {
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vs.size() * sizeof(PackedVertex)), vs.data(), GL_STATIC_DRAW);
    if (!i32.empty()) {
      glIndexType_ = GL_UNSIGNED_INT;
      gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(i32.size() * sizeof(std::uint32_t)), i32.data(), GL_STATIC_DRAW);
    } else {
      glIndexType_ = GL_UNSIGNED_SHORT;
      gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(i16.size() * sizeof(std::uint16_t)), i16.data(), GL_STATIC_DRAW);
    }
  };
  if (compacted()) {
    send(packedVertices_, packedIndices16_, packedIndices32_);
    return;
  }
  // An index past the vertices would make GL read outside the buffer: such triangles go first.
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) {
      // Mends the mesh itself and not just the GL copy, so that indexCount() leaves out the
      // dropped triangles as well. The loop must stop here, since validate() replaces the array it
      // walks.
      const_cast<Mesh*>(this)->validate();
      break;
    }
  // A mesh still edited on the CPU is packed for the GL on the way (the copy is dropped after).
  std::vector<PackedVertex> vs;
  std::vector<std::uint16_t> i16;
  std::vector<std::uint32_t> i32;
  packInto(vertices, indices, vs, i16, i32);
  send(vs, i16, i32);
}

void MeshBuilder::add(const Mesh& part, const glm::mat4& t, const glm::vec4& color) {
  if (part.compacted()) {  // a compact part is read back first
    Mesh open;
    open.vertices.reserve(part.packedVertices_.size());
    for (const PackedVertex& p : part.packedVertices_) open.vertices.push_back(unpackVertex(p));
    open.indices.assign(part.packedIndices16_.begin(), part.packedIndices16_.end());
    open.indices.insert(open.indices.end(), part.packedIndices32_.begin(), part.packedIndices32_.end());
    add(open, t, color);
    return;
  }
  // Taken before any vertex is appended: the part's index 0 becomes this number.
  auto base = std::uint32_t(vertexCount());
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // the direction (1, 1, 0) into (0.5, 1, 0), where the plain matrix would give (2, 1, 0).
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(t)));
  bool mirrored = glm::determinant(glm::mat3(t)) < 0;
  for (const MeshVertex& v : part.vertices) {
    MeshVertex o = v;
    o.position = glm::vec3(t * glm::vec4(v.position, 1.0f));
    glm::vec3 n = nm * v.normal;
    float l = glm::length(n);
    o.normal = l > 0 ? n / l : v.normal;
    o.color = v.color * color;
    if (slot_ >= 0) o.paletteSlot = float(slot_);
    if (compact_)
      packed_.push_back(packVertex(o));
    else
      vertices_.push_back(o);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    // Checked against the part's own count; once base is added, a bad index could land on a vertex
    // of another part.
    if (a >= part.vertices.size() || b >= part.vertices.size() || c >= part.vertices.size()) continue;
    if (mirrored) std::swap(b, c);  // a mirror flips the winding
    indices_.insert(indices_.end(), {base + a, base + b, base + c});
  }
}

void MeshBuilder::add(const Mesh& part, glm::vec3 position, glm::quat rotation, glm::vec3 scale, const glm::vec4& color) {
  // Read from right to left: scale, then rotate, then move, so the position is not affected by the
  // scale or rotation.
  glm::mat4 t = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
  add(part, t, color);
}

// Any negative slot becomes -1, which leaves slots alone in add(); 7 becomes 3.
void MeshBuilder::setPaletteSlot(int slot) { slot_ = slot < 0 ? -1 : std::min(slot, 3); }

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
  auto m = std::make_shared<Mesh>(std::move(name));
  if (compact_) {
    m->vertices.reserve(packed_.size());
    // Parts kept compact come back with rounded normals and colours. The builder keeps its parts,
    // so it can build again or take more.
    for (const PackedVertex& p : packed_) m->vertices.push_back(unpackVertex(p));
  } else {
    m->vertices = vertices_;
  }
  m->indices = indices_;
  m->changed();
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::buildCompact(std::string name) const {
  auto m = std::make_shared<Mesh>(std::move(name));
  if (!compact_) {
    packInto(vertices_, indices_, m->packedVertices_, m->packedIndices16_, m->packedIndices32_);
  } else if (!packed_.empty()) {  // the indices are in range: add() only makes such
    m->packedVertices_ = packed_;
    // The same limit as in packInto(), so narrowing an index to 16 bits cannot lose anything.
    if (packed_.size() <= 0xffffu)
      m->packedIndices16_.assign(indices_.begin(), indices_.end());
    else
      m->packedIndices32_ = indices_;
  }
  // Called once the packed arrays are in place: the editable ones are empty, so the bounds come
  // from the packed vertices.
  m->changed();
  return m;
}

}  // namespace eng
