#include "engine/nav/NavGeometry.h"

namespace eng {

void NavGeometry::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  int base = int(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& h, const glm::quat& rotation) {
  const int base = int(vertices.size());
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
  for (int i = 0; i < 8; ++i) {
    glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    vertices.push_back(center + rotation * local);
  }
  // Each face as four corners going round; the winding is fixed against the outward normal.
  static const int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  static const glm::vec3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    int q[4];
    for (int k = 0; k < 4; ++k) q[k] = base + kFaces[f][k];
    glm::vec3 out = rotation * kNormals[f];
    glm::vec3 n = glm::cross(vertices[size_t(q[1])] - vertices[size_t(q[0])], vertices[size_t(q[2])] - vertices[size_t(q[0])]);
    if (glm::dot(n, out) < 0.0f) std::swap(q[1], q[3]);
    indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
}

void NavGeometry::addMesh(const std::vector<glm::vec3>& meshVertices, const std::vector<int>& meshIndices,
                          const glm::mat4& toWorld) {
  const int base = int(vertices.size());
  for (const glm::vec3& v : meshVertices) vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
  const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
  for (size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
    // Out-of-range indices are kept as they are: the build reports and skips such triangles.
    auto at = [&](size_t k) {
      int v = meshIndices[k];
      return v >= 0 && v < int(meshVertices.size()) ? base + v : -1;
    };
    if (mirrored) indices.insert(indices.end(), {at(i), at(i + 2), at(i + 1)});
    else indices.insert(indices.end(), {at(i), at(i + 1), at(i + 2)});
  }
}

}  // namespace eng
