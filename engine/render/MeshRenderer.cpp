/*
 * Holds what one drawn object needs (materials, palette colours, its place in the world) and
 * enters it in the registry list that the renderer walks. The centre is world(), which remakes the
 * matrix, normal columns and box together when the transform's stamp or the mesh's version differs
 * from the cached one. While a frame is collected, a SharedWorldMatrices table climbs from a
 * transform to its root and keeps each matrix, so siblings reuse their parents' work. That table
 * has to be cleared before transforms move again, or it hands out old matrices.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppState.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {
long long g_lastRendered = -1;
// Lets sharedMaterial() return a reference even when the list is empty.
const std::shared_ptr<Material> kNone;
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
  if (material) materials_.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  // The new material is shared again, so the next material() call has to clone it before anyone
  // changes it.
  instanced_ = false;
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_.front() = std::move(m);
}

// Touches the first entry only: an empty list or null entry gets a new material, a shared one is
// cloned once, and later calls return that same copy until a setter resets the flag.
const std::shared_ptr<Material>& MeshRenderer::material() {
  if (materials_.empty()) materials_.push_back(Material::create());
  else if (!instanced_ && materials_.front()) materials_.front() = materials_.front()->clone();
  else if (!materials_.front()) materials_.front() = Material::create();
  instanced_ = true;
  return materials_.front();
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_ = false;
}

void MeshRenderer::setPaletteColor(int slot, const glm::vec4& c) {
  if (slot < 0 || slot >= kPaletteSlots) return;
  // Colour (1, 0.5, 0) gives bytes 255, 128, 0 and packs to 16744448. The largest value, 16777215,
  // is below 2^24, so a float holds it exactly. NaN and infinities read as 255. Alpha is dropped,
  // and paletteColor() returns 1 for it.
  auto byte = [](float v) { return std::isfinite(v) ? std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) : 255u; };
  palette_[slot] = float(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
}

glm::vec4 MeshRenderer::paletteColor(int slot) const {
  if (slot < 0 || slot >= kPaletteSlots) return glm::vec4(1.0f);
  auto p = std::uint32_t(palette_[slot]);
  return {float(p >> 16 & 255u) / 255.0f, float(p >> 8 & 255u) / 255.0f, float(p & 255u) / 255.0f, 1.0f};
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return Bounds{};
  return world().bounds;
}

namespace {

// Translation × rotation × scale written out (what Transform::localMatrix makes, for a fraction
// of its work): a city's worth of moving bones goes through here every frame.
glm::mat4 localMatrixOf(const Transform& t) {
  // These formulas give a pure rotation only for a unit quaternion.
  const glm::quat& q = t.localRotation();
  const glm::vec3& s = t.localScale();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  glm::mat4 m;
  m[0] = glm::vec4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f) * s.x;
  m[1] = glm::vec4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f) * s.y;
  m[2] = glm::vec4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f) * s.z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

// a × b for matrices whose last rows are 0 0 0 1 (every transform's): the products with that
// row's zeros are left out, which changes no bit of the result.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 r;
  for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i].x + a[1] * b[i].y + a[2] * b[i].z;
  r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return r;
}

// The mask works as a modulo because the table's size is a power of two: it starts at 64 and
// doubles.
size_t slotOf(const Transform* t, size_t mask) {
  auto h = std::uintptr_t(t) >> 4;
  return size_t(h * 0x9E3779B97F4A7C15ull >> 20) & mask;
}

}  // namespace

// Linear probing. The loop ends because insert() keeps at least half of the slots free, and slots
// of older generations count as free.
const SharedWorldMatrices::Slot* SharedWorldMatrices::find(const Transform* t) const {
  if (slots_.empty()) return nullptr;
  size_t mask = slots_.size() - 1;
  for (size_t i = slotOf(t, mask);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.generation != generation_) return nullptr;  // an empty slot ends the run
    if (s.key == t) return &s;
  }
}

void SharedWorldMatrices::insert(const Transform* t, const glm::mat4& m) {
  // clear() leaves used_ alone, so the first insert of a new generation resets it here.
  if (usedGeneration_ != generation_) {
    used_ = 0;
    usedGeneration_ = generation_;
  }
  // At 64 slots the 33rd entry triggers growth, since 33 × 2 = 66 > 64.
  if ((used_ + 1) * 2 > slots_.size()) {
    // Twice the room; what this frame holds moves over.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& o : old)
      if (o.generation == generation_) place(o.key, o.matrix);
  }
  place(t, m);
}

void SharedWorldMatrices::place(const Transform* t, const glm::mat4& m) {
  size_t mask = slots_.size() - 1;
  size_t i = slotOf(t, mask);
  while (slots_[i].generation == generation_) i = (i + 1) & mask;
  slots_[i] = {t, generation_, m};
  ++used_;
}

glm::mat4 SharedWorldMatrices::of(const Transform& t) {
  if (const Slot* s = find(&t)) return s->matrix;
  // The recursion may insert parents and move the slots, so the matrix is kept by value and no
  // slot pointer is held across it.
  glm::mat4 m = t.parent() ? affineProduct(of(*t.parent()), localMatrixOf(t)) : localMatrixOf(t);
  insert(&t, m);
  return m;
}

const MeshRenderer::World& MeshRenderer::world(SharedWorldMatrices* shared) const {
  std::uint64_t stamp = transform().worldStamp(), meshVersion = mesh ? mesh->version() : 0;
  if (stamp == worldStamp_ && meshVersion == worldMeshVersion_) return world_;
  const Transform& t = transform();
  // Through the table for this transform too: a bone's renderer is the parent of the next bone's.
  world_.model = shared && t.parent() ? shared->of(t) : t.localToWorldMatrix();
  // The inverse-transpose of the 3 × 3 part by cofactors: its columns are the cross products of
  // the other two columns, over the determinant.
  glm::vec3 a(world_.model[0]), b(world_.model[1]), c(world_.model[2]);
  glm::vec3 bc = glm::cross(b, c), ca = glm::cross(c, a), ab = glm::cross(a, b);
  float det = glm::dot(a, bc);
  // A scale of 0 on an axis makes the determinant 0; the normals then become zero vectors instead
  // of infinities. With scale (2, 1, 1) the determinant is 2 and the first column becomes (0.5, 0,
  // 0).
  float inv = det != 0.0f ? 1.0f / det : 0.0f;
  world_.normal[0] = bc * inv;
  world_.normal[1] = ca * inv;
  world_.normal[2] = ab * inv;
  world_.bounds = mesh ? mesh->bounds().transformed(world_.model) : Bounds{};
  worldStamp_ = stamp;
  worldMeshVersion_ = meshVersion;
  return world_;
}

void MeshRenderer::OnEnable() { detail::Registered<MeshRenderer>::add(this); }
void MeshRenderer::OnDisable() { detail::Registered<MeshRenderer>::remove(this); }
// Removing twice is harmless: an absent pointer is ignored.
void MeshRenderer::OnDestroy() { detail::Registered<MeshRenderer>::remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return detail::Registered<MeshRenderer>::list(); }

long long MeshRenderer::lastRenderedFrame() { return g_lastRendered; }
void MeshRenderer::setLastRenderedFrame(long long f) { g_lastRendered = f; }

namespace {
// The game frame the app's renderer last drew (-1: it never drew).
struct RenderedGameFrame {
  std::int64_t frame = -1;
};
}  // namespace

void MeshRenderer::setRenderedGameFrame(std::int64_t gameFrame) { appState<RenderedGameFrame>().frame = gameFrame; }

std::int64_t MeshRenderer::renderedGameFrame() {
  // Reads without creating the state, so asking before any render gives -1.
  const RenderedGameFrame* r = existingAppState<RenderedGameFrame>();
  return r ? r->frame : -1;
}

}  // namespace eng
