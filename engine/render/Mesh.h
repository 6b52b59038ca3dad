#pragma once
// Triangle meshes on the CPU (positions, normals, uvs, vertex colours, 32-bit indices), the
// generated primitives the game's placeholder art is made of, and merging of parts into one
// compound mesh (a car, a person, a building) with each part's colour baked into its vertices,
// so a whole vehicle is one draw. Front faces: (b - a) × (c - a) points out of the surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Bounds.h"

namespace eng {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  // Which of the renderer's palette colours multiplies this vertex's colour (0..3; see
  // MeshRenderer::setPaletteColor). A palette left white changes nothing.
  float paletteSlot = 0.0f;
};

class Mesh {
public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // --- Primitives (metres; centred on the origin unless said otherwise).
  // Box of `size`; uvs span 0..1 per face, or `uvTile` repeats per metre when > 0.
  static std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.0f), float uvTile = 0.0f);
  // Flat square in the XZ plane facing +Y, `size` along x and z, split into cells.
  static std::shared_ptr<Mesh> plane(glm::vec2 size = glm::vec2(10.0f), int cells = 1);
  // Unit-style square in the XY plane facing -Z (towards a camera looking along +Z).
  static std::shared_ptr<Mesh> quad(glm::vec2 size = glm::vec2(1.0f));
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along Y, total height `height` (clamped to at least 2 × radius).
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
  // Along Y, centred, with caps.
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 20);
  // Base centred at y = 0, apex at y = height.
  static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 20);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Geometry. After editing the arrays call changed() so bounds and the GL copy follow.
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // The same shape with fewer triangles (rounded parts with fewer segments), drawn in its place
  // where the quality level asks (QualityLevel::lowDetailDistance); null: none. Renderers of
  // one mesh share its lighter version, so they still draw instanced.
  std::shared_ptr<Mesh> lowDetail;
  void changed();
  // Drops triangles whose indices are out of range (logged) and refreshes bounds.
  bool validate();
  // Smooth normals from the triangles.
  void recalculateNormals();
  size_t triangleCount() const { return indices.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  // Multiplies every vertex colour.
  void tint(const glm::vec4& color);

  // Renderer side: the vertex array (per-vertex attributes 0..3), uploaded on first use with a
  // context; 0 headless.
  unsigned glVertexArray() const;
  // Changes with every change of the mesh, and no two meshes share one, so (mesh, version) caches
  // stay right when a renderer is given another mesh.
  std::uint64_t version() const { return version_; }

private:
  std::string name_;
  Bounds bounds_;
  std::uint64_t version_ = nextVersion();
  static std::uint64_t nextVersion();
  mutable std::uint64_t uploaded_ = 0;
  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, glGeneration_ = 0;
};

// Builds a compound mesh from parts placed relative to the compound's origin.
class MeshBuilder {
public:
  // Adds `part` transformed by `transform`; its vertex colours are multiplied by `color`.
  void add(const Mesh& part, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  void add(const Mesh& part, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
           glm::vec3 scale = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
  // Convenience for generated parts.
  void add(const std::shared_ptr<Mesh>& part, glm::vec3 position, const glm::vec4& color,
           glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1.0f)) {
    if (part) add(*part, position, rotation, scale, color);
  }
  // Parts added from now on take this palette slot (0..3), so one compound mesh can be shared
  // by renderers that colour its regions differently (a shirt, the skin); -1 keeps each part's own.
  void setPaletteSlot(int slot);
  size_t vertexCount() const { return vertices_.size(); }
  std::shared_ptr<Mesh> build(std::string name) const;

private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  int slot_ = -1;
};

}  // namespace eng
