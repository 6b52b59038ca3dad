#pragma once
// The player character: health, coins, grabbed keys and weapon flags; restores and saves the
// position and keys; acts on the frame's controls; hard landings, the hit reaction and death.
// Changes of coins and health and every hit are published as game events (GameEvents.h) for
// the HUD and the audio. Interaction and weapons are operations of this same class (their own
// files).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/ItemType.h"
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class Image;
class Texture;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class GameCanvas_Controller;
class SleepClock;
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
  // Held weakly: a locomotion replaced while the hero lives reads as none, never as freed memory.
  eng::Ref<ThirdPersonController> thirdPersonController;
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
  eng::Ref<eng::Image> hitButton;  // the on-screen attack button; its picture follows the weapon
  eng::Sprite baseballbat;
  eng::Sprite fire;
  bool WeaponsOnHands = false;
  // The aircraft the hero flies (set by the helicopter and the airplane); the attack input fires
  // its missiles through its named operation "Fire_Missile".
  eng::Ref<eng::Component> currentHelicopterController;
  eng::Ref<eng::Component> currentAirplaneController;
  glm::vec3 previousVelocity{0.0f};
  bool isFalling = false;
  bool isHitting = false;
  bool _gettingHit = false;

  // A saved point this far above the ground below it would kill the hero on the way down.
  static constexpr float kSafeLoadDrop = 5.0f;
  // Below the lowest ground by this much the hero can never land again.
  static constexpr float kBelowWorldMargin = 1.0f;
  // Where the hero last stood on the ground on foot; a fall out of the world returns here.
  glm::vec3 lastSafePosition{0.0f};
  static constexpr float kLethalLandingSpeed = 13.0f;

  void GetDamagePlayer(int damage);
  void Heal();
  void AddHealth(int adding);
  void UpdateCoin(int amount);
  void Grab_Key(int ID);
  void PlayRealizeSound();
  void ResetCollider();
  void SaveLocation();

  // Interaction with items, people, beds and vehicles (HeroInteraction.cpp).
  void CheckInteractionInputs();
  void GetOnVehicle(eng::Transform& vehicle, bool isMotor);
  void GetOutVehicle(eng::Transform& gettingOutPoint, bool isMotor);
  void InteractWithSpeakableCharacter();
  eng::Sequence SleepNow();
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  // The prompt for a suffix such as " TO OPEN": "PRESS " + the interact key's name + suffix.
  static std::string Prompt(const std::string& suffix);
  // Daytime by the bed's rule: after sunrise and before sunset (seconds since midnight, hours).
  static bool IsDaytime(float time, float sunRiseHour, float sunSetHour);

  static constexpr float kSleepSeconds = 10.0f;
  bool isSleeping() const { return _sleeping; }

  // Weapons and combat (HeroWeapons.cpp).
  void GetActionOnWeapon();
  void CheckWeaponSwitchInputs();
  void HoldTheWeapon(WeaponType type);
  void EquipWeapon(WeaponType type);
  void GrabWeapon(WeaponType type);
  void CheckWeaponHitInputs();
  void ShootingModeOff();
  void DamageByBaseBall();
  static constexpr int kGunLayer = 2;

  void Awake() override;
  void Start() override;
  void Update() override;

private:
  // The scene's HUD, or null (its files all reach it this way).
  static GameCanvas_Controller* hud();
  void loadKeys();
  void loadPosition();
  // Update's work while alive and not reeling from a hit: input, swimming sound, falls.
  void updateActions();
  bool belowWorld() const;
  void returnToSafeGround();
  eng::Sequence hitReaction();
  eng::Sequence landingSequence();

  void showPrompt(const std::string& suffix);
  void hidePrompt(bool forRiding = false);
  void interactWithBed();
  // The day-night clock of the live scenes, or null.
  static SleepClock* findSleepClock();
  void restoreAfterSleep();
  // After leaving a vehicle: outside its volume by then, it is no longer in reach (longer than
  // a vehicle's in-use lag, so both exit paths of one release have run).
  eng::Sequence forgetVehicleOutOfReach();
  static constexpr float kForgetVehicleSeconds = 0.15f;
  eng::Ref<eng::Object> _vehicleLeft;

  void HitWithBaseballBat();
  void Shoot();
  void UnholdTheWeapon();
  eng::Sequence CutTheSpeed(float seconds);
  void hideWeaponModels();
  void raiseGunLayer();
  void lowerGunLayer();
  bool aiming() const;
  bool swimming() const;

  bool _sleeping = false;
  // The box around every ground collider of the scene, taken at start (empty without ground).
  eng::Bounds groundBounds_;
};

}  // namespace VeltramSystem
