#pragma once
// Static level geometry: boxes and meshes that are drawn, collide, carry a tag and layer and are
// handed to the navigation mesh. Boxes share one unit box mesh scaled by their transform and a
// few shared materials, so a city of hundreds of buildings draws in a handful of instanced calls;
// the per-object colour goes in the renderer's tint. Details that never move (window panes, kerbs,
// lamp posts, trees) are merged per city block into one mesh each (see MergedMesh).
//
//   auto& geo = Scenes::StaticGeometry::of(scene);
//   geo.box({.name = "Ledge", .center = {0, 3, 0}, .size = {8, 6, 8}, .material = CityMaterial::Buildings});
//   ...
//   geo.bakeNavMesh();  // once, after everything walkable is in
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Game/VeltramSystem/Scripts/Layers.h"
#include "engine/core/SceneSystem.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace eng {
class Material;
class Mesh;
class Object;
class Scene;
class Texture;
}  // namespace eng

namespace Scenes {

// The shared materials of the city scenes. The clock's night look drives the emission of
// Buildings, Windows and Lamps.
enum class CityMaterial { Buildings, Windows, Lamps, Ground, Props, Water, Markings, TestGrid };
const char* cityMaterialName(CityMaterial m);
// The shared material asset (created with its look on first use).
std::shared_ptr<eng::Material> cityMaterial(CityMaterial m);

// The glow map of the city's windows at night: window panes sample one of its columns each, so
// some rooms are lit and some dark. For "CityWindows" "_EmissionMap" with "_EmissionColor" white.
std::shared_ptr<eng::Texture> cityNightWindowsTexture();
inline constexpr int kNightWindowColumns = 16;

// A layer that blocks the hero but is never ground (ceilings, overhangs).
inline constexpr int kObstacleLayer = 1;

struct BoxDesc {
  std::string name = "";
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Drawn with this material and tint; not drawn when `visible` is false.
  CityMaterial material = CityMaterial::Buildings;
  glm::vec4 color{1.0f};
  bool visible = true;
  bool castShadows = true;
  int layer = VeltramSystem::Layers::Ground;
  std::string tag = "";  // empty: untagged
  bool collider = true;
  // Joins the navigation geometry, as floor or obstacle (only boxes with a collider).
  bool nav = true;
  eng::Object* parent = nullptr;
};

// A ramp (or the collider under a flight of stairs): a slab whose top runs from `from` to `to`
// (the middle of its low and high edges), `width` across.
struct RampDesc {
  std::string name = "";
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f, 1.0f, 4.0f};
  float width = 4.0f;
  float thickness = 0.4f;
  CityMaterial material = CityMaterial::Ground;
  glm::vec4 color{1.0f};
  bool visible = true;
  int layer = VeltramSystem::Layers::Ground;
  std::string tag = "";
  bool nav = true;
};

// A water volume: a trigger tagged "Water" whose object sits at the water surface (the hero
// floats 0.75 m below a volume's origin), reaching `depth` below it, with a visible surface.
struct WaterDesc {
  std::string name = "";
  glm::vec3 surfaceCenter{0.0f};
  glm::vec2 size{10.0f};  // x, z
  float depth = 3.0f;
  bool visibleSurface = true;
};

// Parts merged into one mesh with vertex colours (one draw for a whole block of details).
class MergedMesh {
public:
  MergedMesh();
  // One that also builds a lighter version (rounded parts with half their segments) for lower
  // quality levels (eng::Mesh::lowDetail): for meshes made mostly of rounded parts (hills).
  static MergedMesh withLowDetail();
  ~MergedMesh();
  MergedMesh(MergedMesh&&) noexcept;
  MergedMesh& operator=(MergedMesh&&) noexcept;

  void box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
           const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // A vertical cylinder standing on `base`.
  void cylinder(const glm::vec3& base, float radius, float height, const glm::vec4& color, int segments = 8);
  void sphere(const glm::vec3& center, float radius, const glm::vec4& color, int segments = 8);
  // A sphere stretched to `radii` (hills, bushes).
  void ellipsoid(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int segments = 12);
  void cone(const glm::vec3& base, float radius, float height, const glm::vec4& color, int segments = 8);
  // A single-sided rectangle facing `normal` (window panes, markings); `size` spans the two
  // directions across the normal (for an upward normal: x along world x, y along world z).
  void quad(const glm::vec3& center, const glm::vec3& normal, const glm::vec2& size, const glm::vec4& color,
            const glm::vec4& topColor, const glm::vec4& uvRect = glm::vec4(0, 0, 1, 1));
  void quad(const glm::vec3& center, const glm::vec3& normal, const glm::vec2& size, const glm::vec4& color) {
    quad(center, normal, size, color, color);
  }
  // A box whose texture coordinates repeat every 1 / uvPerMetre metres (a gridded test floor).
  void tiledBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float uvPerMetre);
  bool empty() const;
  size_t vertexCount() const;
  // The merged mesh, compact (eng::Mesh::compact): it is never edited again, and once the GL
  // has it the CPU copy goes (eng::Mesh::releaseAfterUpload).
  std::shared_ptr<eng::Mesh> build(const std::string& name) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class StaticGeometry : public eng::SceneSystem {
public:
  explicit StaticGeometry(eng::Scene& scene);
  ~StaticGeometry() override;
  static StaticGeometry& of(eng::Scene& scene);

  eng::Object* box(const BoxDesc& desc);
  eng::Object* ramp(const RampDesc& desc);
  eng::Object* water(const WaterDesc& desc);
  // An empty object marking a place (a start point, a spot kept for a later fixture).
  eng::Object* marker(const std::string& name, const glm::vec3& position, float yaw = 0.0f, eng::Object* parent = nullptr);
  // A merged mesh drawn at the origin (no collider); null when `parts` is empty. Flat or hidden
  // details pass castShadows = false (they only receive); small ones a cullDistance (metres,
  // 0: drawn as far as the quality level draws).
  eng::Object* visual(const std::string& name, const MergedMesh& parts, CityMaterial material,
                      eng::Object* parent = nullptr, bool castShadows = true, float cullDistance = 0.0f);

  // Only geometry over this XZ rectangle joins the navigation mesh; a box reaching past it is
  // clipped (a test ground kilometres wide need not be baked whole). Default: no limit.
  void setNavBounds(const glm::vec2& min, const glm::vec2& max);
  eng::NavGeometry& navGeometry() { return nav_; }
  // Adds a box to the navigation geometry only (its collider made elsewhere), clipped as above.
  void addNavBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Builds (or loads from the disk cache) the scene's navigation mesh from what was added.
  bool bakeNavMesh(const eng::NavMeshSettings& settings = {});

  int boxCount() const { return boxes_; }

private:
  eng::Scene& scene_;
  eng::NavGeometry nav_;
  bool navLimited_ = false;
  glm::vec2 navMin_{0.0f}, navMax_{0.0f};
  int boxes_ = 0;
};

}  // namespace Scenes
