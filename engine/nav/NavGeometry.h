#pragma once
// Static walkable geometry handed to the navigation mesh build, as world-space triangles. The
// scene builder adds what agents walk on and around (ground, streets, buildings, props); nothing
// here depends on physics. Winding: (v1 − v0) × (v2 − v0) points out of a triangle's solid side,
// so an upward-facing floor is walkable and the underside of a box is not.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct NavGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle

  // A box with outward-facing triangles (any rotation).
  void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // A mesh placed by `toWorld`; a mirroring matrix flips the winding back.
  void addMesh(const std::vector<glm::vec3>& meshVertices, const std::vector<int>& meshIndices,
               const glm::mat4& toWorld = glm::mat4(1.0f));
  void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.size() < 3; }
  void clear() {
    vertices.clear();
    indices.clear();
  }
};

}  // namespace eng
