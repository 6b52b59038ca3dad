/*
 * Turns box, ramp, water and detail descriptions into scene objects with meshes, colliders and
 * navigation input. Ramps are turned into rotated boxes, and each box with a collider can also
 * feed the navigation geometry that the final bake reads. Small details take another path: they
 * are gathered as coloured parts in a MergedMesh, built into one mesh and drawn by a single object
 * without a collider. Unit meshes and named materials are cached and shared by everything drawn
 * here, so size goes into a transform and colour into a tint or vertex colour. The navigation
 * bounds must be set before the geometry they should limit, and the bake comes last.
 */
#include "scenes/StaticGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace Scenes {

namespace {

void addBoxCollider(eng::Object& o, const glm::vec3& size, const glm::vec3& center, bool trigger) {
  o.addComponent<eng::BoxCollider>(size, center)->setTrigger(trigger);
}

// A pale grid every metre with a stronger line every ten (the test ground reads as distance).
std::shared_ptr<eng::Texture> gridTexture() {
  const int n = 256;
  std::vector<std::uint8_t> px(size_t(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool major = x < 3 || y < 3;
      // Pixel 0 passes both tests, so `major` is checked first below and the strong line wins
      // there.
      bool minor = (x % 25) < 1 || (y % 25) < 1;
      std::uint8_t v = major ? 150 : minor ? 200 : 225;
      std::uint8_t* p = &px[size_t((y * n + x) * 4)];
      p[0] = v;
      p[1] = v;
      p[2] = v;
      p[3] = 255;
    }
  auto t = eng::Texture::fromRGBA(n, n, std::move(px), "TestGrid");
  // tiledBox() hands out texture coordinates beyond 1, so the picture has to repeat.
  t->setWrap(eng::Texture::Wrap::Repeat);
  t->setFilter(eng::Texture::Filter::Mipmapped);
  return t;
}

// Runs once per material, when cityMaterial() creates it; kinds that set no colour keep the
// material's own.
void setUp(eng::Material& m, CityMaterial kind) {
  switch (kind) {
    case CityMaterial::Buildings:
      m.setFloat("_Glossiness", 0.12f);
      break;
    case CityMaterial::Windows:
      m.setFloat("_Glossiness", 0.85f);
      break;
    case CityMaterial::Lamps:
      m.setColor({1.0f, 0.96f, 0.85f, 1.0f});
      m.setFloat("_Glossiness", 0.6f);
      break;
    case CityMaterial::Ground:
      m.setFloat("_Glossiness", 0.05f);
      break;
    case CityMaterial::Props:
    case CityMaterial::Markings:
      m.setFloat("_Glossiness", 0.1f);
      break;
    case CityMaterial::Water:
      m.setColor({0.16f, 0.36f, 0.46f, 0.78f});
      m.setFloat("_Glossiness", 0.9f);
      // The 0.78 alpha above needs blending to show. Both sides are drawn because the surface is a
      // single plane facing up, which would otherwise vanish when seen from under water.
      m.setBlendMode(eng::Material::BlendMode::Transparent);
      m.setDoubleSided(true);
      break;
    case CityMaterial::TestGrid:
      m.setMainTexture(gridTexture());
      m.setFloat("_Glossiness", 0.05f);
      break;
  }
}

// Every caller gets the same mesh, so it must not be edited: a change would reach all boxes at
// once.
const std::shared_ptr<eng::Mesh>& unitBox() {
  static const std::shared_ptr<eng::Mesh> box = eng::Mesh::box(glm::vec3(1.0f));
  return box;
}

const std::shared_ptr<eng::Mesh>& unitPlane() {
  static const std::shared_ptr<eng::Mesh> plane = eng::Mesh::plane(glm::vec2(1.0f), 1);
  return plane;
}

}  // namespace

// Built on the first call and kept for the life of the program; each colour becomes one opaque
// pixel in a picture 16 wide and 1 high.
std::shared_ptr<eng::Texture> cityNightWindowsTexture() {
  static std::shared_ptr<eng::Texture> t;
  if (t) return t;
  // Warm lamplight of a few strengths, a cool screen glow, and dark rooms.
  static const std::uint8_t cols[kNightWindowColumns][3] = {
      {255, 214, 150}, {0, 0, 0},    {230, 190, 120}, {0, 0, 0},      {255, 230, 180}, {40, 34, 26}, {0, 0, 0},    {200, 160, 100},
      {0, 0, 0},       {150, 190, 255}, {255, 200, 130}, {0, 0, 0}, {30, 26, 20},    {255, 220, 160}, {0, 0, 0}, {0, 0, 0}};
  std::vector<std::uint8_t> px;
  for (auto& c : cols) px.insert(px.end(), {c[0], c[1], c[2], 255});
  t = eng::Texture::fromRGBA(kNightWindowColumns, 1, std::move(px), "CityNightWindows");
  // No blending between neighbouring pixels, so a lit room's column does not bleed into the dark
  // one beside it.
  t->setFilter(eng::Texture::Filter::Nearest);
  return t;
}

// These names are the keys under which the materials are shared, so two kinds with one name would
// end up with one look.
const char* cityMaterialName(CityMaterial m) {
  switch (m) {
    case CityMaterial::Buildings: return "CityBuildings";
    case CityMaterial::Windows: return "CityWindows";
    case CityMaterial::Lamps: return "CityLamps";
    case CityMaterial::Ground: return "CityGround";
    case CityMaterial::Props: return "CityProps";
    case CityMaterial::Water: return "CityWater";
    case CityMaterial::Markings: return "CityMarkings";
    case CityMaterial::TestGrid: return "TestCityGrid";
  }
  return "CityProps";
}

std::shared_ptr<eng::Material> cityMaterial(CityMaterial kind) {
  const char* name = cityMaterialName(kind);
  // An existing material is returned untouched, so changes made to it at run time are not reset by
  // setUp().
  if (auto m = eng::Material::findShared(name)) return m;
  auto m = eng::Material::shared(name);
  setUp(*m, kind);
  return m;
}

// --- MergedMesh

struct MergedMesh::Impl {
  // Kept compact while the parts pile up: a city holds the details of every block at once.
  eng::MeshBuilder builder{true};
  std::unique_ptr<eng::MeshBuilder> low;  // the lighter version, when asked for
  // Adds a part to both; the lighter version gets `lowPart` in its place.
  void add(const eng::Mesh& part, const eng::Mesh& lowPart, const glm::vec3& at, const glm::quat& rotation,
           const glm::vec3& scale, const glm::vec4& color) {
    builder.add(part, at, rotation, scale, color);
    // The same transform and colour go to both builders, so the lighter version fills the same
    // place as the full one.
    if (low) low->add(lowPart, at, rotation, scale, color);
  }
  // Primitive parts at unit size, made once and scaled into place.
  static const eng::Mesh& cylinder(int segments) {
    static std::shared_ptr<eng::Mesh> cache[33];
    // The clamp keeps the index inside the 33 slots and the shape solid: a cylinder asked for with
    // 4 segments wants 2 in its lighter version and gets 3.
    int s = std::clamp(segments, 3, 32);
    if (!cache[s]) cache[s] = eng::Mesh::cylinder(0.5f, 1.0f, s);
    return *cache[s];
  }
  static const eng::Mesh& sphere(int segments) {
    static std::shared_ptr<eng::Mesh> cache[33];
    int s = std::clamp(segments, 4, 32);
    // The second count follows the first at two thirds, but not below 3: 12 segments give 8, and 4
    // give 3 instead of 2.
    if (!cache[s]) cache[s] = eng::Mesh::sphere(0.5f, s, std::max(3, s * 2 / 3));
    return *cache[s];
  }
  static const eng::Mesh& cone(int segments) {
    static std::shared_ptr<eng::Mesh> cache[33];
    int s = std::clamp(segments, 3, 32);
    if (!cache[s]) cache[s] = eng::Mesh::cone(0.5f, 1.0f, s);
    return *cache[s];
  }
};

MergedMesh::MergedMesh() : impl_(std::make_unique<Impl>()) {}

// The second builder has to exist before the first part is added, since parts are not copied over
// afterwards.
MergedMesh MergedMesh::withLowDetail() {
  MergedMesh m;
  m.impl_->low = std::make_unique<eng::MeshBuilder>(true);
  return m;
}
// Defined here because the unique_ptr needs the complete Impl to destroy it. A moved-from
// MergedMesh holds no Impl and may only be destroyed or assigned to.
MergedMesh::~MergedMesh() = default;
MergedMesh::MergedMesh(MergedMesh&&) noexcept = default;
MergedMesh& MergedMesh::operator=(MergedMesh&&) noexcept = default;

void MergedMesh::box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, const glm::quat& rotation) {
  impl_->add(*unitBox(), *unitBox(), center, rotation, size, color);
}

void MergedMesh::cylinder(const glm::vec3& base, float radius, float height, const glm::vec4& color, int segments) {
  // The unit cylinder is centred on its origin, so it is lifted by half its height to stand on
  // `base`.
  impl_->add(Impl::cylinder(segments), Impl::cylinder(segments / 2), base + glm::vec3(0, height * 0.5f, 0), glm::quat(1, 0, 0, 0),
             glm::vec3(radius * 2, height, radius * 2), color);
}

void MergedMesh::sphere(const glm::vec3& center, float radius, const glm::vec4& color, int segments) {
  impl_->add(Impl::sphere(segments), Impl::sphere(segments / 2), center, glm::quat(1, 0, 0, 0), glm::vec3(radius * 2), color);
}

void MergedMesh::ellipsoid(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int segments) {
  impl_->add(Impl::sphere(segments), Impl::sphere(segments / 2), center, glm::quat(1, 0, 0, 0), radii * 2.0f, color);
}

void MergedMesh::cone(const glm::vec3& base, float radius, float height, const glm::vec4& color, int segments) {
  impl_->add(Impl::cone(segments), Impl::cone(segments / 2), base, glm::quat(1, 0, 0, 0), glm::vec3(radius * 2, height, radius * 2), color);
}

// Builds the transform by hand from two directions across the normal. For a wall facing +Z,
// `across` is +X and `along` is +Y, so the part's +z edge is the top of the pane. `normal` may
// have any length but zero.
void MergedMesh::quad(const glm::vec3& center, const glm::vec3& normal, const glm::vec2& size, const glm::vec4& color,
                      const glm::vec4& topColor, const glm::vec4& uvRect) {
  // The unit plane faces +Y; turn it to face `normal`, its local z going up a wall (or along
  // world z on a floor).
  glm::vec3 n = glm::normalize(normal);
  // World up is useless as a helper when the normal is nearly parallel to it: the cross product
  // would shrink to nothing and could not be normalised.
  glm::vec3 up = std::abs(n.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::vec3 across = glm::normalize(glm::cross(up, n));  // x of the part
  glm::vec3 along = glm::cross(n, across);               // z of the part
  glm::mat4 t(1.0f);
  t[0] = glm::vec4(across * size.x, 0);
  t[1] = glm::vec4(n, 0);
  t[2] = glm::vec4(along * size.y, 0);
  t[3] = glm::vec4(center, 1);
  // A plain pane can use the shared plane as it is; other panes need vertices of their own, so the
  // plane is copied and the shared one stays unchanged.
  if (color == topColor && uvRect == glm::vec4(0, 0, 1, 1)) {
    impl_->builder.add(*unitPlane(), t, color);
    if (impl_->low) impl_->low->add(*unitPlane(), t, color);
    return;
  }
  // A two-tone pane: the upper edge takes `topColor` (sky reflected in glass); its texture
  // coordinates cover `uvRect` (u0, v0, u1, v1).
  eng::Mesh pane;
  pane.vertices = unitPlane()->vertices;
  pane.indices = unitPlane()->indices;
  for (auto& v : pane.vertices) {
    v.color = v.position.z > 0 ? topColor : color;
    // The plane's 0..1 coordinates are mapped into `uvRect`. With u0 and u1 both 3.5 / 16, each
    // vertex gets u = 0.21875, and the whole pane samples the middle of column 3 of a 16-column
    // picture.
    v.uv = {glm::mix(uvRect.x, uvRect.z, v.uv.x), glm::mix(uvRect.y, uvRect.w, v.uv.y)};
  }
  impl_->builder.add(pane, t);
  if (impl_->low) impl_->low->add(pane, t);
}

void MergedMesh::tiledBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float uvPerMetre) {
  // Made at its real size, not scaled from the unit box, because scaling would stretch the texture
  // with the box. At 0.1 per metre the picture repeats every 10 m.
  auto part = eng::Mesh::box(glm::abs(size), uvPerMetre);
  impl_->add(*part, *part, center, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), color);
}

bool MergedMesh::empty() const { return impl_->builder.vertexCount() == 0; }
size_t MergedMesh::vertexCount() const { return impl_->builder.vertexCount(); }
std::shared_ptr<eng::Mesh> MergedMesh::build(const std::string& name) const {
  // Merged details never change once built: only the compact copy the GL draws is kept.
  // With a GL context the GL copy is the only one kept (a scene's details live as long as its
  // context); headless the compact copy stays.
  auto mesh = impl_->builder.buildCompact(name);
  mesh->releaseAfterUpload();
  if (impl_->low) {
    auto light = impl_->low->buildCompact(name + "_Light");
    light->releaseAfterUpload();
    // The lighter mesh is attached only when it really saves triangles; a mesh of nothing but
    // boxes and quads has equal counts and goes without.
    if (light->triangleCount() < mesh->triangleCount()) mesh->lowDetail = std::move(light);
  }
  return mesh;
}

// --- StaticGeometry

StaticGeometry::StaticGeometry(eng::Scene& scene) : scene_(scene) {}
StaticGeometry::~StaticGeometry() = default;

// Callers with the same scene share one instance, and with it the navigation geometry, its bounds
// and the box count.
StaticGeometry& StaticGeometry::of(eng::Scene& scene) { return scene.system<StaticGeometry>(); }

eng::Object* StaticGeometry::box(const BoxDesc& s) {
  eng::Object* o = scene_.createObject(s.name, s.parent);
  o->setLayer(s.layer);
  if (!s.tag.empty()) o->setTag(s.tag);
  o->transform().setPosition(s.center);
  o->transform().setRotation(s.rotation);
  // One object per box: the unit mesh and a unit collider scaled to the box (the physics bakes
  // the object's scale into the shape), so every box shares one mesh and draws instanced.
  o->transform().setLocalScale(glm::abs(s.size));
  if (s.visible) {
    auto* r = o->addComponent<eng::MeshRenderer>(unitBox(), cityMaterial(s.material));
    r->tint = s.color;
    r->castShadows = s.castShadows;
  }
  if (s.collider) {
    addBoxCollider(*o, glm::vec3(1.0f), glm::vec3(0.0f), false);
    // Navigation gets the size in metres, as it does not see the object's scale. A box without a
    // collider never gets here, whatever `nav` says.
    if (s.nav) addNavBox(s.center, glm::abs(s.size), s.rotation);
  }
  ++boxes_;
  return o;
}

eng::Object* StaticGeometry::ramp(const RampDesc& s) {
  glm::vec3 d = s.to - s.from;
  float length = glm::length(d);
  glm::vec3 dir = length > 1e-4f ? d / length : glm::vec3(0, 0, 1);
  // Yaw turns +Z toward the run, pitch lifts it (negative pitch raises the +Z end).
  float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  // Rounding can push dir.y slightly past 1 on a vertical run, where asin would return NaN.
  float pitch = -glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
  // Pitch is applied first and yaw second, so the slab's width stays level whichever way the ramp
  // faces.
  glm::quat rot = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  glm::vec3 up = rot * glm::vec3(0, 1, 0);
  // A little longer than the run so both ends tuck under what they meet.
  glm::vec3 center = (s.from + s.to) * 0.5f - up * (s.thickness * 0.5f);
  return box({.name = s.name,
              .center = center,
              .size = {s.width, s.thickness, length + 0.3f},
              .rotation = rot,
              .material = s.material,
              .color = s.color,
              .visible = s.visible,
              .layer = s.layer,
              .tag = s.tag,
              .nav = s.nav});
}

eng::Object* StaticGeometry::water(const WaterDesc& s) {
  eng::Object* o = scene_.createObject(s.name);
  o->setTag("Water");
  o->setLayer(VeltramSystem::Layers::Water);
  o->transform().setPosition(s.surfaceCenter);
  float depth = std::max(s.depth, 0.1f);
  // The trigger hangs below the origin: a surface at -0.3 with depth 3 fills -3.3 to -0.3. The
  // size is in metres, as this object is not scaled; only the drawn child is. No part of it joins
  // the navigation geometry.
  addBoxCollider(*o, {s.size.x, depth, s.size.y}, {0.0f, -depth * 0.5f, 0.0f}, true);
  if (s.visibleSurface) {
    eng::Object* surface = scene_.createObject(s.name + "_Surface", o);
    surface->setLayer(VeltramSystem::Layers::Water);
    surface->transform().setLocalScale({s.size.x, 1.0f, s.size.y});
    auto* r = surface->addComponent<eng::MeshRenderer>(unitPlane(), cityMaterial(CityMaterial::Water));
    r->castShadows = false;
  }
  return o;
}

eng::Object* StaticGeometry::marker(const std::string& name, const glm::vec3& position, float yaw, eng::Object* parent) {
  eng::Object* o = scene_.createObject(name, parent);
  o->transform().setPosition(position);
  o->transform().setEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

eng::Object* StaticGeometry::visual(const std::string& name, const MergedMesh& parts, CityMaterial material,
                                    eng::Object* parent, bool castShadows, float cullDistance) {
  // Callers must be ready for null here; no object is created for an empty mesh.
  if (parts.empty()) return nullptr;
  eng::Object* o = scene_.createObject(name, parent);
  auto* r = o->addComponent<eng::MeshRenderer>(parts.build(name), cityMaterial(material));
  r->castShadows = castShadows;
  r->cullDistance = std::max(0.0f, cullDistance);
  return o;
}

// Applies only to boxes added afterwards; earlier ones stay unclipped. The corners may come in
// either order, and the y of both vectors holds world z.
void StaticGeometry::setNavBounds(const glm::vec2& min, const glm::vec2& max) {
  navLimited_ = true;
  navMin_ = glm::min(min, max);
  navMax_ = glm::max(min, max);
}

void StaticGeometry::addNavBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
  glm::vec3 half = size * 0.5f;
  if (!navLimited_) {
    nav_.addBox(center, half, rotation);
    return;
  }
  // Only the unturned rotation counts, as w = 1 or -1, within about half a degree. A box yawed by
  // 90 degrees has w near 0.707 and is treated as turned.
  bool axisAligned = std::abs(std::abs(rotation.w) - 1.0f) < 1e-5f;
  if (!axisAligned) {
    // A turned box (a ramp) joins whole when its centre is inside.
    if (center.x >= navMin_.x && center.x <= navMax_.x && center.z >= navMin_.y && center.z <= navMax_.y)
      nav_.addBox(center, half, rotation);
    return;
  }
  // Clips in x and z only. With bounds of -140 to 140, a box from -150 to 95 in x becomes -140 to
  // 95: centre -22.5, half width 117.5.
  glm::vec2 lo = glm::max(glm::vec2(center.x - half.x, center.z - half.z), navMin_);
  glm::vec2 hi = glm::min(glm::vec2(center.x + half.x, center.z + half.z), navMax_);
  // Boxes wholly outside, or only touching the edge, are dropped.
  if (lo.x >= hi.x || lo.y >= hi.y) return;
  glm::vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  nav_.addBox({c.x, center.y, c.y}, {h.x, half.y, h.y});
}

bool StaticGeometry::bakeNavMesh(const eng::NavMeshSettings& settings) {
  // Also the result when the bounds dropped every box; the navigation system is then not asked to
  // bake.
  if (nav_.empty()) return false;
  return scene_.system<eng::NavSystem>().bake(nav_, settings);
}

}  // namespace Scenes
