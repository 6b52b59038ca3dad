/*
 * After the frame's updates, moves the map camera over the hero, turns it with his heading and
 * then places the objective's mark by projecting the target through that camera. The zoom buttons
 * change the same camera's orthographic size, which the next projection picks up.
 */
#include "Game/VeltramSystem/Scripts/MapSystem/Minimap.h"

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<Minimap> kMinimapOps{
    {"Click_ZoomIn", &Minimap::Click_ZoomIn},
    {"Click_ZoomOut", &Minimap::Click_ZoomOut},
};

void Minimap::Click_ZoomIn() {
  // A smaller size shows less ground, so this zooms in: 35 becomes 30, where the test fails and
  // further clicks do nothing.
  if (eng::Camera* c = topDownCamera.get(); c && c->orthographicSize > kMinSize) c->orthographicSize -= kZoomStep;
}

void Minimap::Click_ZoomOut() {
  if (eng::Camera* c = topDownCamera.get(); c && c->orthographicSize < kMaxSize) c->orthographicSize += kZoomStep;
}

void Minimap::LateUpdate() {
  MapAndRadarManager* m = MapAndRadarManager::Instance;
  eng::Object* actor = m ? m->Actor.get() : nullptr;
  eng::Camera* c = topDownCamera.get();
  if (!actor || !c) return;
  eng::Transform& t = c->transform();
  const glm::vec3 hero = actor->transform().position();
  // Only x and z follow the hero; the camera keeps its own height.
  t.setPosition({hero.x, t.position().y, hero.z});
  t.setEulerAngles({90.0f, actor->transform().eulerAngles().y, 0.0f});

  // The objective's target on the picture, where the camera sees it (hidden when off the map).
  eng::RectTransform* mark = TargetMark.get();
  eng::RectTransform* picture = MapPicture.get();
  if (!mark || !picture) return;
  TargetPointer* pointer = TargetPointer::Instance;
  eng::Object* target = pointer && pointer->enabled() ? pointer->PointedTarget.get() : nullptr;
  if (!target) {
    mark->object().setActive(false);
    return;
  }
  // Must come after the camera has moved, or the mark would lag a frame behind the picture.
  const glm::vec3 v = c->worldToViewportPoint(target->transform().position());
  const bool inside = v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  mark->object().setActive(inside);
  const glm::vec2 size = picture->size();
  mark->setAnchors({0, 0}, {0, 0});
  // Viewport fractions become offsets from the picture's lower left corner, hence the zero
  // anchors: 0.25 on a picture 400 wide is 100.
  mark->setAnchoredPosition({v.x * size.x, v.y * size.y});
}

}  // namespace VeltramSystem
