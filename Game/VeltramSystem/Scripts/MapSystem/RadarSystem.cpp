/*
 * Keeps a list of registered objects with one icon entry each and places those icons by projecting
 * the objects through the radar camera. AddTarget builds the entry, FixedUpdate turns the camera
 * with the hero and moves or hides the icons, and Update thins out the picture's drawing and drops
 * entries whose object has gone. The camera is shared by all marks: FixedUpdate moves it for each
 * one in turn and puts it back over the hero at the end.
 */
#include "Game/VeltramSystem/Scripts/MapSystem/RadarSystem.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/RadarItem.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace VeltramSystem {

RadarSystem* RadarSystem::Instance = nullptr;

void RadarSystem::Awake() {
  publishInstance(Instance);
  // The view marker's picture may be turned in the scene (to point up the radar): turns add to it.
  if (eng::Object* view = PlayerView.get()) playerViewRest_ = view->transform().localRotation();
}

void RadarSystem::AddTarget(RadarItem* item) {
  if (item) AddTarget(&item->object(), item->TargetType.get());
}

void RadarSystem::AddTarget(eng::Object* object, const RadarTargetType* type) {
  if (!object) return;
  // A second registration of a living object is ignored. The address alone is not enough, since a
  // new object may be given the address of one that has gone but still has its entry; the live
  // reference tells them apart.
  for (const Entry& e : TargetList)
    if (e.key == object && e.object) return;
  TargetList.push_back({object, object, CreateEnemyInfo(type), object->name()});
}

TargetMap RadarSystem::CreateEnemyInfo(const RadarTargetType* type) {
  TargetMap map;
  eng::Object* root = Root.get();
  if (!root) return map;
  eng::Image* tmpl = RadarPoint ? RadarPoint->getComponent<eng::Image>() : nullptr;
  eng::Image* icon = eng::UiFactory::image(root, "RadarIcon", tmpl ? tmpl->color : glm::vec4(1.0f));
  icon->raycastTarget = false;
  // The type's own sprite wins, then the template's, then an empty one.
  icon->sprite = type && type->Sprite ? type->Sprite : tmpl ? tmpl->sprite : eng::Sprite();
  eng::RectTransform* r = icon->getComponent<eng::RectTransform>();
  eng::RectTransform* t = RadarPoint ? RadarPoint->getComponent<eng::RectTransform>() : nullptr;
  r->place({0.5f, 0.5f}, {0, 0}, t ? t->sizeDelta() : glm::vec2(16.0f));
  r->transform().setLocalScale(glm::vec3(kIconScale));
  map.TargetPoint = r;
  return map;
}

void RadarSystem::RemoveTarget(eng::Object* item) {
  if (!item) return;
  auto it = std::find_if(TargetList.begin(), TargetList.end(), [item](const Entry& e) { return e.object == item; });
  if (it == TargetList.end()) return;
  if (eng::RectTransform* icon = it->map.TargetPoint.get()) icon->object().setActive(false);
  TargetList.erase(it);
}

void RadarSystem::Update() {
  // The picture changes slowly: it is drawn every few frames (the icons move every step).
  if (eng::Camera* cam = RadarCamera.get()) cam->setEnabled(eng::Time::frameCount() % kPictureEveryFrames == 0);
  const float now = eng::Time::time();
  if (now <= lastTimeCheck + kCleanUpSeconds) return;
  // Set before the search, so a pass that finds nothing also waits out the full interval.
  lastTimeCheck = now;
  // One gone object a second.
  auto it = std::find_if(TargetList.begin(), TargetList.end(), [](const Entry& e) { return !e.object; });
  if (it == TargetList.end()) return;
  if (eng::RectTransform* icon = it->map.TargetPoint.get()) icon->object().setActive(false);
  TargetList.erase(it);
}

void RadarSystem::FixedUpdate() {
  MapAndRadarManager* m = MapAndRadarManager::Instance;
  eng::Object* actor = m ? m->Actor.get() : nullptr;
  eng::Camera* cam = RadarCamera.get();
  if (!actor || !cam) return;
  const float actorYaw = actor->transform().eulerAngles().y;
  cam->transform().setEulerAngles({90.0f, actorYaw, 0.0f});
  if (eng::Object* view = PlayerView.get()) {
    eng::Object* camera = m->ActorCamera.get();
    const float cameraYaw = camera ? camera->transform().eulerAngles().y : actorYaw;
    // Turns the marker by how far the camera looks away from the hero's heading: camera yaw 90 and
    // hero yaw 60 give 30 degrees. Starting from the rest rotation saved in Awake each time keeps
    // the turns from adding up.
    view->transform().setLocalRotation(glm::angleAxis(glm::radians(cameraYaw - actorYaw), glm::vec3(0, 0, -1)) *
                                       playerViewRest_);
  }
  eng::RectTransform* back = Background ? Background->getComponent<eng::RectTransform>() : nullptr;
  const float w = back ? back->rect().width : 0.0f;
  const glm::vec3 hero = actor->transform().position();
  for (Entry& e : TargetList) {
    eng::Object* o = e.object.get();
    eng::RectTransform* icon = e.map.TargetPoint.get();
    if (!o || !icon) continue;
    const glm::vec3 p = o->transform().position();
    // Lifting the camera to RadarDistance above each mark takes height out of the range test, so a
    // mark on a roof and one in the street are judged alike. At the default 100 the limit is 110,
    // which leaves a level reach of about 45.8 around the hero (the root of 110² − 100²).
    cam->transform().setPosition({hero.x, p.y + RadarDistance, hero.z});
    if (glm::distance(cam->transform().position(), p) < kRangeFactor * RadarDistance) {
      const glm::vec3 s = cam->worldToScreenPoint(p);
      // Maps screen pixels to an offset from the centre of the icons' parent: with w = 200, a
      // point at 200 gives 0 and one at 400 gives 100, half the background's width. The width
      // serves both axes, so the background is taken as square.
      icon->setAnchoredPosition({(s.x - w) * 0.5f, (s.y - w) * 0.5f});
      icon->object().setActive(true);
    } else {
      icon->object().setActive(false);
    }
  }
  // The radar's picture is taken from over the hero, not from wherever the last mark left the
  // camera (a mark deep below would put the camera under the streets).
  cam->transform().setPosition(hero + glm::vec3(0.0f, RadarDistance, 0.0f));
}

}  // namespace VeltramSystem
