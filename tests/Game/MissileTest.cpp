// The launchers and their missiles: rate, alternating launch points, arming, expiry, blasts.
#include "AircraftFixture.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/MissileScript.h"
#include "engine/input/Input.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Collider.h"
#include "scenes/Explosion.h"

namespace {

using namespace gametest;
using VeltramSystem::MissileScript;

// Puts one helicopter with its gun in the air scene and watches its missiles two ways: through the
// live components, and through the launch records, which can still be read after a missile is
// gone.
struct MissileTest : AircraftFixture {
  VeltramSystem::HelicopterController* h = nullptr;
  VeltramSystem::HelicopterGunController* gun = nullptr;

  void buildGun(std::function<void(eng::Scene&)> extra = {}) {
    // The launch records are static and outlast a scene, so those of an earlier test are cleared
    // before anything counts them.
    MissileScript::recent().clear();
    buildAir([=](eng::Scene& s) {
      Scenes::BuildHelicopter(s, "Heli_Test", {0, 0, 10}, 0.0f);
      if (extra) extra(s);
    });
    h = heli("Heli_Test");
    gun = h->helicopterGunController.get();
  }
  // Skips missiles already marked for destruction, which stay in the object list for a while. The
  // pointers are good only until the next step.
  std::vector<MissileScript*> missiles() const {
    std::vector<MissileScript*> out;
    for (const auto& o : eng::World::current().objects())
      if (auto* m = o->getComponent<MissileScript>(); m && !o->isDestroying()) out.push_back(m);
    return out;
  }
  // A missile dropped straight down onto the ground at `at`, armed at once.
  void dropMissile(glm::vec3 at) {
    // It starts 1 m up and falls at 30 m/s, so it lands after about two frames at 60 per second.
    // The callers' three steps cover that.
    eng::Object* m = scene().instantiate(Scenes::MissileTemplate(), at + glm::vec3(0, 1.0f, 0), eng::lookRotation({0, -1, 0}));
    auto* script = m->getComponent<MissileScript>();
    // A launched missile has its collider off until it arms. Switching it on here skips that wait,
    // without which the drop would pass through the ground.
    script->newCollider->setEnabled(true);
    script->newRigidbody->setVelocity({0, -30, 0});
  }
};

TEST_F(MissileTest, OneMissilePerIntervalAlternatelyFromPointOneThenZero) {
  buildGun();
  board(h);
  stepSeconds(0.6f);  // the first shot waits out one interval from time 0
  glm::vec3 fp0 = gun->FiringPoints_Missiles[0]->transform().position();
  glm::vec3 fp1 = gun->FiringPoints_Missiles[1]->transform().position();
  h->Fire_Missile();
  h->Fire_Missile();  // the launcher and the hero both answer the mouse in one frame
  // The second call in the same frame is refused by the interval, so the index moves once. It
  // reads 1 and the missile left from point 1. After the next shot it reads 2 and the missile left
  // from point 0.
  EXPECT_EQ(gun->Missile_Firing_Point_Index, 1);
  ASSERT_EQ(MissileScript::recent().size(), 1u);
  EXPECT_NEAR(glm::distance(MissileScript::recent()[0]->spawnPosition, fp1), 0.0f, 1e-3f);
  int frames = 0;
  // Fires on each frame until a second missile gets out, which measures the interval in frames.
  // The cap of 60 keeps a launcher that never fires again from hanging the test.
  while (gun->Missile_Firing_Point_Index < 2 && frames < 60) {
    step();
    ++frames;
    h->Fire_Missile();
  }
  EXPECT_NEAR(float(frames) / 60.0f, 0.5f, 0.03f);
  ASSERT_EQ(MissileScript::recent().size(), 2u);
  // fp0 was read half a second before this shot, so the tolerance leaves room for the helicopter
  // to have moved.
  EXPECT_NEAR(glm::distance(MissileScript::recent()[1]->spawnPosition, fp0), 0.0f, 0.5f);
}


TEST_F(MissileTest, ArmsAfterATenthAndExpiresUnexploded6Point1SecondsAfterLaunch) {
  buildGun();
  board(h);
  stepSeconds(0.6f);
  eng::Object* aim = scene().createObject("Aim");  // up into the empty sky
  aim->transform().setRotation(eng::lookRotation({0, 1, 1}));
  gun->playerCamera = aim;
  h->Fire_Missile();
  // The record is kept beside the component because it can still be asked after the missile has
  // been destroyed, when m no longer may be used.
  auto record = MissileScript::recent().back();
  MissileScript* m = missiles().front();
  EXPECT_FALSE(m->newCollider->enabled());
  EXPECT_TRUE(m->newRigidbody->useGravity());
  step(6);  // 0.1 s
  EXPECT_FALSE(record->armed);
  step(2);  // the frame after the wait is over
  EXPECT_TRUE(record->armed);
  EXPECT_TRUE(m->newCollider->enabled());
  EXPECT_FALSE(m->newRigidbody->useGravity());
  EXPECT_NEAR(glm::length(m->newRigidbody->velocity()), 90.0f, 1.0f);  // 90 N·s on 1 kg
  // Eight frames have passed, about 0.13 s. This brings the flight to 5.93 s, just short of the
  // end, and the next 0.3 s to 6.23 s, just past it.
  stepSeconds(5.8f);
  EXPECT_TRUE(record->exists);
  stepSeconds(0.3f);
  EXPECT_FALSE(record->exists);
  EXPECT_EQ(explosions(), 0u);
}

TEST_F(MissileTest, AGroundBlastHurtsPeopleWithin15MetresOfTheirColliders) {
  CountingHuman *near = nullptr, *far = nullptr, *civilian = nullptr;
  buildGun([&](eng::Scene& s) {
    // The range is measured to the collider's surface: the extra 0.3 is half the body's width, so
    // one face is 14 m from the blast and the other 16 m, either side of the limit of 15.
    near = addPerson(s, "Enemy_14", {14.0f + 0.3f, 0, 60});  // collider face 14 m off
    far = addPerson(s, "Enemy_16", {-16.0f - 0.3f, 0, 60});
    civilian = addPerson(s, "Civ", {0, 0, 70}, "Character");
  });
  dropMissile({0, 0, 60});
  step(3);
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(near->damage, 25);
  EXPECT_EQ(far->hits, 0);
  EXPECT_EQ(civilian->damage, 25);
  EXPECT_EQ(hero->Health, 100);  // the hero is not a missile's target
}

TEST_F(MissileTest, TwoContactsInOneStepMakeOneExplosionAndOneBlast) {
  CountingHuman* enemy = nullptr;
  buildGun([&](eng::Scene& s) { enemy = addPerson(s, "Enemy", {5, 0, 60}); });
  eng::Object* m = scene().instantiate(Scenes::MissileTemplate(), {0, 1, 60}, eng::lookRotation({0, -1, 0}));
  auto* missile = m->getComponent<MissileScript>();
  eng::Object& ground = *object("Ground");
  // The contacts are handed in directly with no step between them. The missile still exists for
  // the second one, as its removal waits for the frame to end, so it has to remember that it has
  // already exploded.
  missile->OnCollisionEnter(hitBy(ground, 90.0f));
  missile->OnCollisionEnter(hitBy(enemy->object(), 90.0f));
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(enemy->hits, 1);
  step();
  EXPECT_TRUE(missiles().empty());
}

TEST_F(MissileTest, AnUntaggedWallExplodesVisuallyAndHurtsNobody) {
  CountingHuman* enemy = nullptr;
  buildGun([&](eng::Scene& s) {
    // The box is 1 m high with its top at 1 m, and the missile starts 1 m above that. The enemy
    // stands 6 m from the centre, well within 15 m, so only the kind of surface hit can spare him.
    addBox(s, "Wall", {0, 0.5f, 60}, {8, 1, 8}, VeltramSystem::Layers::Default);
    enemy = addPerson(s, "Enemy", {5, 0, 66});
  });
  dropMissile({0, 1.0f, 60});
  step(3);
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(enemy->hits, 0);
}

TEST_F(MissileTest, BlastsCountPerColliderAndAWreckTakesNoMore) {
  buildGun([](eng::Scene& s) {
    Scenes::BuildTrafficCar(s, {.name = "Car_One", .position = {0, 0, 60}});
    Scenes::BuildTrafficCar(s, {.name = "Car_Five", .position = {40, 0, 60}, .colliders = 5});
  });
  auto* one = object("Car_One")->getComponent<VeltramSystem::CarAI>();
  // Each blast takes 25 from the single collider: 100 - 3 * 25 = 25. The other car is 40 m away
  // and out of reach.
  for (int i = 0; i < 3; ++i) VeltramSystem::DealBlastDamage({0, 0, 64}, 15.0f, 25, false);
  EXPECT_EQ(one->Health, 25);
  VeltramSystem::DealBlastDamage({0, 0, 64}, 15.0f, 25, false);  // the fourth wrecks it
  VeltramSystem::DealBlastDamage({0, 0, 64}, 15.0f, 25, false);  // a fifth in the same frame: nothing
  EXPECT_EQ(one->Health, 0);
  EXPECT_EQ(explosions(), 1u);
  // One blast over five colliders: five hits of 25.
  VeltramSystem::DealBlastDamage({40, 0, 64}, 15.0f, 25, false);
  // 5 * 25 = 125 is more than the car's 100, so one blast wrecks it. It explodes once although
  // later hits of the same blast still find it.
  EXPECT_EQ(explosions(), 2u);
  // The wrecks leave the world only with this step, which is why the first car's health could
  // still be read above.
  step();
  EXPECT_EQ(object("Car_One"), nullptr);
  EXPECT_EQ(object("Car_Five"), nullptr);
}

}  // namespace

// The mouse fires through the hero's attack alone: a press fires once, holding fires once per
// interval, and a click on the pause menu (game frozen, attack blocked) fires nothing.
TEST_F(MissileTest, TheMouseFiresOnlyThroughTheHerosAttack) {
  buildGun();
  board(h);
  stepSeconds(0.6f);
  auto& mouse = eng::Input::mouse();
  mouse.setButton(eng::MouseButton::Left, true);
  step();
  mouse.setButton(eng::MouseButton::Left, false);
  stepSeconds(1.0f);
  EXPECT_EQ(MissileScript::recent().size(), 1u);

  hud->Click_Pause();
  step();
  mouse.setButton(eng::MouseButton::Left, true);
  step(3);
  mouse.setButton(eng::MouseButton::Left, false);
  step();
  EXPECT_EQ(MissileScript::recent().size(), 1u);
  hud->Click_Continue();
  stepSeconds(0.1f);
  EXPECT_EQ(MissileScript::recent().size(), 1u);

  mouse.setButton(eng::MouseButton::Left, true);
  stepSeconds(1.2f);  // now, then after 0.5 s and 1.0 s
  mouse.setButton(eng::MouseButton::Left, false);
  EXPECT_EQ(MissileScript::recent().size(), 4u);
}
