#pragma once
// A static triangle mesh (the city ground, buildings). It never moves with a rigid body: under
// one it stays where it was placed, and a warning is logged. Triangles are in the object's frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

struct CollisionMesh {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : mesh_(std::move(mesh)) {}
  const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
  // Indices out of range and incomplete triangles are dropped (with a warning).
  void setMesh(std::shared_ptr<const CollisionMesh> mesh);

  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
  float volume(const glm::vec3&) const override { return 0.0f; }
  bool shapeUsesCenter() const override { return false; }
  bool isMesh() const override { return true; }

private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace eng
