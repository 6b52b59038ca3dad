// Weapons: the bat combo's timing and damage, the guns' fire rate, magazine and reload
// arithmetic (a cancelled reload keeps the spare cartridges), the bullets' direction rule
// and what they hurt, drawing and choosing weapons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "Game/VeltramSystem/Scripts/HumanoidPose.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "ItemsFixture.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "Game/VeltramSystem/Scripts/TrainingDummy.h"
#include "scenes/TrainingDummy.h"
#include "engine/render/Camera.h"
#include "scenes/HumanoidBody.h"

using namespace VeltramSystem;

namespace {

struct WeaponsTest : gametest::ItemsFixture {
  void own(WeaponType t) {
    store().setInt(ToString(t), 1);
    hero->EquipWeapon(t);
  }
  std::vector<float> triggerTimes(const std::string& prefix) const {
    std::vector<float> out;
    for (const auto& t : hero->Animator->triggerRecord())
      if (t.name.rfind(prefix, 0) == 0) out.push_back(t.time);
    return out;
  }
  std::vector<std::string> triggerNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& t : hero->Animator->triggerRecord())
      if (t.name.rfind(prefix, 0) == 0) out.push_back(t.name);
    return out;
  }
  int bulletsAlive() const {
    int n = 0;
    for (const auto& o : eng::World::current().objects()) n += o->name() == "Bullet" && !o->isDestroying();
    return n;
  }
};

}  // namespace

TEST_F(WeaponsTest, HeldAttackSwingsTheBatAtHalfHalfAndTwoSecondSpacing) {
  buildItems();
  own(WeaponType::BaseballBat);
  hero->HoldTheWeapon(WeaponType::BaseballBat);
  mouseButton(true);
  stepSeconds(5.9f);  // swings at 0, 0.5, 1, 3, 3.5 and 4 s; the next would come at 6 s
  mouseButton(false);
  std::vector<float> t = triggerTimes("Hit");
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(triggerNames("Hit"), (std::vector<std::string>{"Hit1", "Hit2", "Hit3", "Hit1", "Hit2", "Hit3"}));
  const float expected[] = {0.5f, 0.5f, 2.0f, 0.5f, 0.5f};
  for (size_t i = 0; i + 1 < t.size() && i < 5; ++i) EXPECT_NEAR(t[i + 1] - t[i], expected[i], 0.02f) << "swing " << i;
  // The hero stands still while a swing lasts and walks again after it.
  EXPECT_EQ(loco->MoveSpeed, 0.0f);
  stepSeconds(2.1f);
  EXPECT_FALSE(hero->isHitting);
  EXPECT_EQ(loco->MoveSpeed, hero->Speed);
  EXPECT_EQ(loco->SprintSpeed, hero->SprintSpeed);
}

TEST_F(WeaponsTest, TheBatHurtsThePersonInReachAtTheSwingsImpact) {
  buildItems([](eng::Scene& s) { Scenes::BuildTrainingDummy(s, "Dummy", {0, 0, 1.5f}, 180.0f, 100, {1, 0, 0, 1}); });
  auto* dummy = object("Dummy")->getComponent<Human>();
  ASSERT_EQ(hero->InteractedItemType, ItemType::Character);
  own(WeaponType::BaseballBat);
  hero->HoldTheWeapon(WeaponType::BaseballBat);
  hero->CheckWeaponHitInputs();
  EXPECT_EQ(dummy->Health, 100);  // the swing has not landed yet
  stepSeconds(0.5f);
  EXPECT_EQ(dummy->Health, 100 - Scenes::kBatDamage);
  // Nobody in reach: the swing hurts nobody.
  hero->InteractedItem.reset();
  hero->DamageByBaseBall();
  EXPECT_EQ(dummy->Health, 100 - Scenes::kBatDamage);
}

TEST_F(WeaponsTest, GunsFireAtTheirRateAndTheEmptyingShotStillFires) {
  buildItems();
  store().setInt(SaveKeys::PistolAmmoAmount, 30);
  own(WeaponType::Pistol);
  own(WeaponType::Uzi);
  struct Case {
    WeaponType type;
    float rate;
    int capacity;
  };
  for (Case c : {Case{WeaponType::Pistol, 0.2f, 12}, Case{WeaponType::Uzi, 0.1f, 30}}) {
    SCOPED_TRACE(ToString(c.type));
    hero->HoldTheWeapon(c.type);
    FireScript* g = gun(c.type);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Capacity, c.capacity);
    int before = g->CurrentAmmoAmount;
    mouseButton(true);
    stepSeconds(1.0f);
    mouseButton(false);
    int shots = before - g->CurrentAmmoAmount;
    // One shot, then one per rate period (frames are 1/60 s, so a period may end a frame late).
    EXPECT_GE(shots, int(1.0f / (c.rate + 1.0f / 60.0f)));
    EXPECT_LE(shots, int(1.0f / c.rate) + 1);
    EXPECT_TRUE(hero->Animator->getLayerWeight(HeroController::kGunLayer) == 1.0f);
    step(30);
  }

  // Three left: all three fire, the fourth pull reloads instead of firing.
  hero->HoldTheWeapon(WeaponType::Pistol);
  FireScript* p = gun(WeaponType::Pistol);
  p->CurrentAmmoAmount = 3;
  for (int i = 0; i < 3; ++i) {
    hero->CheckWeaponHitInputs();
    stepSeconds(0.25f);
  }
  EXPECT_EQ(p->CurrentAmmoAmount, 0);
  EXPECT_FALSE(p->Reloading);
  hero->CheckWeaponHitInputs();
  EXPECT_TRUE(p->Reloading);
  EXPECT_EQ(triggerCount("Reload"), 1);
  stepSeconds(3.4f);
  EXPECT_TRUE(p->Reloading);
  stepSeconds(0.2f);
  EXPECT_FALSE(p->Reloading);
  EXPECT_EQ(p->CurrentAmmoAmount, 12);
  EXPECT_EQ(store().getInt(SaveKeys::PistolAmmoAmount, 0), 18);
  EXPECT_EQ(text("Item_Pistol_Current_Ammo_Text"), "12");
  EXPECT_EQ(soundCount("reload"), 1);
}

TEST_F(WeaponsTest, ReloadWithoutSpareClicksAndACancelledReloadKeepsTheSpare) {
  buildItems();
  own(WeaponType::Pistol);
  own(WeaponType::Uzi);
  hero->HoldTheWeapon(WeaponType::Pistol);
  FireScript* p = gun(WeaponType::Pistol);
  p->CurrentAmmoAmount = 0;
  stepSeconds(0.3f);
  hero->CheckWeaponHitInputs();
  EXPECT_FALSE(p->Reloading);
  EXPECT_EQ(soundCount("dry_click"), 1);

  // With 7 spare: the reload is cut off by switching to the Uzi two seconds in.
  store().setInt(SaveKeys::PistolAmmoAmount, 7);
  stepSeconds(0.3f);
  hero->CheckWeaponHitInputs();
  ASSERT_TRUE(p->Reloading);
  stepSeconds(2.0f);
  hero->HoldTheWeapon(WeaponType::Uzi);
  stepSeconds(2.0f);
  EXPECT_EQ(store().getInt(SaveKeys::PistolAmmoAmount, 0), 7);
  EXPECT_EQ(p->CurrentAmmoAmount, 0);
  // Back in the hand the gun is ready again and a full reload takes what the store has.
  hero->HoldTheWeapon(WeaponType::Pistol);
  EXPECT_FALSE(p->Reloading);
  stepSeconds(0.3f);
  hero->CheckWeaponHitInputs();
  stepSeconds(3.6f);
  EXPECT_EQ(p->CurrentAmmoAmount, 7);
  EXPECT_EQ(store().getInt(SaveKeys::PistolAmmoAmount, -1), 0);
}

TEST_F(WeaponsTest, BulletsGoAlongTheBarrelOnlyWhileStrafingOrBackingUp) {
  struct Case {
    glm::vec2 input;
    bool barrel;
  };
  const Case cases[] = {{{0, 0}, false},     {{0, 1}, false},    {{0.05f, 0.5f}, false}, {{0.1f, 0}, true},
                        {{-0.3f, 0.6f}, true}, {{0, -0.1f}, true}, {{0, -0.05f}, false}};
  for (const Case& c : cases) EXPECT_EQ(FireScript::FiresAlongBarrel(c.input), c.barrel) << c.input.x << "," << c.input.y;

  buildItems();
  own(WeaponType::Pistol);
  hero->HoldTheWeapon(WeaponType::Pistol);
  FireScript* p = gun(WeaponType::Pistol);
  eng::Object* cam = object("MainCamera");
  // Camera looking down and to the right of the barrel, so the two directions differ.
  camera->setEnabled(false);
  cam->transform().setRotation(eng::quatFromEuler({20.0f, 30.0f, 0.0f}));
  stepSeconds(0.3f);
  for (bool backing : {false, true}) {
    SCOPED_TRACE(backing ? "backing up" : "standing");
    keyDown("s");
    if (!backing) keyUp("s");
    step();
    p->Fire();
    keyUp("s");
    eng::Object* shot = p->lastBullet.get();
    ASSERT_NE(shot, nullptr);
    glm::vec3 v = shot->getComponent<eng::RigidBody>()->velocity();
    EXPECT_NEAR(glm::length(v), FireScript::kBulletSpeed, 0.01f);
    if (backing) {
      EXPECT_GT(glm::dot(glm::normalize(v), p->firingPoint->transform().forward()), 0.9999f);
    } else {
      // Standing: from the muzzle to where the camera's centre ray meets the ground.
      auto ground = eng::Physics::raycast(cam->transform().position(), cam->transform().forward(), 300.0f,
                                          VeltramSystem::Layers::GroundMask);
      ASSERT_TRUE(ground);
      glm::vec3 toGround = glm::normalize(ground->point - shot->transform().position());
      EXPECT_GT(glm::dot(glm::normalize(v), toGround), 0.9999f);
    }
    EXPECT_EQ(shot->getComponent<BulletScript>()->damagePower, 10);
    stepSeconds(0.3f);
  }
}

// The camera over the hero's right shoulder, its crosshair on a dummy 12 m ahead: the shots leave
// the muzzle for the dummy and hit it, though the muzzle is off the camera's line.
TEST_F(WeaponsTest, ShotsGoWhereTheCrosshairPoints) {
  buildItems([](eng::Scene& s) { Scenes::BuildTrainingDummy(s, "Dummy", {0, 0, 12}, 180.0f, 100, {1, 0, 0, 1}); });
  auto* dummy = object("Dummy")->getComponent<VeltramSystem::TrainingDummy>();
  own(WeaponType::Pistol);
  hero->HoldTheWeapon(WeaponType::Pistol);
  FireScript* p = gun(WeaponType::Pistol);
  eng::Object* cam = object("MainCamera");
  camera->setEnabled(false);
  const glm::vec3 eye{0.75f, 1.9f, -2.5f}, chest{0.0f, 1.2f, 12.0f};
  cam->transform().setPosition(eye);
  cam->transform().setRotation(eng::lookRotation(glm::normalize(chest - eye), {0, 1, 0}));
  stepSeconds(0.3f);
  for (int shot = 0; shot < 3; ++shot) {
    p->Fire();
    stepSeconds(0.3f);
  }
  EXPECT_EQ(dummy->hits, 3);
}

TEST_F(WeaponsTest, BulletsHurtPeopleAtTheHitPointAndEnemyBulletsHurtTheHero) {
  buildItems([](eng::Scene& s) { Scenes::BuildTrainingDummy(s, "Dummy", {0, 0, 12}, 180.0f, 100, {1, 0, 0, 1}); });
  auto* dummy = object("Dummy")->getComponent<VeltramSystem::TrainingDummy>();
  // A hero bullet fired at the dummy's chest.
  eng::Object* b = scene().instantiate(Scenes::BulletTemplate(), {0, 1.2f, 8}, glm::quat(1, 0, 0, 0));
  b->getComponent<BulletScript>()->damagePower = 10;
  b->getComponent<eng::RigidBody>()->setVelocity({0, 0, FireScript::kBulletSpeed});
  step(10);
  EXPECT_EQ(dummy->Health, 90);
  EXPECT_EQ(dummy->hits, 1);
  EXPECT_EQ(object("Bullet"), nullptr);
  EXPECT_NE(object("Blood"), nullptr);

  // An enemy's bullet at the hero: his damage, and blood where it struck.
  int health = hero->Health;
  eng::Object* e = scene().instantiate(Scenes::BulletTemplate(), {0, 1.0f, 5}, glm::quat(1, 0, 0, 0));
  e->getComponent<BulletScript>()->EnemyShooted(7);
  e->getComponent<BulletScript>()->BloodParticle = Scenes::BloodTemplate();
  e->getComponent<eng::RigidBody>()->setVelocity({0, 0, -FireScript::kBulletSpeed});
  step(10);
  EXPECT_EQ(hero->Health, health - 7);
  EXPECT_EQ(object("Bullet"), nullptr);
}

TEST_F(WeaponsTest, DrawingTakesTheFirstOwnedAndPuttingAwayWhileAimingKeepsTheModel) {
  struct Case {
    bool bat, pistol, uzi;
    WeaponType drawn;
  };
  for (Case c : {Case{true, true, true, WeaponType::BaseballBat}, Case{false, true, true, WeaponType::Pistol},
                 Case{false, false, true, WeaponType::Uzi}}) {
    SCOPED_TRACE(ToString(c.drawn));
    store().deleteAll();
    buildItems();
    if (c.bat) own(WeaponType::BaseballBat);
    if (c.pistol) own(WeaponType::Pistol);
    if (c.uzi) own(WeaponType::Uzi);
    hero->GetActionOnWeapon();
    EXPECT_EQ(hero->currentWeaponType, c.drawn);
    EXPECT_TRUE(hero->WeaponsOnHands);
    EXPECT_EQ(triggerCount("DrawIn"), 1);
    EXPECT_EQ(soundCount("weapon_draw"), 1);
  }
  // No weapon owned: the toggle does nothing.
  store().deleteAll();
  buildItems();
  hero->GetActionOnWeapon();
  EXPECT_FALSE(hero->WeaponsOnHands);
  EXPECT_EQ(triggerCount("DrawIn"), 0);

  // Put away while aiming: the gun stays in the hand, the put-away still plays.
  own(WeaponType::Pistol);
  hero->HoldTheWeapon(WeaponType::Pistol);
  camera->aimingMode = true;
  hero->GetActionOnWeapon();
  EXPECT_TRUE(hero->WeaponsOnHands);
  EXPECT_TRUE(hero->Weapon_Pistol->activeSelf());
  EXPECT_EQ(triggerCount("DrawOut"), 1);
  EXPECT_EQ(soundCount("weapon_holster"), 1);
  camera->aimingMode = false;
  hero->GetActionOnWeapon();
  EXPECT_FALSE(hero->WeaponsOnHands);
  EXPECT_FALSE(hero->Weapon_Pistol->activeSelf());
  // Drawn again: the last weapon held.
  hero->GetActionOnWeapon();
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Pistol);
  EXPECT_TRUE(hero->Weapon_Pistol->activeSelf());
}

TEST_F(WeaponsTest, DigitKeysHoldOnlyOwnedWeaponsAndTheDrawKeyToggles) {
  buildItems();
  own(WeaponType::Pistol);
  tapKey("1");
  EXPECT_FALSE(hero->WeaponsOnHands);  // the bat is not owned
  tapKey("2");
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Pistol);
  EXPECT_TRUE(hero->Weapon_Pistol->activeSelf());
  EXPECT_EQ(hero->hitButton->sprite.name, "fire");
  tapKey("q");
  EXPECT_FALSE(hero->WeaponsOnHands);
}

TEST_F(WeaponsTest, AimingRaisesTheGunInTheHandUnderACrosshairLeftOfTheScreenCentre) {
  buildItems([this](eng::Scene&) { Scenes::AttachHumanoidBody(*heroObject, glm::vec4(0.7f, 0.1f, 0.1f, 1)); });
  eng::Camera* view = camera->object().addComponent<eng::Camera>();
  auto* pose = heroObject->find("Body")->getComponent<HumanoidPose>();
  eng::Object* forearm = heroObject->find("Body/Rig/Hips/Spine/UpperArm_R/LowerArm_R");
  eng::Object* holder = heroObject->findBelow("WeaponHolder");
  ASSERT_TRUE(pose && forearm && holder);
  auto hand = [&] { return forearm->transform().transformPoint({0.0f, -0.29f, 0.02f}); };
  auto inHeroFrame = [&](glm::vec3 p) { return heroObject->transform().inverseTransformPoint(p); };
  for (WeaponType t : {WeaponType::Pistol, WeaponType::Uzi}) {
    SCOPED_TRACE(ToString(t));
    own(t);
    hero->HoldTheWeapon(t);
    stepSeconds(0.5f);
    // Drawn but not aimed: the gun is in the hanging hand.
    EXPECT_LT(glm::distance(holder->transform().position(), hand()), 0.01f);
    EXPECT_LT(inHeroFrame(hand()).y, 1.0f);
    EXPECT_FALSE(hud->Crosshair->activeInHierarchy());

    camera->toggleAimMode();
    stepSeconds(0.5f);
    ASSERT_TRUE(camera->aimingMode);
    EXPECT_TRUE(pose->aiming);
    // Raised straight ahead at shoulder height, still in the hand.
    glm::vec3 raised = inHeroFrame(hand());
    EXPECT_GT(raised.y, 1.25f);
    EXPECT_GT(raised.z, 0.35f);
    EXPECT_LT(glm::distance(holder->transform().position(), hand()), 0.01f);
    EXPECT_TRUE(hud->Crosshair->activeInHierarchy());
    // Over the shoulder: the hero, his gun included, stays left of the screen's centre.
    glm::vec3 head = heroObject->find("Body/Rig/Hips/Spine/Head")->transform().position();
    for (glm::vec3 p : {head, hand(), heroObject->transform().position() + glm::vec3(0.3f, 1.3f, 0)})
      EXPECT_LT(view->worldToViewportPoint(p).x, 0.47f);

    camera->toggleAimMode();
    stepSeconds(0.5f);
    EXPECT_FALSE(pose->aiming);
    EXPECT_FALSE(hud->Crosshair->activeInHierarchy());
    EXPECT_LT(inHeroFrame(hand()).y, 1.0f);
  }
}
