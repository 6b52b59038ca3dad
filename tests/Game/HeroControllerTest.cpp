/*
 * Checks the hero's health, landings, pickups, saved position and profile picture by running a
 * small scene frame by frame. A test calls build() to make the scene, acts through direct calls or
 * held keys, advances time with the step helpers, then reads the hero's fields, the started sounds
 * and the store. Saved values have to be in the store before build(), because the hero takes them
 * up as the scene starts. Tests with a case table build again for each case, so damage from one
 * case does not leak into the next.
 */
#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/SavedState.h"
#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "scenes/Hud.h"

using namespace gametest;
using namespace VeltramSystem;

struct HeroControllerTest : HeroFixture {};

TEST_F(HeroControllerTest, DamageHitReactionDeathAndHealing) {
  build();
  hero->GetDamagePlayer(10);
  EXPECT_EQ(hero->Health, 90);
  EXPECT_TRUE(hero->_gettingHit);
  EXPECT_EQ(loco->MoveSpeed, 0.0f);
  // The hurt sound is one of three variants, so the check accepts whichever was started.
  EXPECT_TRUE(soundStarted("hurt_1") || soundStarted("hurt_2") || soundStarted("hurt_3"));
  hero->GetDamagePlayer(10);  // during the reaction: ignored
  EXPECT_EQ(hero->Health, 90);
  // Long enough for the reaction to end, which gives back the walking speed that the hit had set
  // to 0.
  stepSeconds(0.3f);
  EXPECT_FALSE(hero->_gettingHit);
  EXPECT_EQ(loco->MoveSpeed, 2.0f);
  // 90 + 30 would be 120, so this shows that healing stops at 100.
  hero->AddHealth(30);
  EXPECT_EQ(hero->Health, 100);
  hero->GetDamagePlayer(50);
  hero->Heal();
  EXPECT_EQ(hero->Health, 100);
  EXPECT_TRUE(soundStarted("heal"));

  // Lethal damage kills even during the hit reaction.
  hero->GetDamagePlayer(10);
  // Without a running reaction the next hit would prove nothing about lethal damage getting past
  // the guard seen above.
  ASSERT_TRUE(hero->_gettingHit);
  // Passing the current health makes the hit exactly lethal: 90 - 90 = 0.
  hero->GetDamagePlayer(hero->Health);
  EXPECT_EQ(hero->Health, 0);
  EXPECT_FALSE(hero->characterController->enabled());
  EXPECT_FALSE(loco->enabled());
  EXPECT_TRUE(soundStarted("death_1") || soundStarted("death_2"));
  hero->GetDamagePlayer(5);  // dead is final
  EXPECT_EQ(hero->Health, 0);
}

TEST_F(HeroControllerTest, DamageDuringABatSwingSkipsTheReaction) {
  build();
  // Set by hand in place of a real swing. With no reaction to shield the hero, both hits count:
  // 100 - 10 - 10 = 80.
  hero->isHitting = true;
  hero->GetDamagePlayer(10);
  hero->GetDamagePlayer(10);
  EXPECT_EQ(hero->Health, 80);
  EXPECT_FALSE(hero->_gettingHit);
}

TEST_F(HeroControllerTest, HardLandingsKillAboveThirteenMetresPerSecond) {
  // Walking off a platform at 2 m/s: 5 m lands near 12.4 m/s, 7 m near 14.6 m/s (gravity -15).
  struct Case { float height; bool dies; };
  // The two heights bracket the limit: a free fall gives sqrt(2 * 15 * 5) = 12.2 m/s and sqrt(2 *
  // 15 * 7) = 14.5 m/s, a little more once stepped in frames.
  for (Case c : {Case{5.0f, false}, Case{7.0f, true}}) {
    build({0, c.height, 0}, [h = c.height](eng::Scene& s) {
      // Centred at h / 2 with height h, so the top is level with the hero's start. In z it spans
      // -3 ± 3.5, which leaves half a metre to walk before the drop.
      addBox(s, "Platform", {0, h / 2, -3.0f}, {4, h, 7}, Layers::Ground);  // edge at z = 0.5
    });
    keyDown("w");
    // The height test is needed because the hero is already grounded on the platform; isGrounded()
    // alone could end the wait before the fall.
    stepUntil([&] { return heroPos().y < 0.5f && hero->characterController->isGrounded(); }, 4.0f);
    step(2);
    keyUp("w");
    EXPECT_EQ(hero->Health == 0, c.dies) << "from " << c.height << " m, health " << hero->Health;
  }
}

TEST_F(HeroControllerTest, AHardLandingKillsOnTheFrameTheCapsuleLandsWhicheverComponentCameFirst) {
  // A straight drop of 7 m lands near 14.5 m/s. The locomotion re-added after the hero comes
  // after it in every pass: the landing must still be judged from this frame's move.
  for (bool locomotionLast : {false, true}) {
    SCOPED_TRACE(locomotionLast ? "locomotion created after the hero" : "as the city builds it");
    build({0, 7, 0}, [&](eng::Scene&) {
      if (!locomotionLast) return;
      // Destroying and adding again moves the locomotion behind the hero in creation order. The
      // new component starts without the ground mask, so it is set again here.
      eng::World::current().destroy(*heroObject->getComponent<ThirdPersonController>());
      heroObject->addComponent<ThirdPersonController>()->GroundLayers = Layers::GroundMask;
    });
    ASSERT_NE(loco, nullptr);
    int frames = 0;
    // One frame at a time, with no extra step after landing, so the health check below sees the
    // landing frame itself. The cap of 240 frames keeps a hero who never lands from hanging the
    // test.
    while (!hero->characterController->isGrounded() && frames < 240) {
      step();
      ++frames;
    }
    ASSERT_TRUE(hero->characterController->isGrounded());
    EXPECT_EQ(hero->Health, 0);
  }
}

TEST_F(HeroControllerTest, KeysAndCoinsGoToTheStore) {
  store().setString(SaveKeys::Keys, "3_x__7");  // a piece that is no integer is skipped
  build();
  EXPECT_EQ(hero->Keys_Grabbed, (std::vector<int>{3, 7}));
  hero->Grab_Key(4);
  // The repeated key must change neither the list nor the stored text. New keys are appended to
  // the text as it stands, so the unreadable pieces "x" and "" survive in it.
  hero->Grab_Key(4);
  hero->Grab_Key(9);
  EXPECT_EQ(store().getString(SaveKeys::Keys), "3_x__7_4_9");
  EXPECT_EQ(store().readDisk(SaveKeys::Keys)->s, "3_x__7_4_9");  // flushed at once
  EXPECT_EQ(hero->Keys_Grabbed, (std::vector<int>{3, 7, 4, 9}));

  hero->UpdateCoin(100);
  hero->UpdateCoin(-30);
  EXPECT_EQ(hero->Coin, 70);
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 70);
  EXPECT_FALSE(store().readDisk(SaveKeys::Coin).has_value());  // coins wait for the store's own flush
  EXPECT_TRUE(soundStarted("coin"));
}

TEST_F(HeroControllerTest, SavedPositionRestoresAndMalformedOnesAreIgnored) {
  struct Case { const char* saved; glm::vec3 expected; };
  const Case cases[] = {
      {"12.5_3_-40", {12.5f, 3.0f, -40.0f}},  // a small drop: the exact point
      {"12.5_3", {0, 0, 0}},
      {"a_b_c", {0, 0, 0}},
      {"5_40_5", {5.0f, 0.0f, 5.0f}},  // high in the air: onto the ground below
      // Outside the world or with no ground below: the scene's start point.
      {"0_-500_0", {0, 0, 0}},
      {"5_-0.5_5", {0, 0, 0}},  // inside the ground slab
      {"1000_3_0", {0, 0, 0}},
      {"1e30_1e30_1e30", {0, 0, 0}},
      {"-1e30_0_0", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    store().setString(SaveKeys::LastLocation, c.saved);
    build();
    glm::vec3 p = heroPos();
    // Only the 3 m case comes here. Its height is left unchecked, since the hero may already be
    // dropping from the restored point.
    if (c.expected.y > 1.0f) {
      EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.saved;
      EXPECT_NEAR(p.z, c.expected.z, 0.01f) << c.saved;
    } else {
      EXPECT_NEAR(glm::length(glm::vec2(p.x - c.expected.x, p.z - c.expected.z)), 0.0f, 0.01f) << c.saved;
      EXPECT_NEAR(p.y, c.expected.y, 0.1f) << c.saved;
    }
    EXPECT_TRUE(hero->characterController->enabled());
  }
}

TEST_F(HeroControllerTest, PositionIsSavedEveryThreeSecondsAndSurvivesARestart) {
  build({1, 0, 2});
  // 2.9 s is just short of the first save and the next 0.2 s takes it to 3.1 s, past it. The later
  // 3 s wait reaches 6.1 s, so it takes in the second save with the new position.
  stepSeconds(2.9f);
  EXPECT_FALSE(store().hasKey(SaveKeys::LastLocation));
  stepSeconds(0.2f);
  ASSERT_TRUE(store().readDisk(SaveKeys::LastLocation).has_value());
  heroObject->transform().setPosition({4, 0, 6});
  stepSeconds(3.0f);
  EXPECT_EQ(store().readDisk(SaveKeys::LastLocation)->s, "4_0_6");

  reopenStore();  // what the next run reads
  // The start point differs from the saved one, so x = 4 and z = 6 can only have come from the
  // store.
  build({0, 0, 0});
  EXPECT_NEAR(heroPos().x, 4.0f, 0.01f);
  EXPECT_NEAR(heroPos().z, 6.0f, 0.01f);
}

TEST_F(HeroControllerTest, AFallOutOfTheWorldReturnsToTheLastGroundAndIsNeverSaved) {
  build({3, 0, 4});
  step(5);
  // Pushed through the floor (a teleport while the capsule is on): nothing below to land on.
  heroObject->transform().setPosition({3, -30, 4});
  // Called before any frame runs, while the hero is still at y = -30, so the save itself has to
  // choose the last ground over the current position.
  hero->SaveLocation();
  EXPECT_EQ(store().readDisk(SaveKeys::LastLocation)->s.substr(0, 2), "3_");
  auto saved = SavedState::ParseLocation(store().readDisk(SaveKeys::LastLocation)->s);
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->y, 0.0f, 0.1f);
  step(2);
  EXPECT_NEAR(glm::distance(heroPos(), glm::vec3(3, 0, 4)), 0.0f, 0.1f);
  EXPECT_FALSE(hero->isFalling);
  // A further second shows that the return holds: the hero does not sink again, and the fall costs
  // no life.
  stepSeconds(1.0f);
  EXPECT_NEAR(heroPos().y, 0.0f, 0.1f);
  EXPECT_GT(hero->Health, 0);
}

TEST_F(HeroControllerTest, ALethalHitEndsInTheDeathPose) {
  build();
  hero->GetDamagePlayer(100);
  // The animator needs some frames to move from the trigger to the death state.
  step(10);
  EXPECT_TRUE(hero->Animator->isInState("Die"));
}

TEST_F(HeroControllerTest, TheProfileShowsTheStoredAvatarOrTheFirstPictureWhenItIsNoneOfThem) {
  auto red = eng::Texture::fromRGBA(1, 1, {255, 0, 0, 255}, "avatar_red");
  auto blue = eng::Texture::fromRGBA(1, 1, {0, 0, 255, 255}, "avatar_blue");
  struct Case { int stored; const char* shown; };
  // With two pictures the valid indices are 0 and 1. 999 lies past the end and -3 before the
  // start, and both fall back to index 0.
  for (Case c : {Case{1, "avatar_blue"}, Case{999, "avatar_red"}, Case{-3, "avatar_red"}}) {
    store().setInt(SaveKeys::Avatar, c.stored);
    store().setString(SaveKeys::Name, "Ana");
    build({0, 0, 0}, [&](eng::Scene& s) {
      // The pictures are assigned before the HUD is built, so they are in place when it looks up
      // the stored index.
      heroObject->getComponent<HeroController>()->ProfileImage = {red, blue};
      Scenes::BuildHud(s, ControllerType::KeyboardMouse);
    });
    auto* hud = GameCanvas_Controller::instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->Image_Profile);
    EXPECT_EQ(hud->Image_Profile->sprite.name, c.shown) << "Avatar " << c.stored;
  }
}
