// Explosion effects: the camera shake, the blast sound, the flash, and an aircraft wreck's blast.
#include "AircraftFixture.h"
#include "engine/audio/Audio.h"
#include "engine/render/Light.h"
#include "scenes/Explosion.h"

namespace {

using namespace gametest;

struct ExplosionTest : AircraftFixture {};

TEST_F(ExplosionTest, StartingShakesTheCameraPlaysTheBlastAndFadesTheFlash) {
  buildAir({});
  eng::Audio::clearEvents();
  eng::Object* e = VeltramSystem::SpawnExplosion(scene(), Scenes::MissileExplosionTemplate(), {0, 0, 30}, "test");
  ASSERT_NE(e, nullptr);
  step();
  EXPECT_GT(camera->fCamShakeImpulse, 0.4f);  // 0.55, already decaying this frame
  EXPECT_TRUE(soundStarted("explosion"));
  auto* flash = e->getComponentInChildren<eng::Light>();
  ASSERT_NE(flash, nullptr);
  stepSeconds(1.0f);
  EXPECT_EQ(flash->intensity, 0.0f);
  EXPECT_LT(camera->fCamShakeImpulse, 0.1f);
  ASSERT_EQ(VeltramSystem::RecentExplosions().size(), 1u);
  EXPECT_EQ(VeltramSystem::RecentExplosions()[0].name, "MissileExplosion");
  stepSeconds(4.5f);
  EXPECT_EQ(object("MissileExplosion"), nullptr);  // the effect removes itself
}

TEST_F(ExplosionTest, AnAircraftWreckHurtsTheHeroAndPeopleNearAndOnlyThem) {
  CountingHuman *near = nullptr, *far = nullptr;
  buildAir([&](eng::Scene& s) {
    near = addPerson(s, "Civ_Near", {0, 0, 12}, "Character");
    far = addPerson(s, "Civ_Far", {0, 0, 40}, "Character");
  });
  VeltramSystem::SpawnExplosion(scene(), Scenes::AircraftExplosionTemplate(), {0, 0, 10}, "test");
  step(2);
  EXPECT_EQ(hero->Health, 75);  // 10 m away: hurt, alive
  EXPECT_EQ(near->damage, 25);
  EXPECT_EQ(far->hits, 0);
  // A missile's own effect leaves the blast to the missile.
  VeltramSystem::SpawnExplosion(scene(), Scenes::MissileExplosionTemplate(), {0, 0, 10}, "test");
  step(20);
  EXPECT_EQ(hero->Health, 75);
}

}  // namespace
