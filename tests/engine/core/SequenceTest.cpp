/*
 * Runs coroutines on a component inside a live App and checks when each kind of wait lets them go
 * on. The coroutine bodies leave strings in Runner::marks; a test starts some of them, steps the
 * app by frames and looks the strings up with has(). SetUp loads a scene holding one Runner and
 * steps once, so a test begins with the component in place.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace eng;
using namespace coretest;

namespace {
struct Runner : Component {
  std::vector<std::string> marks;
  bool flag = false;
  Sequence game(float s) {
    marks.push_back("begin");
    co_await Wait(s);
    marks.push_back("game");
  }
  Sequence real(float s) {
    co_await WaitRealtime(s);
    marks.push_back("real");
  }
  Sequence frames() {
    co_await NextFrame();
    marks.push_back("f1");
    co_await NextFrame();
    marks.push_back("f2");
  }
  Sequence until() {
    // The condition reads flag through this, so a test releases the wait by setting the field
    // between steps.
    co_await WaitUntil([this] { return flag; });
    marks.push_back("until");
  }
  Sequence inner() {
    co_await Wait(0.1f);
    marks.push_back("inner");
  }
  Sequence outer() {
    co_await inner();
    marks.push_back("outer");
  }
  Sequence hideSelf() {
    co_await NextFrame();
    object().setActive(false);
    marks.push_back("after-hide");  // runs on to the next wait, then ends
    co_await NextFrame();
    marks.push_back("never");
  }
};

struct SequenceTest : ::testing::Test {
  App app;
  // Belongs to its object, so neither it nor has() may be used once that object is destroyed.
  Runner* r = nullptr;
  void SetUp() override {
    Log::setEcho(false);
    app.scenes().add("S", [this](Scene& s) { r = s.createObject("r")->addComponent<Runner>(); });
    app.scenes().loadNow("S");
    step(app);
  }
  bool has(const char* m) { return std::find(r->marks.begin(), r->marks.end(), m) != r->marks.end(); }
};
}  // namespace

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitAndWaitsGameTime) {
  r->startSequence(r->game(0.5f));
  EXPECT_TRUE(has("begin"));
  // 29 steps fall short of the half second and 31 are past it, which leaves a frame of slack for
  // rounding.
  step(app, 29);
  EXPECT_FALSE(has("game"));
  step(app, 2);
  EXPECT_TRUE(has("game"));
}

TEST_F(SequenceTest, FrozenTimeStopsGameWaitsButNotRealOnes) {
  r->startSequence(r->game(0.2f));
  r->startSequence(r->real(0.2f));
  Time::setTimeScale(0.0f);
  step(app, 30);
  EXPECT_FALSE(has("game"));
  EXPECT_TRUE(has("real"));
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  Time::setTimeScale(1.0f);
  // The game wait kept its remaining time while frozen and needs fresh scaled time to finish.
  step(app, 13);
  EXPECT_TRUE(has("game"));
}

TEST_F(SequenceTest, FramesConditionsAndNestedSequences) {
  r->startSequence(r->frames());
  r->startSequence(r->until());
  r->startSequence(r->outer());
  EXPECT_FALSE(has("f1"));  // a wait never resumes in the frame it started
  step(app);
  EXPECT_TRUE(has("f1"));
  EXPECT_FALSE(has("f2"));
  step(app);
  EXPECT_TRUE(has("f2"));
  EXPECT_FALSE(has("until"));
  r->flag = true;
  step(app);
  EXPECT_TRUE(has("until"));
  step(app, 6);
  EXPECT_TRUE(has("inner"));
  EXPECT_TRUE(has("outer"));
  EXPECT_LT(std::find(r->marks.begin(), r->marks.end(), "inner"), std::find(r->marks.begin(), r->marks.end(), "outer"));
}

TEST_F(SequenceTest, HidingOrRemovingEndsSequencesAndStopWorks) {
  r->startSequence(r->hideSelf());
  step(app, 3);
  EXPECT_TRUE(has("after-hide"));
  EXPECT_FALSE(has("never"));
  // Showing the object again must not revive a sequence that hiding has ended.
  r->object().setActive(true);
  step(app, 3);
  EXPECT_FALSE(has("never"));

  SequenceId id = r->startSequence(r->game(0.1f));
  EXPECT_TRUE(r->isSequenceRunning(id));
  r->stopSequence(id);
  EXPECT_FALSE(r->isSequenceRunning(id));
  step(app, 10);
  EXPECT_FALSE(has("game"));

  // Removal: the sequence never resumes on the freed component.
  r->startSequence(r->game(0.05f));
  r->object().destroy();
  step(app, 10);
  // Counted through World, because r points at a removed component by now.
  EXPECT_EQ(World::current().runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, SequencesOnHiddenObjectsAreRefused) {
  r->object().setActive(false);
  // An id of 0 means that nothing was started.
  EXPECT_EQ(r->startSequence(r->game(0.1f)), 0u);
  EXPECT_TRUE(Log::contains("sequence not started"));
}
