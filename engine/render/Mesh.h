#pragma once
// Triangle meshes on the CPU (positions, normals, uvs, vertex colours, 32-bit indices), the
// generated primitives the game's placeholder art is made of, and merging of parts into one
// compound mesh (a car, a person, a building) with each part's colour baked into its vertices,
// so a whole vehicle is one draw. Front faces: (b - a) × (c - a) points out of the surface.
// The GL draws every mesh from a compact copy (PackedVertex, 16-bit indices where they fit);
// static meshes can keep only that copy on the CPU too (Mesh::compact).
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

// The form the GL draws (28 bytes in place of MeshVertex's 52): the normal in 10 bits a
// component with the palette slot in the last 2 (GL_INT_2_10_10_10_REV, not normalised: the
// shader divides by 511), the colour in 8 bits a channel, clamped to 0..1.
struct PackedVertex {
  glm::vec3 position{0.0f};
  std::uint32_t normalSlot = 0;
  glm::vec2 uv{0.0f};
  std::uint32_t color = 0;
};
static_assert(sizeof(PackedVertex) == 28, "the vertex layout the GL is given");
PackedVertex packVertex(const MeshVertex& v);
MeshVertex unpackVertex(const PackedVertex& p);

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
  // Keeps the geometry only in the compact form the GL draws (about half the bytes; 16-bit
  // indices when there are at most 65,535 vertices), for static meshes nobody edits again (a
  // city block's merged details): `vertices` and `indices` are emptied, the counts, bounds and
  // lighter version stay, and the GL copy is remade from it after a lost context. unpack()
  // makes the arrays editable again. Also compacts `lowDetail`.
  void compact();
  void unpack();
  bool compacted() const { return !packedVertices_.empty(); }
  // For a compact mesh drawn under one context for its whole life (a scene's static details):
  // once the GL has its copy, the CPU one is let go, since with software GL both live in the
  // process. Counts and bounds stay; a later context has nothing to upload and draws nothing
  // of it (a browser's lost context is not restored: docs/render.md). Headless it keeps all.
  void releaseAfterUpload() { releaseAfterUpload_ = true; }
  bool cpuCopyReleased() const { return released_; }
  // Whichever form the mesh is in (a released one: what the GL was given).
  size_t vertexCount() const;
  size_t indexCount() const;
  // Bytes of geometry held on the CPU (the arrays or the compact copy).
  size_t cpuBytes() const;
  // Smooth normals from the triangles.
  void recalculateNormals();
  size_t triangleCount() const { return indexCount() / 3; }
  const Bounds& bounds() const { return bounds_; }
  // Multiplies every vertex colour.
  void tint(const glm::vec4& color);

  // Renderer side: the vertex array (per-vertex attributes 0..3), uploaded on first use with a
  // context; 0 headless.
  unsigned glVertexArray() const;
  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT: the indices of the GL copy, valid after glVertexArray().
  unsigned glIndexType() const { return glIndexType_; }
  // Changes with every change of the mesh, and no two meshes share one, so (mesh, version) caches
  // stay right when a renderer is given another mesh.
  std::uint64_t version() const { return version_; }

private:
  friend class MeshBuilder;
  std::string name_;
  Bounds bounds_;
  std::uint64_t version_ = nextVersion();
  static std::uint64_t nextVersion();
  // Mutable: let go once the GL has them (releaseAfterUpload).
  mutable std::vector<PackedVertex> packedVertices_;
  mutable std::vector<std::uint16_t> packedIndices16_;  // one of the two, by the vertex count
  mutable std::vector<std::uint32_t> packedIndices32_;
  size_t packedIndexCount() const { return packedIndices16_.empty() ? packedIndices32_.size() : packedIndices16_.size(); }
  void upload() const;
  void releaseCpuCopy() const;
  bool releaseAfterUpload_ = false;
  mutable bool released_ = false;
  mutable size_t releasedVertices_ = 0, releasedIndices_ = 0;
  mutable std::uint64_t uploaded_ = 0;
  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, glGeneration_ = 0;
  mutable unsigned glIndexType_ = 0x1405;  // GL_UNSIGNED_INT
};

// Builds a compound mesh from parts placed relative to the compound's origin.
class MeshBuilder {
public:
  MeshBuilder() = default;
  // compact: the parts are kept as they will be drawn (PackedVertex, about half the bytes) while
  // they pile up, for large static meshes made with buildCompact().
  explicit MeshBuilder(bool compact) : compact_(compact) {}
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
  size_t vertexCount() const { return compact_ ? packed_.size() : vertices_.size(); }
  std::shared_ptr<Mesh> build(std::string name) const;
  // The mesh in compact form only (Mesh::compact), made straight from the parts: no second
  // full-size copy while a large static mesh is built.
  std::shared_ptr<Mesh> buildCompact(std::string name) const;

private:
  bool compact_ = false;
  std::vector<MeshVertex> vertices_;
  std::vector<PackedVertex> packed_;  // in place of vertices_ when compact
  std::vector<std::uint32_t> indices_;
  int slot_ = -1;
};

}  // namespace eng
