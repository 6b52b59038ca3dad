#include "Game/VeltramSystem/Scripts/HeroController.h"

#include <algorithm>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"
#include "Game/VeltramSystem/Scripts/SavedState.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"

namespace VeltramSystem {

HeroController* HeroController::instance = nullptr;

GameCanvas_Controller* HeroController::hud() { return GameCanvas_Controller::instance; }

static const eng::OperationRegistrar<HeroController> kHeroOps{
    {"GetDamagePlayer", &HeroController::GetDamagePlayer},
    {"Heal", &HeroController::Heal},
    {"AddHealth", &HeroController::AddHealth},
    {"UpdateCoin", &HeroController::UpdateCoin},
    {"Grab_Key", &HeroController::Grab_Key},
    {"PlayRealizeSound", &HeroController::PlayRealizeSound},
    {"ResetCollider", &HeroController::ResetCollider},
    {"SaveLocation", &HeroController::SaveLocation},
};

namespace {
// The box around the solid colliders on the ground layers, apart from `self`'s own.
eng::Bounds groundBoundsOfScene(unsigned groundLayers, const eng::Object& self) {
  eng::Physics::syncTransforms();  // colliders are placed in the physics world on sync
  eng::Bounds all;
  for (const auto& o : eng::World::current().objects()) {
    // A layer passes when its bit is set in the mask: layer 3 against mask 8 shifts down to 1.
    // Objects inactive at this moment are left out, and the box is taken only once.
    if (o.get() == &self || !o->activeInHierarchy() || !((groundLayers >> o->layer()) & 1u)) continue;
    for (eng::Collider* c : o->getComponents<eng::Collider>())
      if (c->enabled() && !c->isTrigger()) all.encapsulate(c->bounds());
  }
  // Still empty if no ground collider qualified; loadPosition then refuses any saved point and
  // belowWorld answers false.
  return all;
}
}  // namespace

void HeroController::Awake() {
  publishInstance(instance);
  TotalHealth = float(Health);
  Animator = getComponent<eng::Animator>();
  Coin = StoredNumbers::Coins();
  cold = getComponent<eng::CharacterController>();
}

void HeroController::Start() {
  Health = 100;
  TotalHealth = 100.0f;
  Publish(HeroHealthChanged{Health, TotalHealth});
  characterController = getComponent<eng::CharacterController>();
  thirdPersonController = getComponent<ThirdPersonController>();
  if (thirdPersonController) {
    thirdPersonController->MoveSpeed = Speed;
    thirdPersonController->SprintSpeed = SprintSpeed;
  }
  auto& store = eng::Store::global();
  _name = store.getString(SaveKeys::Name, "");
  if (hud()) {
    // An avatar index outside the pictures shows the first picture.
    int avatar = store.getInt(SaveKeys::Avatar, 0);
    if (avatar < 0 || avatar >= int(ProfileImage.size())) avatar = 0;
    hud()->Update_ProfileDetails(_name, ProfileImage.empty() ? nullptr : ProfileImage[size_t(avatar)]);
  }
  loadKeys();
  groundBounds_ = groundBoundsOfScene(thirdPersonController ? thirdPersonController->GroundLayers : ~0u, object());
  loadPosition();
  lastSafePosition = transform().position();
  if (GameManager::Instance && GameManager::Instance->SaveCharacterLocationInPeriod)
    invokeRepeating("SaveLocation", 3.0f, 3.0f);
}

void HeroController::loadKeys() {
  for (int id : SavedState::ParseKeys(eng::Store::global().getString(SaveKeys::Keys, ""))) Keys_Grabbed.push_back(id);
}

void HeroController::loadPosition() {
  auto& store = eng::Store::global();
  if (!store.hasKey(SaveKeys::LastLocation)) return;
  auto saved = SavedState::ParseLocation(store.getString(SaveKeys::LastLocation));
  if (!saved) return;
  glm::vec3 target = *saved;
  // A point outside the world, or with no ground below it, would drop the hero into an endless
  // fall: he keeps the scene's own start point instead.
  const eng::Bounds& world = groundBounds_;
  // Height has a generous upper limit so that a point saved in flight still passes: with ground
  // from 0 to 50, any height up to 10050 is accepted.
  bool inside = !world.empty && target.x >= world.min.x && target.x <= world.max.x && target.z >= world.min.z &&
                target.z <= world.max.z && target.y >= world.min.y && target.y <= world.max.y + 10000.0f;
  if (!inside) return;
  unsigned ground = thirdPersonController ? thirdPersonController->GroundLayers : ~0u;
  // From a little above, so that a point saved standing on a floor finds that floor.
  constexpr float kLift = 0.5f;
  // The ray is long enough to end 1 below the lowest ground. For a target at 30 and a lowest point
  // of 0 it starts at 30.5 and runs 31.5, down to -1.
  auto hit = eng::Physics::raycast(target + glm::vec3(0, kLift, 0), {0, -1, 0}, target.y + kLift - world.min.y + 1.0f,
                                   ground, eng::QueryTriggers::Ignore);
  // The lift is subtracted below to get the true drop: a point 30 above the floor gives a distance
  // of 30.5, a drop of 30, and is lowered to the floor; one 4 above it stays.
  if (!hit) return;
  // A point saved high in the air (flying) would kill the hero on the way down: put him on the
  // ground below it instead. Anything lower keeps the exact saved point.
  if (hit->distance - kLift > kSafeLoadDrop) target = hit->point;
  // Both controllers are off while the position is written, and are switched on afterwards
  // whatever their state was.
  if (thirdPersonController) thirdPersonController->setEnabled(false);
  if (characterController) characterController->setEnabled(false);
  transform().setPosition(target);
  if (thirdPersonController) thirdPersonController->setEnabled(true);
  if (characterController) characterController->setEnabled(true);
}

void HeroController::SaveLocation() {
  auto& store = eng::Store::global();
  // A fall out of the world is never saved: the next run would continue it.
  glm::vec3 p = belowWorld() ? lastSafePosition : transform().position();
  store.setString(SaveKeys::LastLocation, SavedState::FormatLocation(p));
  store.flush();
}

bool HeroController::belowWorld() const {
  // With the lowest ground at 0 and a margin of 1, this turns true below -1.
  return !groundBounds_.empty && transform().position().y < groundBounds_.min.y - kBelowWorldMargin;
}

void HeroController::returnToSafeGround() {
  if (characterController) characterController->setEnabled(false);
  transform().setPosition(lastSafePosition);
  if (characterController) characterController->setEnabled(true);
  // Without this the hero would go on falling at his old speed from the safe spot. The two values
  // cleared next are the ones Update judges a landing by.
  if (thirdPersonController) thirdPersonController->_verticalVelocity = 0.0f;
  previousVelocity = glm::vec3(0.0f);
  isFalling = false;
}

void HeroController::Update() {
  if (ThirdPersonController* legs = getComponent<ThirdPersonController>(); legs && legs->started() && legs->enabled())
    legs->Step();
  if (Health > 0 && !_gettingHit) updateActions();
  // Last, once weapons and the ground are settled for the frame: the camera's aiming view and
  // the gun pose follow the aim button.
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) cam->AimButton(PlayerInputSampler::of(*cam).aim);
}

void HeroController::updateActions() {
  if (!InteractedItem && hud()) hud()->HideInteractionText(false);

  GameManager* gm = GameManager::Instance;
  if (gm && gm->controllerType == ControllerType::KeyboardMouse) {
    const PlayerInput& in = GameManager::Controls();
    if (in.interact.released) CheckInteractionInputs();
    CheckWeaponSwitchInputs();
    bool blocked = hud() && (hud()->isPaused || (hud()->Panel_Inventory && hud()->Panel_Inventory->activeInHierarchy()));
    if (in.fire.held && !blocked) CheckWeaponHitInputs();
  }

  if (auto* swim = audioSourceSwim.get()) {
    bool swimming = thirdPersonController && thirdPersonController->isSwimming;
    if (swimming && !swim->isPlaying()) swim->play();
    else if (!swimming && swim->isPlaying()) swim->stop();
  }

  if (characterController && characterController->enabled()) {
    if (belowWorld()) returnToSafeGround();
    else if (characterController->isGrounded() && !transform().parent()) lastSafePosition = transform().position();
  }
  if (characterController) {
    if (!characterController->isGrounded()) {
      isFalling = true;
    } else if (isFalling) {
      if (glm::length(previousVelocity) > kLethalLandingSpeed) GetDamagePlayer(Health);
      isFalling = false;
    }
    previousVelocity = characterController->velocity();
  }
}

void HeroController::GetDamagePlayer(int damage) {
  if (Health <= 0) return;
  // During the hit reaction further damage is ignored, except damage that kills: a hard landing
  // or an exploding aircraft must never leave the hero alive in a broken state.
  if (_gettingHit && damage < Health) return;
  Health -= damage;
  if (Animator) Animator->setTrigger("GetHit");
  if (!isHitting) startSequence(hitReaction());
  const bool killed = Health <= 0;
  if (killed) {
    Health = 0;
    if (characterController) characterController->setEnabled(false);
    if (thirdPersonController) thirdPersonController->setEnabled(false);
    if (Animator) Animator->setTrigger("Die");
  }
  // The HUD flashes and shows the bar (and the game over); the audio cries out.
  Publish(HeroHit{damage, Health, killed});
}

// Holds the hero still for a quarter of a second, during which GetDamagePlayer lets only lethal
// damage through. The speeds come back from Speed and SprintSpeed, not from what they were before
// the hit.
eng::Sequence HeroController::hitReaction() {
  _gettingHit = true;
  if (thirdPersonController) {
    thirdPersonController->MoveSpeed = 0.0f;
    thirdPersonController->SprintSpeed = 0.0f;
  }
  co_await eng::Wait(0.25f);
  _gettingHit = false;
  if (thirdPersonController) {
    thirdPersonController->MoveSpeed = Speed;
    thirdPersonController->SprintSpeed = SprintSpeed;
  }
}

void HeroController::Heal() {
  Health = int(TotalHealth);
  Publish(HeroHealthChanged{Health, TotalHealth, true});
}

void HeroController::AddHealth(int adding) {
  Health += adding;
  if (float(Health) > TotalHealth) Health = int(TotalHealth);
  Publish(HeroHealthChanged{Health, TotalHealth});
}

void HeroController::UpdateCoin(int amount) {
  Coin += amount;
  eng::Store::global().setInt(SaveKeys::Coin, Coin);
  Publish(CoinsChanged{Coin, amount});
}

void HeroController::Grab_Key(int ID) {
  // A key already held returns before the store is touched, so its ID is not appended to the saved
  // list again.
  if (std::find(Keys_Grabbed.begin(), Keys_Grabbed.end(), ID) != Keys_Grabbed.end()) return;
  auto& store = eng::Store::global();
  store.setString(SaveKeys::Keys, SavedState::AppendKey(store.getString(SaveKeys::Keys, ""), ID));
  store.flush();
  Keys_Grabbed.push_back(ID);
}

void HeroController::PlayRealizeSound() { startSequence(landingSequence()); }

// Waits in real time, so the steps keep their spacing when game time is slowed or stopped: first
// sound at 0 s, landing sound at 1.5 s, effect shown from 1.9 s to 3.4 s. The references are
// fetched again after each wait because their objects may have gone meanwhile.
eng::Sequence HeroController::landingSequence() {
  if (auto* s = audioSourceRealize.get()) s->play();
  co_await eng::WaitRealtime(1.5f);
  if (auto* s = audioSourceLanding.get()) s->play();
  co_await eng::WaitRealtime(0.4f);
  if (eng::Object* fx = DamageEffect.get()) {
    fx->setActive(true);
    fx->transform().setParent(nullptr, true);  // stays where it is in the world
  }
  co_await eng::WaitRealtime(1.5f);
  if (eng::Object* fx = DamageEffect.get()) {
    fx->setActive(false);
    // Back under the hero with a zero offset, so the next run starts the effect at his position
    // again.
    fx->transform().setParent(&transform(), false);
    fx->transform().setLocalPosition({0, 0, 0});
    fx->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

void HeroController::ResetCollider() {
  if (!cold) return;
  // Switching the collider off makes the volumes around the hero report an exit, which on foot can
  // drop the item in reach. It ends up enabled even if it was off before.
  cold->setEnabled(false);
  cold->setEnabled(true);
}

}  // namespace VeltramSystem
