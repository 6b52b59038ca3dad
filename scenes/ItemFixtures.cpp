#include "scenes/ItemFixtures.h"

#include <string>

#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "scenes/Items.h"

namespace Scenes {

using namespace VeltramSystem;

void AddItemFixtures(eng::Scene& scene) {
  AttachItemSystems(scene);
  // Keys in a row 3 m apart on open ground in front of the start; the locked door 10 m from Key_5.
  const int ids[] = {4, 4, 9, 7, 7, 5};
  const char* names[] = {"Key_4a", "Key_4b", "Key_9", "Key_7", "Key_7b", "Key_5"};
  for (int i = 0; i < 6; ++i) BuildKey(scene, names[i], {-20.0f + 3.0f * float(i), 0.5f, 12.0f}, ids[i]);
  BuildKey(scene, "Key_Count", {-25.0f, 0.5f, 40.0f}, 11);

  BuildDoor(scene, "Door_Locked", {-5.0f, 0.0f, 22.0f}, 0.0f, {.locked = true, .keyId = 5, .type = "A", .material = "Wooden"});
  BuildDoor(scene, "Door_LockedNoKey", {-13.0f, 0.0f, 22.0f}, 0.0f, {.locked = true, .keyId = 99, .type = "A", .material = "Wooden"});
  BuildDoor(scene, "Door_Metal", {-20.0f, 0.0f, 30.0f}, 0.0f, {.type = "A", .material = "Metal"});
  BuildDoor(scene, "Door_metal", {-15.0f, 0.0f, 30.0f}, 0.0f, {.type = "A", .material = "metal"});
  BuildDoor(scene, "Door_Empty", {-10.0f, 0.0f, 30.0f}, 0.0f, {.type = "A", .material = ""});
  // Beside the spot of Car_Test, its volume reaching 1.5 m onto the car's side.
  BuildDoor(scene, "Door_Overlap", {124.0f, 0.02f, -55.0f}, 90.0f, {.type = "A", .material = "Wooden", .volumeRadius = 3.0f});

  BuildCash(scene, "Cash_100", {8.0f, 0.5f, 12.0f}, 100);
  for (int i = 0; i < 3; ++i) BuildCash(scene, "Cash_R" + std::to_string(i + 1), {8.0f + float(i), 0.5f, 18.0f}, 10);
  BuildAmmo(scene, "Ammo_Pistol20", {12.0f, 0.5f, 12.0f}, WeaponType::Pistol, 20);
  BuildWeaponPickup(scene, "WeaponPickup_Uzi", {16.0f, 0.5f, 12.0f}, WeaponType::Uzi);
  BuildMedkit(scene, "Medkit_Test", {20.0f, 0.5f, 12.0f});
  BuildBed(scene, "Bed_Test", {-30.0f, 0.0f, -5.0f}, 0.0f);

  AddTrainingDummies(scene, {8.0f, 0.0f, 32.0f}, {4.0f, 0.0f, 1.0f}, 180.0f);
}

}  // namespace Scenes
