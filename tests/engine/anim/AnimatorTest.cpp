/*
 * Checks how an animator moves through its states frame by frame, from conditions, triggers and
 * exit times to events, layers, speed and scene loads. The tests build a controller, hand it to
 * makeAnimator, write parameters and then step frames of fixed length, so the expected positions
 * can be worked out by hand. A written parameter moves nothing until a frame runs; that frame then
 * takes the transition and also advances the new state. Normalized time counts passes of the
 * state, so 2.25 is a quarter into the third pass of a loop.
 */
#include <functional>

#include "tests/engine/anim/AnimTestSupport.h"

using animtest::AnimFixture;
using eng::AnimatorController;

namespace {

// Idle (looping) -> Target on one condition.
std::shared_ptr<AnimatorController> oneTransition(const std::function<void(eng::AnimTransition&)>& condition) {
  auto c = std::make_shared<AnimatorController>("One");
  // The state added first is the one the animator starts in, so "Idle" is also the answer when the
  // condition fails.
  c->layer(0).addState("Idle", 1.0f, true);
  c->layer(0).addState("Target", 1.0f, true);
  condition(c->layer(0).addTransition("Idle", "Target"));
  return c;
}

}  // namespace

TEST_F(AnimFixture, EachConditionKindDecidesTheTransition) {
  struct Case {
    const char* label;
    // Adds the condition under test to the Idle -> Target transition.
    std::function<void(eng::AnimTransition&)> condition;
    // Writes parameters before the first frame; an empty function tests the value a parameter has
    // when nobody wrote it.
    std::function<void(eng::Animator&)> write;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"trigger set", [](auto& t) { t.whenTrigger("Go"); }, [](auto& a) { a.setTrigger("Go"); }, true},
      {"trigger unset", [](auto& t) { t.whenTrigger("Go"); }, [](auto&) {}, false},
      {"bool equals true", [](auto& t) { t.whenBool("Swim", true); }, [](auto& a) { a.setBool("Swim", true); }, true},
      {"bool equals false", [](auto& t) { t.whenBool("Swim", false); }, [](auto& a) { a.setBool("Swim", true); }, false},
      {"bool false holds", [](auto& t) { t.whenBool("Swim", false); }, [](auto&) {}, true},
      {"float greater", [](auto& t) { t.whenGreater("Speed", 0.5f); }, [](auto& a) { a.setFloat("Speed", 0.6f); }, true},
      {"float greater is strict", [](auto& t) { t.whenGreater("Speed", 0.5f); }, [](auto& a) { a.setFloat("Speed", 0.5f); }, false},
      {"float less", [](auto& t) { t.whenLess("Speed", 0.1f); }, [](auto& a) { a.setFloat("Speed", 0.05f); }, true},
      {"float less is strict", [](auto& t) { t.whenLess("Speed", 0.1f); }, [](auto& a) { a.setFloat("Speed", 0.1f); }, false},
      {"int equals", [](auto& t) { t.whenInt("Weapon", 2); }, [](auto& a) { a.setInteger("Weapon", 2); }, true},
      {"int equals other", [](auto& t) { t.whenInt("Weapon", 2); }, [](auto& a) { a.setInteger("Weapon", 3); }, false},
      {"int not equals", [](auto& t) { t.whenIntNot("Weapon", 0); }, [](auto& a) { a.setInteger("Weapon", 1); }, true},
      {"all conditions must hold",
       [](auto& t) { t.whenBool("Armed", true).whenTrigger("Go"); }, [](auto& a) { a.setTrigger("Go"); }, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own object and controller in the shared scene, so a parameter written by
    // one case cannot reach another. Animators of earlier cases keep running, but they have
    // already been checked.
    eng::Animator* a = makeAnimator(oneTransition(c.condition), c.label);
    c.write(*a);
    frames(1, 0.25);
    EXPECT_EQ(a->currentStateName(), c.moves ? "Target" : "Idle") << c.label;
  }
}

TEST_F(AnimFixture, TriggersWaitUntilATransitionConsumesThem) {
  auto c = std::make_shared<AnimatorController>("Enemy");
  auto& l = c->layer(0);
  l.addState("Idle", 1.0f, true);
  l.addState("Walk", 1.0f, true);
  l.addState("Attack", 1.0f);
  l.addTransition("Idle", "Walk").whenGreater("locomotion", 0.1f);
  l.addTransition("Walk", "Attack").whenTrigger("Attack1");
  l.addAnyStateTransition("Idle").whenTrigger("Reset");
  eng::Animator* a = makeAnimator(c);

  a->setTrigger("Attack1");  // Idle has no use for it: it stays set
  frames(2, 0.25);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(a->isTriggerSet("Attack1"));

  a->setFloat("locomotion", 1.0f);
  frames(1, 0.25);
  // Walk is seen although Attack1 has been waiting since the start: the frame that takes Idle ->
  // Walk does not go on to Attack. The next frame does, and uses up the trigger.
  EXPECT_EQ(a->currentStateName(), "Walk");
  frames(1, 0.25);
  EXPECT_EQ(a->currentStateName(), "Attack");
  EXPECT_FALSE(a->isTriggerSet("Attack1"));

  // The any-state transition consumes its trigger and is not retaken every frame.
  a->setFloat("locomotion", 0.0f);
  a->setTrigger("Reset");
  // Locomotion is back at 0, otherwise Idle would be free to leave for Walk again.
  frames(1, 0.25);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->isTriggerSet("Reset"));

  // resetTrigger withdraws a trigger before it is used.
  a->setFloat("locomotion", 1.0f);
  frames(1, 0.25);
  a->setTrigger("Attack1");
  a->resetTrigger("Attack1");
  // Walk also proves the withdrawal worked, because a set Attack1 would have moved it to Attack in
  // this frame.
  frames(1, 0.25);
  EXPECT_EQ(a->currentStateName(), "Walk");

  // Every set is recorded with its frame, consumed or not.
  ASSERT_EQ(a->triggerRecord().size(), 3u);
  // Frames are counted from 0 at the first frame: Attack1 was set before any had run, Reset after
  // 2 + 1 + 1 = 4. The third entry is the withdrawn Attack1, as resetTrigger does not take back
  // the record.
  EXPECT_EQ(a->triggerRecord()[0].name, "Attack1");
  EXPECT_EQ(a->triggerRecord()[0].frame, 0);
  EXPECT_EQ(a->triggerRecord()[1].name, "Reset");
  EXPECT_EQ(a->triggerRecord()[1].frame, 4);
  a->clearTriggerRecord();
  EXPECT_TRUE(a->triggerRecord().empty());
}

TEST_F(AnimFixture, ExitTimeLeavesAtTheStateLengthAndCarriesTheRest) {
  auto c = std::make_shared<AnimatorController>("Exit");
  auto& l = c->layer(0);
  l.addState("Idle", 2.0f, true);
  l.addState("Attack", 1.0f);
  l.addState("Wave", 1.0f, true);
  l.addAnyStateTransition("Attack").whenTrigger("Attack");
  l.addTransition("Attack", "Idle").afterExitTime(1.0f);
  // A looping state leaves at a fraction of a pass once its condition holds, never in between.
  l.addTransition("Idle", "Wave").afterExitTime(0.5f).whenBool("Wave", true);
  eng::Animator* a = makeAnimator(c);

  a->setTrigger("Attack");
  // The first of the four frames both enters Attack and advances it, so 4 × 0.25 s reaches the
  // exit mark exactly. Quarter seconds have no rounding error in binary, which lets the test land
  // on marks.
  frames(4, 0.25);  // exactly 1 s into Attack
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  a->setTrigger("Attack");
  frames(1, 0.25);
  frames(4, 0.25);  // 1.0 s in Attack, then 0.25 s of Idle (length 2)
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);

  frames(4, 0.25);  // Idle at 0.625 of its pass: past the 0.5 mark
  a->setBool("Wave", true);
  // Idle is 2 s long, so a 0.25 s frame adds 0.125. The 0.5 mark of this pass went by while Wave
  // was still false; the next one is at 1.5.
  frames(6, 0.25);  // 0.625 -> 1.375: the next mark is not reached yet
  EXPECT_EQ(a->currentStateName(), "Idle");
  frames(1, 0.25);  // 1.375 -> 1.5: leaves on the mark
  EXPECT_EQ(a->currentStateName(), "Wave");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
}

TEST_F(AnimFixture, EventsFireOncePerPassEvenWhenAFrameSkipsThem) {
  auto c = std::make_shared<AnimatorController>("Events");
  auto& l = c->layer(0);
  l.addState("Idle", 1.0f, true);
  // Event marks are fractions of the state's length, and the 7 is handed to the operation as its
  // argument.
  l.addState("Punch", 1.0f).event(0.5f, "Hit").event(1.0f, "Tagged", 7).onEnter("Enter").onExit("Exit");
  l.addState("Spin", 0.1f, true).event(0.5f, "Hit");
  l.addAnyStateTransition("Punch").whenTrigger("Punch");
  l.addAnyStateTransition("Spin").whenTrigger("Spin");
  l.addTransition("Punch", "Idle").afterExitTime(1.0f);
  eng::Animator* a = makeAnimator(c);
  animtest::Listener* events = listener;

  a->setTrigger("Punch");
  // Entering takes Punch to 0.25, short of the first mark, so only the enter operation has run.
  frames(1, 0.25);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Enter"}));
  frames(1, 0.25);  // 0.25 -> 0.5: the mark is reached, the hit lands
  EXPECT_EQ(events->count("Hit"), 1);
  frames(2, 0.25);  // the end event fires before the exit-time transition leaves
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Enter", "Hit", "Tagged7", "Exit"}));
  EXPECT_EQ(a->currentStateName(), "Idle");

  // One frame over the whole punch: every event once, in order.
  events->calls.clear();
  a->setTrigger("Punch");
  frames(1, 0.3);
  // Punch stands at 0.3, 0.6, 0.9 and 1.2 after the four frames, never on a mark. Hit fires on the
  // step from 0.3 to 0.6, Tagged7 on the one from 0.9 to 1.2, just before the exit.
  frames(3, 0.3);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Enter", "Hit", "Tagged7", "Exit"}));

  // A 0.1 s loop under 0.3 s frames: three passes, three hits per frame.
  events->calls.clear();
  a->setTrigger("Spin");
  // The marks crossed are 0.5, 1.5 and 2.5. They lie well away from the frame's end near 3.0, so
  // rounding in 0.3 / 0.1 cannot change the count.
  frames(1, 0.3);
  EXPECT_EQ(events->count("Hit"), 3);
  frames(1, 0.3);
  EXPECT_EQ(events->count("Hit"), 6);
}

TEST_F(AnimFixture, AnEventThatSwitchesTheAnimatorOffOrRemovesItEndsThePass) {
  auto c = std::make_shared<AnimatorController>("Stop");
  c->layer(0).addState("Spin", 0.1f, true).event(0.5f, "Hit");
  eng::Animator* a = makeAnimator(c, "A");
  // Set on A's listener; the next makeAnimator call makes `listener` point at B's.
  listener->disableAnimatorOnHit = true;
  animtest::Listener* first = listener;
  eng::Animator* b = makeAnimator(c, "B");
  listener->destroyOnHit = true;
  std::vector<std::string> secondCalls;
  // B's listener goes away with its object, so its calls must be read from this local vector.
  listener->sink = &secondCalls;
  // The reference tells whether B still exists; the raw pointer must not be used after the first
  // frame.
  eng::Ref<eng::Animator> bRef(b);

  frames(1, 0.3);  // three passes, but each stops at its first hit
  // The frame crosses three marks, but the passes left after the first hit are dropped for both
  // animators.
  EXPECT_EQ(first->count("Hit"), 1);
  EXPECT_FALSE(a->enabled());
  EXPECT_EQ(secondCalls.size(), 1u);
  frames(3, 0.3);
  EXPECT_EQ(first->count("Hit"), 1);
  // The reference reads as false once the animator it points to is gone.
  EXPECT_FALSE(bRef);
}

TEST_F(AnimFixture, AFrozenGameFreezesAnimatorsButNotUnscaledOnes) {
  auto c = std::make_shared<AnimatorController>("Freeze");
  c->layer(0).addState("Idle", 1.0f, true).event(0.5f, "Hit");
  c->layer(0).addState("Jump", 1.0f);
  c->layer(0).addAnyStateTransition("Jump").whenTrigger("Jump");
  eng::Animator* scaled = makeAnimator(c, "Hero");
  animtest::Listener* heroEvents = listener;
  eng::Animator* menu = makeAnimator(c, "Button");
  // Advances on real frame time, as a menu must while the game is paused.
  menu->updateMode = eng::AnimUpdateMode::Unscaled;

  // Both animators move to 0.25 here, before the time scale separates them.
  frames(1, 0.25);
  eng::Time::setTimeScale(0.0f);
  scaled->setTrigger("Jump");
  frames(8, 0.25);
  EXPECT_EQ(scaled->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.25f);
  EXPECT_EQ(heroEvents->count("Hit"), 0);
  // A frozen animator does not look at its transitions either, so the trigger is neither used nor
  // lost.
  EXPECT_TRUE(scaled->isTriggerSet("Jump"));
  // 0.25 plus 8 × 0.25 s of real time. That crosses the marks at 0.5 and 1.5 but not 2.5, hence
  // two hits; `listener` belongs to the button, made last.
  EXPECT_FLOAT_EQ(menu->normalizedTime(), 2.25f);
  EXPECT_EQ(listener->count("Hit"), 2);

  eng::Time::setTimeScale(1.0f);
  frames(1, 0.25);
  // The trigger set during the freeze is taken by the first frame in which time runs again.
  EXPECT_EQ(scaled->currentStateName(), "Jump");
}

TEST_F(AnimFixture, ParametersAreCreatedOnWriteAndKeepTheirType) {
  auto c = std::make_shared<AnimatorController>("Params");
  // Declared defaults: Speed starts at 0.5, and Swim, given no value, at false.
  c->addFloat("Speed", 0.5f).addBool("Swim");
  c->layer(0).addState("Idle", 1.0f, true);
  eng::Animator* a = makeAnimator(c);

  EXPECT_FLOAT_EQ(a->getFloat("Speed"), 0.5f);
  a->setFloat("MotionSpeed", 1.0f);  // undeclared: created
  EXPECT_FLOAT_EQ(a->getFloat("MotionSpeed"), 1.0f);
  EXPECT_FLOAT_EQ(a->getFloat("Nothing"), 0.0f);
  // Reading an unknown name gives zero and does not create the parameter; only a write by name
  // does.
  EXPECT_FALSE(a->hasParameter("Nothing"));

  a->setFloat("Swim", 1.0f);  // a bool: refused, warned once
  a->setFloat("Swim", 2.0f);
  EXPECT_FALSE(a->getBool("Swim"));
  int warnings = 0;
  // Counts log lines that contain the text. SetUp cleared the log, so two refused writes must
  // leave exactly one.
  for (auto& line : eng::Log::lines()) warnings += line.text.find("'Swim' is a bool") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  const int id = eng::Animator::stringToHash("Speed");
  // The id form reaches the same parameter as the name, as the read by name below shows.
  a->setFloat(id, 3.0f);
  EXPECT_FLOAT_EQ(a->getFloat("Speed"), 3.0f);
  a->setFloat(eng::Animator::stringToHash("Undeclared"), 1.0f);  // an id carries no name: cannot create
  EXPECT_TRUE(eng::Log::contains("no parameter with id"));

  // A new controller starts from its own defaults.
  a->setController(c);
  // The same controller was given again, yet Speed is 0.5 and not the 3.0 written above. Values
  // therefore live in the animator, and writes leave the shared controller's defaults alone.
  EXPECT_FLOAT_EQ(a->getFloat("Speed"), 0.5f);
  EXPECT_FALSE(a->hasParameter("MotionSpeed"));
}

TEST_F(AnimFixture, LayersRunTheirOwnStatesAndKeepWeightsInRange) {
  auto c = std::make_shared<AnimatorController>("Hero");
  c->layer(0).addState("Locomotion", 1.0f, true);
  // Layer 1 stays without states on purpose, to show that an empty layer is allowed.
  c->addLayer("Upper", 0.0f);
  c->addLayer("Gun", 0.0f).addState("Hold", 1.0f, true);
  c->layer(2).addState("Aim", 1.0f, true);
  c->layer(2).addTransition("Hold", "Aim").whenTrigger("ShootingModeOn");
  eng::Animator* a = makeAnimator(c);

  ASSERT_EQ(a->layerCount(), 3);
  EXPECT_FLOAT_EQ(a->getLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(a->getLayerWeight(2), 0.0f);
  a->setLayerWeight(2, 1.0f);
  // Weights are held to at most 1, so 4 is stored as 1.
  a->setLayerWeight(1, 4.0f);
  EXPECT_FLOAT_EQ(a->getLayerWeight(2), 1.0f);
  EXPECT_FLOAT_EQ(a->getLayerWeight(1), 1.0f);
  // A layer index that does not exist is ignored, reads back as weight 0 and is warned about once,
  // however often it is repeated.
  a->setLayerWeight(5, 1.0f);
  a->setLayerWeight(5, 1.0f);
  EXPECT_FLOAT_EQ(a->getLayerWeight(5), 0.0f);
  int warnings = 0;
  for (auto& line : eng::Log::lines()) warnings += line.text.find("no layer 5") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  a->setTrigger("ShootingModeOn");
  frames(1, 0.25);
  // Triggers belong to the animator, not to a layer, but only layer 2 has a transition for this
  // one. The base layer stays put, and the empty layer reports an empty state name.
  EXPECT_EQ(a->currentStateName(0), "Locomotion");
  EXPECT_EQ(a->currentStateName(1), "");
  EXPECT_EQ(a->currentStateName(2), "Aim");
}

TEST_F(AnimFixture, SpeedMultiplierAndPlayJump) {
  auto c = std::make_shared<AnimatorController>("Speed");
  c->layer(0).addState("Idle", 1.0f, true);
  c->layer(0).addState("Talk", 2.0f).setSpeed(2.0f).event(0.5f, "Hit");
  eng::Animator* a = makeAnimator(c);
  a->setSpeed(0.5f);
  // A negative speed is refused and the earlier 0.5 stays, so the frame below gives 0.25 s × 0.5 /
  // 1 s = 0.125.
  a->setSpeed(-1.0f);  // ignored
  frames(1, 0.25);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);

  // Jumps straight to a state without a transition, starting at a normalized time of 0.25 on layer
  // 0.
  EXPECT_TRUE(a->play("Talk", 0, 0.25f));
  // An unknown state returns false and leaves the jump to Talk in place.
  EXPECT_FALSE(a->play("Nope"));
  frames(1, 0.25);  // 0.25 + 0.25 s × 2 × 0.5 / 2 s
  EXPECT_EQ(a->currentStateName(), "Talk");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.375f);
  // Another 0.125 brings Talk to exactly 0.5, where its event fires.
  frames(1, 0.25);
  EXPECT_EQ(listener->count("Hit"), 1);
}

TEST_F(AnimFixture, AnAnimatorKeptThroughALoadGoesOnAfterIt) {
  auto c = std::make_shared<AnimatorController>("Keep");
  c->layer(0).addState("Idle", 1.0f, true);
  eng::Animator* kept = makeAnimator(c, "Kept");
  kept->object().dontDestroyOnLoad();
  // Takes over `listener` and is not marked to be kept, so neither it nor that pointer may be used
  // after the load.
  makeAnimator(c, "Local");
  // This builder does not update `scene`, which goes on pointing at the Test scene; makeAnimator
  // must not be called after the load.
  app->scenes().add("Next", [](eng::Scene&) {});
  frames(1, 0.25);
  ASSERT_TRUE(app->scenes().load("Next"));
  frames(1, 0.25);  // the load takes effect at the end of this frame
  // Measured after the load, so the check covers only the two frames that follow: 2 × 0.25 s over
  // a 1 s state is 0.5.
  const float t = kept->normalizedTime();
  frames(2, 0.25);
  EXPECT_FLOAT_EQ(kept->normalizedTime(), t + 0.5f);
}
