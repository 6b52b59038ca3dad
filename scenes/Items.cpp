/*
 * Builds the pick-ups, doors, beds and training dummies of a city scene and places the city's own
 * set of them. The small pick-ups start in one shared helper that gives them layer, trigger and
 * look, and their builders then add the script component with its values. Doors and beds are
 * assembled from scratch because they stand on their position and need other volumes. The HUD and
 * hero wiring searches the current world by name, so both must exist before it runs. The city
 * placement does that wiring first, then derives positions from the city layout, except for the
 * shed, which has fixed coordinates.
 */
#include "scenes/Items.h"

#include <cmath>
#include <iterator>
#include <string>

#include "Game/VeltramSystem/Scripts/AmmoScript.h"
#include "Game/VeltramSystem/Scripts/CashScript.h"
#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "Game/VeltramSystem/Scripts/DoorSwing.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/KeyScript.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/MedkitScript.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "Game/VeltramSystem/Scripts/WeaponScript.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/CityLayout.h"
#include "scenes/HeroGuns.h"
#include "scenes/Inventory.h"
#include "scenes/ItemLooks.h"
#include "scenes/StaticGeometry.h"
#include "scenes/TouchControls.h"
#include "scenes/TrainingDummy.h"

namespace Scenes {

using namespace VeltramSystem;

namespace {

// A null `tag` leaves the object's tag untouched, which the weapon pick-ups use. The radius is set
// before any scale, so a builder that enlarges the object afterwards also has to shrink the
// radius.
eng::Object* pickup(eng::Scene& scene, const std::string& name, glm::vec3 at, const char* tag, ItemLook look, float radius = 1.0f) {
  eng::Object* o = scene.createObject(name);
  if (tag) o->setTag(tag);
  o->setLayer(Layers::IgnoreRaycast);  // the camera and shots look through pick-ups
  o->transform().setPosition(at);
  o->addComponent<eng::SphereCollider>(radius)->setTrigger(true);
  AddItemLook(*o, look);
  return o;
}

// Searches the current world rather than one scene, and returns the first match. Children are
// passed over, so a nested object of the same name cannot be picked, and so are objects already
// being destroyed. Returns null when nothing matches.
eng::Object* findRoot(const char* name) {
  for (const auto& o : eng::World::current().objects())
    if (o && !o->parent() && !o->isDestroying() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace

// Dummy i stands at first + step * i. From the city's call with step (-3.5, 0, 0.6) they stand 0,
// 3.5 and 7 m west of `first`, and 0, 0.6 and 1.2 m further north. The loop's 3 must match the
// length of both arrays.
void AddTrainingDummies(eng::Scene& scene, glm::vec3 first, glm::vec3 step, float yaw) {
  const glm::vec4 shirts[] = {{0.85f, 0.55f, 0.15f, 1}, {0.35f, 0.55f, 0.30f, 1}, {0.55f, 0.30f, 0.60f, 1}};
  const int health[] = {40, 60, 100};
  for (int i = 0; i < 3; ++i)
    BuildTrainingDummy(scene, "Dummy_" + std::to_string(i + 1), first + step * float(i), yaw, health[i], shirts[i]);
}


void RegisterItemTemplates() {
  // Makes repeated calls harmless: the first registration stays, and AttachItemSystems can come
  // through here each time.
  if (eng::Templates::find("Loot_Cash")) return;
  // Repeats by hand what pickup() and BuildCash set up, because the object is handed in already
  // made; a change to tag, layer or trigger there belongs here too. Position and tilt are not set.
  // The lambda captures nothing, so it holds no reference to a scene.
  eng::Templates::add("Loot_Cash", [](eng::Object& o) {
    o.setName("Loot_Cash");
    o.setTag("Cash");
    o.setLayer(Layers::IgnoreRaycast);
    o.addComponent<eng::SphereCollider>(1.0f)->setTrigger(true);
    AddItemLook(o, ItemLook::Cash);
    o.addComponent<CashScript>()->CashAmount = 50;
  });
}

eng::Object* BuildKey(eng::Scene& scene, const std::string& name, glm::vec3 at, int keyId) {
  eng::Object* o = pickup(scene, name, at, "Item", ItemLook::Key);
  o->transform().setLocalScale(glm::vec3(2.0f));  // a house key is too small to spot from 5 m
  // Scale 2.0 times radius 0.5 gives 1.0, the same product as an unscaled pick-up with the default
  // radius. Change the two together.
  o->getComponent<eng::SphereCollider>()->setRadius(0.5f);
  o->addComponent<KeyScript>()->Key_ID = keyId;
  return o;
}

eng::Object* BuildCash(eng::Scene& scene, const std::string& name, glm::vec3 at, int amount) {
  eng::Object* o = pickup(scene, name, at, "Cash", ItemLook::Cash);
  o->transform().setRotation(eng::angleAxis(-70.0f, {1, 0, 0}));  // shown to the player, spinning about its z
  o->addComponent<CashScript>()->CashAmount = amount;
  return o;
}

eng::Object* BuildMedkit(eng::Scene& scene, const std::string& name, glm::vec3 at) {
  eng::Object* o = pickup(scene, name, at, "Medkit", ItemLook::Medkit);
  o->addComponent<MedkitScript>();
  return o;
}

eng::Object* BuildAmmo(eng::Scene& scene, const std::string& name, glm::vec3 at, WeaponType type, int amount) {
  // Only Uzi ammunition has its own box; any other type gets the pistol's.
  eng::Object* o = pickup(scene, name, at, "Ammo", type == WeaponType::Uzi ? ItemLook::AmmoUzi : ItemLook::AmmoPistol);
  auto* a = o->addComponent<AmmoScript>();
  a->AmmoWeaponType = type;
  a->AmmoAmont = amount;
  return o;
}

eng::Object* BuildWeaponPickup(eng::Scene& scene, const std::string& name, glm::vec3 at, WeaponType type) {
  // Anything that is neither bat nor Uzi falls through to the pistol look.
  ItemLook look = type == WeaponType::BaseballBat ? ItemLook::Bat : type == WeaponType::Uzi ? ItemLook::Uzi : ItemLook::Pistol;
  eng::Object* o = pickup(scene, name, at, nullptr, look);
  o->transform().setLocalScale(glm::vec3(type == WeaponType::BaseballBat ? 1.0f : 2.0f));
  // Guns are doubled in size and their radius halved (2.0 * 0.5 = 1.0), while the bat keeps 1.0 *
  // 1.0, so the product is the same for the three weapons.
  o->getComponent<eng::SphereCollider>()->setRadius(type == WeaponType::BaseballBat ? 1.0f : 0.5f);
  o->addComponent<WeaponScript>()->weaponType = type;
  return o;
}

eng::Object* BuildBed(eng::Scene& scene, const std::string& name, glm::vec3 at, float yaw) {
  eng::Object* o = scene.createObject(name);
  o->setTag("Bed");
  o->setLayer(Layers::IgnoreRaycast);
  o->transform().setPosition(at);
  o->transform().setEulerAngles({0.0f, yaw, 0.0f});
  // The centre is raised 0.5 m because the bed's origin is on the floor, not at its middle.
  o->addComponent<eng::SphereCollider>(2.0f, glm::vec3(0.0f, 0.5f, 0.0f))->setTrigger(true);
  AddItemLook(*o, ItemLook::Bed);
  return o;
}

// `at` is the floor point in the middle of the doorway. The root carries the trigger, clips and
// scripts, while the solid frame and the leaf are children, so moving or turning the root takes
// the whole door along.
eng::Object* BuildDoor(eng::Scene& scene, const std::string& name, glm::vec3 at, float yaw, const DoorSettings& s) {
  eng::Object* o = scene.createObject(name);
  o->setTag("Door");
  o->setLayer(Layers::IgnoreRaycast);
  o->transform().setPosition(at);
  o->transform().setEulerAngles({0.0f, yaw, 0.0f});
  o->addComponent<eng::SphereCollider>(s.volumeRadius, glm::vec3(0.0f, 1.0f, 0.0f))->setTrigger(true);
  auto* clips = o->addComponent<eng::ClipPlayer>();
  // The type is the suffix of the three clip names: "Shed" gives "Open_Door_Shed". The same string
  // goes into doorType below, so keep both in step.
  clips->addClip("Open_Door_" + s.type, 0.6f);
  clips->addClip("Close_Door_" + s.type, 0.6f);
  clips->addClip("TryToOpen_" + s.type, 0.6f);
  auto* door = o->addComponent<DoorScript>();
  door->isLocked = s.locked;
  door->KeyID_ToOpen = s.keyId;
  door->doorType = s.type;
  door->doorMaterial = s.material;

  // The frame: two posts and a lintel that block like walls.
  const glm::vec4 frameColour{0.35f, 0.27f, 0.2f, 1};
  // The collider takes the size directly and the unit box gets it as scale on a child, so the size
  // is applied once to each and the part's own scale stays 1.
  auto part = [&](const char* n, glm::vec3 centre, glm::vec3 size) {
    eng::Object* p = scene.createObject(n, o);
    p->transform().setLocalPosition(centre);
    p->addComponent<eng::BoxCollider>(size);
    eng::Object* look = scene.createObject("Look", p);
    look->transform().setLocalScale(size);
    look->addComponent<eng::MeshRenderer>(eng::Mesh::box(glm::vec3(1.0f)), cityMaterial(CityMaterial::Props))->tint = frameColour;
    return p;
  };
  // Centres at 0.6 either side and posts 0.2 wide leave a clear opening from -0.5 to 0.5, exactly
  // the leaf's 1.0 m. Outside, the frame is 1.4 m wide and 2.45 m high, which the shed's south
  // wall relies on.
  part("Post_L", {-0.6f, 1.15f, 0.0f}, {0.2f, 2.3f, 0.2f});
  part("Post_R", {0.6f, 1.15f, 0.0f}, {0.2f, 2.3f, 0.2f});
  part("Lintel", {0.0f, 2.35f, 0.0f}, {1.4f, 0.2f, 0.2f});
  // The leaf hangs on its hinge at the left post.
  eng::Object* hinge = scene.createObject("Leaf", o);
  hinge->transform().setLocalPosition({-0.5f, 0.0f, 0.0f});
  AddItemLook(*hinge, ItemLook::DoorLeaf);
  // The box is offset by half its width, so it runs from the hinge to the right post and turns
  // with the hinge instead of about its own middle.
  hinge->addComponent<eng::BoxCollider>(glm::vec3(1.0f, 2.1f, 0.06f), glm::vec3(0.5f, 1.05f, 0.0f));
  o->addComponent<DoorSwing>()->leaf = hinge;
  return o;
}

// A missing HUD or hero is skipped without an error, and a later call can still attach it. The
// hero is handled even without a HUD, in which case `hud` is passed on as null.
void AttachItemSystems(eng::Scene& scene) {
  (void)scene;
  RegisterItemTemplates();
  eng::Object* hud = findRoot("GameCanvas");
  if (hud) {
    AttachTouchControls(*hud);  // skips the widgets that have theirs
    AttachInventory(*hud);
  }
  if (eng::Object* hero = findRoot("Hero")) AttachHeroGuns(*hero, hud);
}

// Not repeatable like the wiring it starts with: a second call would build a second set of items
// under the same names.
void AddCityItems(eng::Scene& scene) {
  AttachItemSystems(scene);
  const CityLayout L = MakeCityLayout();
  const float g = L.settings.kerbHeight + 0.03f;  // the park's grass
  const float lift = 0.5f;
  // The park's east walkway, north of the hero's start: one of each pick-up, then the weapons.
  const float x = (L.park.paths.size() > 5 ? L.park.paths[5].center().x : L.park.area.max.x - 8.0f);
  // Layout rectangles are flat, their y being the world's z. The row starts 10 m inside the park's
  // south edge and runs north, with a 10 m gap between the ammunition and the weapons.
  const float z0 = L.park.area.min.y + 10.0f;
  BuildCash(scene, "Cash_Park_1", {x, g + lift, z0}, 100);
  BuildMedkit(scene, "Medkit_Park", {x, g + lift, z0 + 4.0f});
  BuildAmmo(scene, "Ammo_Pistol_Park", {x, g + lift, z0 + 8.0f}, WeaponType::Pistol, 24);
  BuildAmmo(scene, "Ammo_Uzi_Park", {x, g + lift, z0 + 12.0f}, WeaponType::Uzi, 60);
  BuildWeaponPickup(scene, "WeaponPickup_Bat_Park", {x, g + lift, z0 + 22.0f}, WeaponType::BaseballBat);
  BuildWeaponPickup(scene, "WeaponPickup_Pistol_Park", {x, g + lift, z0 + 26.0f}, WeaponType::Pistol);
  BuildWeaponPickup(scene, "WeaponPickup_Uzi_Park", {x, g + lift, z0 + 30.0f}, WeaponType::Uzi);
  BuildCash(scene, "Cash_Park_2", {x, g + lift, z0 + 36.0f}, 100);

  // Dummies on the cross path west of the walkway, facing the hero coming from the east.
  const float crossZ = L.park.paths.empty() ? L.park.area.center().y : L.park.paths[0].center().y;
  AddTrainingDummies(scene, {x - 7.0f, g, crossZ}, {-3.5f, 0.0f, 0.6f}, 90.0f);

  // A shed in the park's south-west with a bed; its door is locked, the key lies on the path.
  auto& geo = StaticGeometry::of(scene);
  // Fixed world coordinates: the walls span x -87 to -81 and z -55 to -50. Changing the park in
  // the layout does not move the shed.
  const glm::vec2 c{-84.0f, -52.5f};
  const glm::vec2 half{3.0f, 2.5f};
  const float h = 2.8f, t = 0.2f;
  const glm::vec4 wall{0.72f, 0.66f, 0.56f, 1}, roof{0.36f, 0.22f, 0.18f, 1};
  // Takes two opposite corners; `lo` must be below `hi` on each axis, or the size turns negative.
  auto box = [&](const char* n, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour) {
    geo.box({.name = n, .center = (lo + hi) * 0.5f, .size = hi - lo, .material = CityMaterial::Props, .color = colour,
             .layer = Layers::Default});
  };
  box("Shed_Wall_N", {c.x - half.x, g, c.y + half.y - t}, {c.x + half.x, g + h, c.y + half.y}, wall);
  box("Shed_Wall_W", {c.x - half.x, g, c.y - half.y}, {c.x - half.x + t, g + h, c.y + half.y}, wall);
  box("Shed_Wall_E", {c.x + half.x - t, g, c.y - half.y}, {c.x + half.x, g + h, c.y + half.y}, wall);
  // The south wall leaves a 1.2 m opening for the door in its middle.
  box("Shed_Wall_S1", {c.x - half.x, g, c.y - half.y}, {c.x - 0.7f, g + h, c.y - half.y + t}, wall);
  box("Shed_Wall_S2", {c.x + 0.7f, g, c.y - half.y}, {c.x + half.x, g + h, c.y - half.y + t}, wall);
  // Fills the wall above the door frame, whose top is at 2.45 m. The gap between the two side
  // pieces, 0.7 m either side of the middle, takes the frame's full 1.4 m.
  box("Shed_Wall_S3", {c.x - 0.7f, g + 2.45f, c.y - half.y}, {c.x + 0.7f, g + h, c.y - half.y + t}, wall);
  box("Shed_Roof", {c.x - half.x - 0.3f, g + h, c.y - half.y - 0.3f}, {c.x + half.x + 0.3f, g + h + 0.2f, c.y + half.y + 0.3f}, roof);
  // Half the wall thickness inwards puts the 0.2 m deep frame flush with both faces of the wall.
  // Key number 21 must match Key_Shed below.
  BuildDoor(scene, "Door_Shed", {c.x, g, c.y - half.y + t * 0.5f}, 0.0f,
            {.locked = true, .keyId = 21, .type = "Shed", .material = "Wooden", .volumeRadius = 1.8f});
  BuildBed(scene, "Bed_Shed", {c.x + 1.6f, g, c.y + 0.8f}, 0.0f);
  // Lies 4.2 m south of the shed's outer wall, so it can be reached while the door is still
  // locked.
  BuildKey(scene, "Key_Shed", {c.x + 6.0f, g + lift, c.y - half.y - 4.2f}, 21);
}

}  // namespace Scenes
