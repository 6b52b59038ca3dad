#pragma once
// The first level's guide path: a textured ribbon on the ground from the hero to a fixed end
// point, laid along the navigation mesh's path (round buildings and over ramps), re-laid as the
// hero moves. On any later level it removes itself.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavPath.h"

namespace eng {
class Material;
class Mesh;
class Object;
class Texture;
}  // namespace eng

class DynamicPathToTarget : public eng::Behaviour {
public:
  // The path is asked again when the hero or the end has moved this far, or after this long.
  static constexpr float kReplanDistance = 0.5f;
  static constexpr float kReplanSeconds = 1.0f;
  // Lifted off the ground so the ribbon does not fight with it.
  static constexpr float kLift = 0.06f;

  eng::Ref<eng::Object> player;
  eng::Ref<eng::Object> endPoint;
  float pathWidth = 2.0f;
  float textureLength = 2.0f;
  std::shared_ptr<eng::Texture> pathTexture;
  float cutout = 0.5f;
  eng::Ref<eng::Object> path;
  std::shared_ptr<eng::Material> mat;

  // The corners the ribbon runs through, its length and whether it follows the navigation mesh.
  const std::vector<glm::vec3>& corners() const { return corners_; }
  float length() const { return length_; }
  bool followsNavMesh() const { return onNavMesh_; }
  // The ribbon's extent: its width, its length along the ground and 1.
  glm::vec3 scale() const { return {pathWidth, length_, 1.0f}; }

  void OnEnable() override;
  void Start() override;
  void Update() override;

private:
  void plan(const glm::vec3& from, const glm::vec3& to);
  void rebuildMesh();

  std::shared_ptr<eng::Mesh> mesh_;
  std::vector<glm::vec3> corners_;
  float length_ = 0.0f;
  bool onNavMesh_ = false;
  bool planned_ = false;
  glm::vec3 plannedFrom_{0.0f}, plannedTo_{0.0f};
  float plannedAt_ = 0.0f;
};
