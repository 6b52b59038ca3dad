/*
 * Turns a camera's fields and its object's transform into matrices, and maps points between world,
 * viewport and screen pixels in both directions. Nothing is cached, so a change of field,
 * transform or target size shows in the next call. The screen functions wrap the viewport ones,
 * and rays are built on viewportToWorldPoint(). The limits on near plane, orthographic size and
 * field of view are repeated in both directions and must stay equal, or a point would not map back
 * to where it came from.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// NaN and infinities become 0; std::clamp alone would let a NaN through.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

Rect Camera::pixelRect() const {
  float w = targetTexture ? float(targetTexture->width()) : float(Screen::width());
  float h = targetTexture ? float(targetTexture->height()) : float(Screen::height());
  // Clamps both edges, not the width, so a rectangle hanging off the left loses its hidden part: x
  // -0.25 and width 0.5 on 800 pixels give x 0 and width 200.
  float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
  float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
  return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return int(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return int(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty rectangle counts as square, which keeps a zero aspect out of the projection.
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

// Leaves out the object's scale, so view-space z stays a true world distance.
glm::mat4 Camera::cameraToWorldMatrix() const {
  return glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
  float n = std::max(1e-4f, nearClipPlane);
  // Keeps far beyond near, as the matrices divide by their difference: near 0.3 and far 0 give far
  // 0.3003.
  float f = std::max(n * 1.001f, farClipPlane);
  if (orthographic) {
    float h = std::max(1e-4f, orthographicSize), w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // The projective divide mirrors points behind a perspective camera, as overlay code expects.
  float w = orthographic ? 1.0f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
  float x = v.x * 2.0f - 1.0f, y = v.y * 2.0f - 1.0f, z = v.z;
  glm::vec3 local;
  if (orthographic) {
    float h = std::max(1e-4f, orthographicSize);
    local = {x * h * aspect(), y * h, z};
  } else {
    float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // Half the picture's height at depth z is t * z: with 90 degrees, aspect 2 and z 10, viewport
    // (1, 0.5) lies 20 to the right of the axis and 0 above it.
    local = {x * t * aspect() * z, y * t * z, z};
  }
  return glm::vec3(cameraToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Ray Camera::viewportPointToRay(const glm::vec3& v) const {
  float n = std::max(1e-4f, nearClipPlane);
  glm::vec3 origin = viewportToWorldPoint({v.x, v.y, n});
  // Orthographic rays run parallel, perspective rays fan out from the camera position. The z of v
  // plays no part.
  glm::vec3 dir = orthographic ? transform().forward() : origin - transform().position();
  float l = glm::length(dir);
  return Ray{origin, l > 0 ? dir / l : transform().forward()};
}

Ray Camera::screenPointToRay(const glm::vec3& s) const { return viewportPointToRay(screenToViewportPoint(s)); }

Camera* Camera::main() {
  for (Camera* c : detail::Registered<Camera>::list())
    if (c->compareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return detail::Registered<Camera>::list(); }

// The list holds raw pointers, so a camera must leave it before it is freed; both OnDisable and
// OnDestroy ask for that.
void Camera::OnEnable() { detail::Registered<Camera>::add(this); }
void Camera::OnDisable() { detail::Registered<Camera>::remove(this); }
void Camera::OnDestroy() { detail::Registered<Camera>::remove(this); }

}  // namespace eng
