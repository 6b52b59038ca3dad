/*
 * Checks when the engine calls component hooks and when objects appear, hide and go away. Each
 * test registers a scene builder, loads it with loadNow(), drives the app in frames of 1/60 s and
 * then reads the journal or looks objects up in the current world. Pointers taken inside a builder
 * are valid once loadNow() has returned, and until the object is removed.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace coretest;

namespace {
struct LifecycleTest : ::testing::Test {
  App app;
  void SetUp() override {
    journal().clear();
    Log::setEcho(false);
  }
};

// Creates its object from inside an update pass, once, to test what a newcomer gets in the frame
// of its birth.
struct Spawner : Component {
  Object* spawned = nullptr;
  void Update() override {
    if (!spawned) {
      spawned = scene().createObject("late");
      spawned->addComponent<Recorder>("late");
    }
  }
};
}  // namespace

TEST_F(LifecycleTest, SceneComponentsAllAwakeBeforeAnyStartAndSeeBuilderFields) {
  app.scenes().add("S", [](Scene& s) {
    for (const char* n : {"a", "b"}) {
      auto* r = s.createObject(n)->addComponent<Recorder>(n);
      // The field is set after addComponent, yet Awake sees 7 below, so waking has to wait until
      // the builder is done.
      r->field = 7;
    }
  });
  app.scenes().loadNow("S");
  step(app);
  std::vector<std::string> firstFour(journal().begin(), journal().begin() + 4);
  // Each component gets Awake and OnEnable as a pair before the next one wakes; the Start calls
  // follow after all of them.
  EXPECT_EQ(firstFour, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
  EXPECT_EQ(journal()[4], "a:Start");
  EXPECT_EQ(World::current().find("a")->getComponent<Recorder>()->fieldSeenInAwake, 7);
}

TEST_F(LifecycleTest, FrameOrderFixedThenUpdateThenLate) {
  app.scenes().add("S", [](Scene& s) { s.createObject("a")->addComponent<Recorder>("a"); });
  app.scenes().loadNow("S");
  step(app, 2);  // 2/60 s: one or two fixed steps across two frames
  journal().clear();
  // Five steps in 0.1 s mean a fixed step of 0.02 s. The two frames before leave about 0.013 s
  // over (0.033 - 0.02), so the count doesn't hang on rounding at exactly 0.1 s.
  step(app, 6);  // 0.1 s: five fixed steps
  EXPECT_EQ(countOf("a:FixedUpdate"), 5);
  EXPECT_EQ(countOf("a:Update"), 6);
  EXPECT_EQ(countOf("a:LateUpdate"), 6);
  auto pos = [&](const std::string& e) { return std::find(journal().begin(), journal().end(), e) - journal().begin(); };
  EXPECT_LT(pos("a:Update"), pos("a:LateUpdate"));
}

TEST_F(LifecycleTest, RuntimeObjectsWakeAtOnceAndStartBeforeTheirFirstUpdate) {
  app.scenes().add("S", [](Scene& s) { s.createObject("spawner")->addComponent<Spawner>(); });
  app.scenes().loadNow("S");
  step(app);
  // The newcomer wakes in the frame that created it, but its Start and Update wait for the next
  // one.
  EXPECT_EQ(countOf("late:Awake"), 1);
  EXPECT_EQ(countOf("late:Start"), 0);
  EXPECT_EQ(countOf("late:Update"), 0);
  step(app);
  auto& j = journal();
  auto start = std::find(j.begin(), j.end(), "late:Start");
  auto update = std::find(j.begin(), j.end(), "late:Update");
  ASSERT_NE(start, j.end());
  EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, HidingCallsDisableAndShowingEnableAndWakesSleepers) {
  Object* parent = nullptr;
  Object* child = nullptr;
  app.scenes().add("S", [&](Scene& s) {
    parent = s.createObject("p");
    child = s.createObject("c", parent);
    child->addComponent<Recorder>("c");
    Object* hidden = s.createObject("h");
    // Hidden before the component is added, so the recorder has no active moment in which it could
    // wake.
    hidden->setActive(false);
    hidden->addComponent<Recorder>("h");
  });
  app.scenes().loadNow("S");
  step(app);
  EXPECT_EQ(countOf("h:Awake"), 0);  // wakes only when first shown
  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Hiding a parent leaves the child's own flag alone, which is why showing the parent is enough
  // to bring the child back.
  EXPECT_TRUE(child->activeSelf());
  // No frame has passed since setActive(), so the hook runs inside that call.
  EXPECT_EQ(countOf("c:OnDisable"), 1);
  journal().clear();
  step(app);
  EXPECT_EQ(countOf("c:Update"), 0);
  parent->setActive(true);
  EXPECT_EQ(countOf("c:OnEnable"), 1);
  World::current().objects();  // hidden object: find skips it
  EXPECT_EQ(World::current().find("h"), nullptr);
  Object* h = nullptr;
  // The object list includes hidden objects, so walking it is the way to reach one that a lookup
  // by name skips.
  for (auto& o : World::current().objects())
    if (o->name() == "h") h = o.get();
  ASSERT_NE(h, nullptr);
  h->setActive(true);
  EXPECT_EQ(countOf("h:Awake"), 1);
  EXPECT_EQ(countOf("h:OnEnable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentSkipsHooksAndRemovalIsDeferred) {
  Object* a = nullptr;
  app.scenes().add("S", [&](Scene& s) { a = s.createObject("a"); a->addComponent<Recorder>("a"); });
  app.scenes().loadNow("S");
  step(app);
  auto* r = a->getComponent<Recorder>();
  r->setEnabled(false);
  EXPECT_EQ(countOf("a:OnDisable"), 1);
  journal().clear();
  step(app);
  EXPECT_EQ(countOf("a:Update"), 0);
  r->setEnabled(true);

  // A Ref tests false once its target is gone. The raw pointers give no such sign and must not be
  // used after the removal.
  Ref<Object> ref(a);
  Ref<Recorder> cref(r);
  a->destroy();
  EXPECT_TRUE(ref);  // still there until the end of the frame
  step(app);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(countOf("a:OnDestroy"), 1);
  EXPECT_EQ(World::current().find("a"), nullptr);
}

TEST_F(LifecycleTest, DelayedRemovalWaitsGameTime) {
  Object* a = nullptr;
  app.scenes().add("S", [&](Scene& s) { a = s.createObject("a"); });
  app.scenes().loadNow("S");
  Ref<Object> ref(a);
  a->destroy(0.5f);
  // 29 frames are 0.483 s, still short of 0.5 s. Two more make 0.517 s, which avoids asking about
  // frame 30, where rounding could decide.
  step(app, 29);
  EXPECT_TRUE(ref);
  step(app, 2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupInChildrenAndParents) {
  Object* root = nullptr;
  Object* leaf = nullptr;
  app.scenes().add("S", [&](Scene& s) {
    root = s.createObject("root");
    root->addComponent<Recorder>("root");
    Object* mid = s.createObject("mid", root);
    leaf = s.createObject("leaf", mid);
    leaf->addComponent<Recorder>("leaf");
  });
  app.scenes().loadNow("S");
  // The search starts at the object itself, so the leaf finds its own recorder before the root's.
  EXPECT_EQ(leaf->getComponentInParent<Recorder>()->id, "leaf");
  EXPECT_EQ(root->find("mid/leaf"), leaf);
  // The root's own component counts as well as the leaf's.
  EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 2u);
  leaf->setActive(false);
  // Hidden objects are left out unless the argument is true.
  EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 2u);
  // By name anywhere below, hidden ones too, the first depth first; never the object itself.
  Object* second = app.scenes().active()->createObject("leaf", root);
  // The new leaf sits nearer to the root, but mid was created first and its whole branch is
  // searched before the next child.
  EXPECT_EQ(root->findBelow("leaf"), leaf);
  EXPECT_EQ(root->findBelow("mid")->findBelow("leaf"), leaf);
  EXPECT_EQ(second->findBelow("leaf"), nullptr);
  EXPECT_EQ(root->findBelow("root"), nullptr);
  EXPECT_EQ(root->findBelow("nobody"), nullptr);
}
