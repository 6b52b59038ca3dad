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
  if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole): nothing to draw
  glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (glm::dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of rings × segments vertices (rings outer, segments inner, seam duplicated).
void gridTriangles(Mesh& m, std::uint32_t base, int rings, int segments) {
  std::uint32_t stride = std::uint32_t(segments + 1);
  for (int r = 0; r < rings - 1; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t i0 = base + std::uint32_t(r) * stride + std::uint32_t(s);
      std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      orientedTriangle(m, i0, i2, i1);
      orientedTriangle(m, i1, i2, i3);
    }
}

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
  if (glGeneration_ == gl::generation() && gl::available()) {
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
  }
}

std::uint64_t Mesh::nextVersion() {
  static std::uint64_t counter = 0;
  return ++counter;
}

void Mesh::changed() {
  bounds_ = Bounds{};
  for (const MeshVertex& v : vertices) bounds_.encapsulate(v.position);
  version_ = nextVersion();
}

bool Mesh::validate() {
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
  changed();
  return ok;
}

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
    v.normal = l > 0 ? v.normal / l : glm::vec3(0, 1, 0);
  }
  version_ = nextVersion();
}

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
    float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h);
    float su = uvTile > 0 ? 2 * hu * uvTile : 1.0f, sv = uvTile > 0 ? 2 * hv * uvTile : 1.0f;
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
  height = std::max(height, 2 * radius);
  float half = height * 0.5f - radius;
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
      glm::vec3 n = slant > 0 ? glm::vec3(height * std::cos(a), radius, height * std::sin(a)) / slant : glm::vec3(0, 1, 0);
      glm::vec3 p = r == 0 ? glm::vec3(radius * std::cos(a), 0, radius * std::sin(a)) : glm::vec3(0, height, 0);
      m->vertices.push_back({p, n, {float(s) / float(segments), float(r)}, glm::vec4(1)});
    }
  gridTriangles(*m, 0, 2, segments);
  cap(*m, 0, radius, segments, -1.0f);
  m->changed();
  return m;
}

unsigned Mesh::glVertexArray() const {
  if (!gl::available()) return 0;
  if (glGeneration_ != gl::generation()) {  // made under a context that is gone
    vao_ = vbo_ = ibo_ = 0;
    uploaded_ = 0;
    glGeneration_ = gl::generation();
  }
  if (!vao_) {
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto stride = GLsizei(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    gl::EnableVertexAttribArray(13);
    gl::VertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, paletteSlot)));
  } else {
    gl::BindVertexArray(vao_);
  }
  if (uploaded_ != version_) {
    // An index past the vertices would make GL read outside the buffer: such triangles go first.
    for (std::uint32_t i : indices)
      if (i >= vertices.size()) {
        const_cast<Mesh*>(this)->validate();
        break;
      }
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    uploaded_ = version_;
  }
  return vao_;
}

void MeshBuilder::add(const Mesh& part, const glm::mat4& t, const glm::vec4& color) {
  auto base = std::uint32_t(vertices_.size());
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
    vertices_.push_back(o);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    if (a >= part.vertices.size() || b >= part.vertices.size() || c >= part.vertices.size()) continue;
    if (mirrored) std::swap(b, c);  // a mirror flips the winding
    indices_.insert(indices_.end(), {base + a, base + b, base + c});
  }
}

void MeshBuilder::add(const Mesh& part, glm::vec3 position, glm::quat rotation, glm::vec3 scale, const glm::vec4& color) {
  glm::mat4 t = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
  add(part, t, color);
}

void MeshBuilder::setPaletteSlot(int slot) { slot_ = slot < 0 ? -1 : std::min(slot, 3); }

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
  auto m = std::make_shared<Mesh>(std::move(name));
  m->vertices = vertices_;
  m->indices = indices_;
  m->changed();
  return m;
}

}  // namespace eng
