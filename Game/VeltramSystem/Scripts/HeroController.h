#pragma once
// The player character: health, coins, grabbed keys and weapon flags; restores and saves the
// position and keys; polls keyboard and mouse; hard landings, the hit reaction and death.
// Interaction and weapons are operations of this same class (their own files).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/ItemType.h"
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/input/InputAction.h"

namespace eng {
class Animator;
class AudioSource;
class CharacterController;
class Texture;
}  // namespace eng

namespace VeltramSystem {

class ThirdPersonController;

class HeroController : public eng::Behaviour {
public:
  std::string _name;
  std::vector<std::shared_ptr<eng::Texture>> ProfileImage;
  int Coin = 0;
  int Health = 100;
  float TotalHealth = 100.0f;
  float Speed = 2.0f;
  float SprintSpeed = 5.335f;
  eng::Ref<eng::Object> InteractedItem;
  eng::Ref<eng::Object> DamageEffect;
  ItemType InteractedItemType = ItemType::None;
  eng::Animator* Animator = nullptr;
  eng::Ref<eng::Object> playerCameraRoot;
  eng::CharacterController* characterController = nullptr;
  ThirdPersonController* thirdPersonController = nullptr;
  eng::Component* cold = nullptr;  // the hero's own collider
  static HeroController* instance;
  eng::Ref<eng::Object> bodyVisual;
  int hitIndex = 0;
  float HittingPeriod = 1.5f;
  std::vector<int> Keys_Grabbed;
  eng::Ref<eng::AudioSource> audioSourceSwim;
  eng::Ref<eng::AudioSource> audioSourceRealize;
  eng::Ref<eng::AudioSource> audioSourceLanding;
  bool Weapon_BaseballBat_Grabbed = false;
  eng::Ref<eng::Object> Weapon_BaseballBat;
  bool Weapon_Pistol_Grabbed = false;
  eng::Ref<eng::Object> Weapon_Pistol;
  bool Weapon_Uzi_Grabbed = false;
  eng::Ref<eng::Object> Weapon_Uzi;
  WeaponType currentWeaponType = WeaponType::None;
  bool WeaponsOnHands = false;
  eng::InputAction _mouseAction;
  glm::vec3 previousVelocity{0.0f};
  bool isFalling = false;
  bool isHitting = false;
  bool _gettingHit = false;

  // A saved point this far above the ground below it would kill the hero on the way down.
  static constexpr float kSafeLoadDrop = 5.0f;
  static constexpr float kLethalLandingSpeed = 13.0f;

  void GetDamagePlayer(int damage);
  void Heal();
  void AddHealth(int adding);
  void UpdateCoin(int amount);
  void Grab_Key(int ID);
  void PlayRealizeSound();
  void ResetCollider();
  void SaveLocation();

  // Interaction and weapons (filled in by their own work; callers are final).
  void CheckInteractionInputs();
  void CheckWeaponSwitchInputs();
  void CheckWeaponHitInputs();
  void GetActionOnWeapon();
  void ShootingModeOff();

  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void loadKeys();
  void loadPosition();
  eng::Sequence hitReaction();
  eng::Sequence landingSequence();
};

}  // namespace VeltramSystem
