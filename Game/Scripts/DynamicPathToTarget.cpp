/*
 * Draws a flat textured strip from the player to the end point while the stored objective is 0.
 * Start builds an empty mesh and its material, and Update then decides when the route is out of
 * date. A stale route goes through plan, which fills the corner list, and then rebuildMesh, which
 * turns those corners into quads, so the two must run in that order.
 */
#include "Game/Scripts/DynamicPathToTarget.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Store.h"


void DynamicPathToTarget::OnEnable() {
  // Only the first level is guided.
  if (eng::Store::global().getInt(SaveKeys::Objective, 0) != 0) object().destroy();
}

void DynamicPathToTarget::Start() {
  // OnEnable may already have destroyed this object; without this check a later level would still
  // get a ribbon object.
  if (object().isDestroying()) return;
  eng::Object* ribbon = scene().createObject("DynamicPath");
  mesh_ = std::make_shared<eng::Mesh>("DynamicPath");
  mat = eng::Material::create(eng::Material::Shader::Standard, "DynamicPath");
  if (pathTexture) mat->setMainTexture(pathTexture);
  mat->setBlendMode(eng::Material::BlendMode::Cutout);
  mat->setFloat("_Mode", 1.0f);
  mat->enableKeyword("_ALPHATEST_ON");
  mat->setRenderQueue(2450);
  mat->setFloat("_Cutoff", cutout);
  auto* renderer = ribbon->addComponent<eng::MeshRenderer>(mesh_, mat);
  renderer->castShadows = false;
  path = ribbon;
}

void DynamicPathToTarget::plan(const glm::vec3& from, const glm::vec3& to) {
  corners_.clear();
  onNavMesh_ = false;
  if (auto* nav = scene().findSystem<eng::NavSystem>(); nav && nav->hasNavMesh()) {
    eng::NavPath p;
    if (nav->calculatePath(from, to, p) && p.status != eng::NavPathStatus::Invalid && p.corners.size() >= 2) {
      corners_ = p.corners;
      onNavMesh_ = true;
    }
  }
  // Off the mesh (in the water, in a vehicle on a road the mesh leaves out): a straight line.
  if (!onNavMesh_) corners_ = {from, to};
  // Summed in three dimensions, so a ramp counts with its slope and not just its ground distance.
  length_ = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i) length_ += glm::distance(corners_[i - 1], corners_[i]);
  plannedFrom_ = from;
  plannedTo_ = to;
  plannedAt_ = eng::Time::time();
  planned_ = true;
}

void DynamicPathToTarget::rebuildMesh() {
  if (!mesh_) return;
  mesh_->vertices.clear();
  mesh_->indices.clear();
  const float half = pathWidth * 0.5f;
  const float repeat = textureLength > 0.0f ? textureLength : 1.0f;
  float along = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i) {
    glm::vec3 a = corners_[i - 1], b = corners_[i];
    glm::vec3 d = b - a;
    glm::vec2 flat{d.x, d.z};
    float len = glm::length(d);
    // A segment with no horizontal extent has no sideways direction, and normalizing its zero
    // vector would put NaN into the vertices.
    if (len < 1e-4f || glm::length(flat) < 1e-4f) continue;
    flat = glm::normalize(flat);
    // Left of the walking direction in this left-handed world (+X right of +Z).
    glm::vec3 side{-flat.y * half, 0.0f, flat.x * half};
    glm::vec3 lift{0.0f, kLift, 0.0f};
    glm::vec3 n = glm::normalize(glm::cross(b - a, side));
    // With a positive width the cross product points down: walking along +Z with half = 1 gives
    // (0, -1, 0), so it is turned to face up.
    if (n.y < 0.0f) n = -n;
    auto base = std::uint32_t(mesh_->vertices.size());
    // The texture runs on across corners: with a repeat of 2, a first segment 3 long covers v 0 to
    // 1.5 and the next starts at 1.5.
    float v0 = along / repeat, v1 = (along + len) / repeat;
    mesh_->vertices.push_back({a + side + lift, n, {0.0f, v0}});
    mesh_->vertices.push_back({a - side + lift, n, {1.0f, v0}});
    mesh_->vertices.push_back({b + side + lift, n, {0.0f, v1}});
    mesh_->vertices.push_back({b - side + lift, n, {1.0f, v1}});
    // Front faces up: (b - a) x (c - a) points out of the ground.
    for (std::uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u}) mesh_->indices.push_back(base + k);
    along += len;
  }
  mesh_->changed();
}

void DynamicPathToTarget::Update() {
  eng::Object* from = player.get();
  eng::Object* to = endPoint.get();
  if (!from || !to || !path) return;
  const glm::vec3 p = from->transform().position(), e = to->transform().position();
  // The time limit also replans for a hero standing still, so a straight-line fallback gives way
  // once the mesh offers a route.
  const bool stale = !planned_ || glm::distance(p, plannedFrom_) > kReplanDistance ||
                     glm::distance(e, plannedTo_) > kReplanDistance || eng::Time::time() > plannedAt_ + kReplanSeconds;
  if (!stale) return;
  plan(p, e);
  rebuildMesh();
}
