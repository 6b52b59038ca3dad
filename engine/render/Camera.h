#pragma once
// A view into the scene: perspective (vertical field of view in degrees) or orthographic (half
// height in metres), drawn into the screen or into a target texture, in order of depth.
// Screen points are pixels from the bottom-left of the screen, y up (as mouse and touch input);
// viewport points run 0..1 across the camera's rectangle. The z of a projected point is its
// distance in front of the camera along the view direction (negative behind it). The view is
// left-handed: +X of the camera is on the right of the picture.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Batch2D.h"

namespace eng {

class Texture;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Lower depths draw first; the screen camera with the highest depth ends up on top.
  float depth = 0.0f;
  // Normalised viewport rectangle (x, y from the bottom-left, width, height).
  Rect rect{0, 0, 1, 1};
  // Layers drawn (bit n = layer n).
  unsigned cullingMask = 0xFFFFFFFFu;
  // Draws into this render target texture instead of the screen (a radar or map picture).
  std::shared_ptr<Texture> targetTexture;
  // Whether the scene's fog applies (a map camera high above the city turns it off).
  bool applyFog = true;

  // --- Geometry (current transform and screen size).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // z: distance in front of the camera.
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
  // Rays start on the near plane.
  Ray viewportPointToRay(const glm::vec3& viewport) const;
  Ray screenPointToRay(const glm::vec3& screen) const;

  // The enabled camera on an active object tagged "MainCamera" (the first enabled), or null.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
