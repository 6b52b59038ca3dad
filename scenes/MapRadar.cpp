#include "scenes/MapRadar.h"

#include <cmath>
#include <map>
#include <memory>

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/RadarItem.h"
#include "Game/VeltramSystem/Scripts/MapSystem/Minimap.h"
#include "Game/VeltramSystem/Scripts/MapSystem/RadarSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "scenes/Hud.h"
#include "scenes/Missions.h"

namespace Scenes {

namespace {

// Does nothing without a button object or a Button on it, so callers pass lookup results straight
// in. The operation travels as a name, so its spelling matters.
void onClick(eng::Object* button, eng::Component* target, const char* operation) {
  if (!button) return;
  if (auto* b = button->getComponent<eng::Button>()) b->onClick.addCall(target, operation);
}

// The radar's picture is twice the background's width in pixels, so that a screen point s of
// the radar camera, taken as (s - w) / 2, lands in the background's own units about its centre.
int radarPixels(eng::Object* hud) {
  eng::Object* back = hud ? hud->findBelow("Background") : nullptr;
  auto* r = back ? back->getComponent<eng::RectTransform>() : nullptr;
  const float w = r ? r->rect().width : 0.0f;
  // A background 300 wide gives 600 pixels. With no HUD, or a width under 16, the result is 496,
  // the value for a width of 248.
  return w >= 16.0f ? int(std::lround(2.0f * w)) : 496;
}
constexpr int kMapPixelsX = 1392, kMapPixelsY = 800;  // the map panel's picture, 0.8 of its canvas size

}  // namespace

eng::Object* AddMapAndRadar(eng::Scene& scene, const MapRadarSetup& setup) {
  eng::Object* hero = FindInScene(scene, "Hero", true);
  eng::Object* hud = FindInScene(scene, "GameCanvas", true);
  eng::Object* o = scene.createObject("MapAndRadarManager");
  auto* manager = o->addComponent<VeltramSystem::MapAndRadarManager>();
  manager->Actor = hero;
  manager->ShowRadarOnUI = setup.showRadar;
  manager->ShowMapButtonOnUI = setup.showMapButton;

  // The radar camera, over the hero, drawing the radar's background.
  eng::Object* radarCam = scene.createObject("RadarCamera");
  auto* rc = radarCam->addComponent<eng::Camera>();
  rc->fieldOfView = 60.0f;
  // At the default distance of 100 the far plane lies at 130, so the picture reaches 30 units
  // below the hero's own height.
  rc->nearClipPlane = 1.0f;
  // From over the hero down to the harbour floor; nothing beyond is on the picture.
  rc->farClipPlane = setup.radarDistance * 1.3f;
  rc->clearFlags = eng::Camera::ClearFlags::SolidColor;
  rc->backgroundColor = {0.12f, 0.2f, 0.16f, 1.0f};
  rc->applyFog = false;
  rc->depth = -20.0f;
  const int side = radarPixels(hud);
  rc->targetTexture = eng::Texture::renderTarget(side, side, "RadarView");
  if (hero) radarCam->transform().setPosition(hero->transform().position() + glm::vec3(0, setup.radarDistance, 0));
  radarCam->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto* radar = o->addComponent<VeltramSystem::RadarSystem>();
  radar->RadarCamera = rc;
  radar->RadarDistance = setup.radarDistance;

  // The big map's camera: straight down, high above the hero, switched on with the map.
  eng::Object* mapCam = scene.createObject("TopDownCameraForMap");
  auto* mc = mapCam->addComponent<eng::Camera>();
  mc->orthographic = true;
  mc->orthographicSize = setup.mapSize;
  mc->nearClipPlane = 1.0f;
  // The camera sits at world height mapHeight, whatever the hero's height, so 400 gives a far
  // plane of 500 and the picture reaches 100 units below y = 0.
  mc->farClipPlane = setup.mapHeight + 100.0f;
  mc->clearFlags = eng::Camera::ClearFlags::SolidColor;
  mc->backgroundColor = {0.10f, 0.22f, 0.30f, 1.0f};
  mc->applyFog = false;
  mc->depth = -10.0f;
  mc->targetTexture = eng::Texture::renderTarget(kMapPixelsX, kMapPixelsY, "MapView");
  // Without a hero the map starts over the origin.
  glm::vec3 start = hero ? hero->transform().position() : glm::vec3(0.0f);
  mapCam->transform().setPosition({start.x, setup.mapHeight, start.z});
  mapCam->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto* minimap = mapCam->addComponent<VeltramSystem::Minimap>();
  minimap->topDownCamera = mc;
  // The manager gets the whole object, so the camera and its Minimap go on and off together.
  mapCam->setActive(false);
  manager->TopDownCameraForMap = mapCam;

  // Without a HUD the manager still comes back with both cameras, but no picture, icon or button
  // is connected.
  if (!hud) return o;
  manager->ButtonMap = hud->findBelow("ButtonMap");
  manager->Panel_Map = hud->findBelow("Panel_BigMap");
  manager->Panel_Radar = hud->findBelow("Panel_Radar");
  if (eng::Object* back = hud->findBelow("Background"); back && back->getComponent<eng::Image>()) {
    auto* img = back->getComponent<eng::Image>();
    img->sprite = eng::Sprite(rc->targetTexture, "RadarView");
    img->color = {1, 1, 1, 1};
    radar->Background = img;
  }
  radar->PlayerView = hud->findBelow("PlayerView");
  radar->RadarPoint = hud->findBelow("RadarPoint");
  if (eng::Object* panel = manager->Panel_Radar.get()) radar->Root = panel->find("Root");

  if (eng::Object* picture = manager->Panel_Map ? manager->Panel_Map->find("Minimap") : nullptr) {
    auto* img = picture->getComponent<eng::Image>();
    if (img) {
      img->sprite = eng::Sprite(mc->targetTexture, "MapView");
      img->color = {1, 1, 1, 1};
    }
    // Set even if the picture has no Image, because the Minimap is given the rectangle and not the
    // sprite.
    minimap->MapPicture = picture->getComponent<eng::RectTransform>();
    // The hero in the middle (the camera follows him, his heading up), the target where it lies.
    eng::Image* heroMark = eng::UiFactory::image(picture, "Map_Hero", {1.0f, 0.85f, 0.2f, 1});
    heroMark->sprite = eng::Sprite(HudPicture("nextSprite"));
    heroMark->raycastTarget = false;
    heroMark->getComponent<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {44, 44});
    heroMark->object().transform().setLocalEulerAngles({0, 0, 90});
    eng::Image* targetMark = eng::UiFactory::image(picture, "Map_Target", {1.0f, 0.25f, 0.2f, 1});
    targetMark->sprite = eng::Sprite(HudPicture("ring"));
    targetMark->raycastTarget = false;
    auto* tr = targetMark->getComponent<eng::RectTransform>();
    // Anchored to the picture's corner, so a position counts from there; the centre pivot then
    // puts the ring's middle, not its edge, on that position.
    tr->place({0, 0}, {0, 0}, {40, 40});
    tr->setPivot({0.5f, 0.5f});
    targetMark->object().setActive(false);
    minimap->TargetMark = tr;
  }
  onClick(manager->ButtonMap.get(), manager, "Click_Show_Map");
  if (eng::Object* map = manager->Panel_Map.get()) {
    onClick(map->find("Click_Show_Map"), manager, "Click_Show_Map");
    onClick(map->find("Click_ZoomIn"), minimap, "Click_ZoomIn");
    onClick(map->find("Click_ZoomOut"), minimap, "Click_ZoomOut");
  }
  return o;
}

namespace {
// The radar kinds of one scene: its items of a kind share one type and picture, and a scene
// built again (or another app) starts with none.
struct RadarKinds : eng::SceneSystem {
  explicit RadarKinds(eng::Scene&) {}
  std::map<std::string, std::shared_ptr<VeltramSystem::RadarTargetType>> byName;
};
}  // namespace

void AddRadarItem(eng::Object& object, const std::string& kind) {
  auto& type = object.scene().system<RadarKinds>().byName[kind];
  if (!type) {
    const char* picture = kind == "Cash" ? "coin" : kind == "Vehicle" ? "ring" : "disc";
    type = std::make_shared<VeltramSystem::RadarTargetType>();
    type->Name = kind;
    type->Sprite = eng::Sprite(HudPicture(picture), "Radar_" + kind);
  }
  object.addComponent<VeltramSystem::RadarItem>()->TargetType = type;
}

}  // namespace Scenes
