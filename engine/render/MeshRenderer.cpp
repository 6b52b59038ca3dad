#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {
long long g_lastRendered = -1;
const std::shared_ptr<Material> kNone;
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
  if (material) materials_.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  instanced_ = false;
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_.front() = std::move(m);
}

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

glm::mat4 SharedWorldMatrices::of(const Transform& t) {
  auto it = matrices_.find(&t);
  if (it != matrices_.end()) return it->second;
  glm::mat4 m = t.parent() ? of(*t.parent()) * t.localMatrix() : t.localMatrix();
  matrices_.emplace(&t, m);
  return m;
}

const MeshRenderer::World& MeshRenderer::world(SharedWorldMatrices* shared) const {
  std::uint64_t stamp = transform().worldStamp(), meshVersion = mesh ? mesh->version() : 0;
  if (stamp == worldStamp_ && meshVersion == worldMeshVersion_) return world_;
  const Transform& t = transform();
  world_.model = shared && t.parent() ? shared->of(*t.parent()) * t.localMatrix() : t.localToWorldMatrix();
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(world_.model)));
  for (int i = 0; i < 3; ++i) world_.normal[i] = n[i];
  world_.bounds = mesh ? mesh->bounds().transformed(world_.model) : Bounds{};
  worldStamp_ = stamp;
  worldMeshVersion_ = meshVersion;
  return world_;
}

void MeshRenderer::OnEnable() { detail::Registered<MeshRenderer>::add(this); }
void MeshRenderer::OnDisable() { detail::Registered<MeshRenderer>::remove(this); }
void MeshRenderer::OnDestroy() { detail::Registered<MeshRenderer>::remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return detail::Registered<MeshRenderer>::list(); }

long long MeshRenderer::lastRenderedFrame() { return g_lastRendered; }
void MeshRenderer::setLastRenderedFrame(long long f) { g_lastRendered = f; }

}  // namespace eng
