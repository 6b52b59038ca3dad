/*
 * Checks how scenes are listed, loaded and replaced, and what lives through the change. The
 * fixture registers three scenes, each with a Manager that publishes itself in a static pointer. A
 * test makes the first one active with loadNow(), then requests others and steps a frame to let
 * the change happen. The later tests use the active scene to build objects from templates, order
 * its systems and check which owner may clear a published pointer.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

using namespace eng;
using namespace coretest;

namespace {
struct Manager : Component {
  // Shared by all the scenes, this pointer is set on waking and must return to null when the
  // manager it names goes away without a successor.
  static Manager* Instance;
  void Awake() override { publishInstance(Instance); }
};
Manager* Manager::Instance = nullptr;

// A published class whose component part does not start at its own address.
struct Tally {
  virtual ~Tally() = default;
  int count = 0;
};
// With Tally as the first base, the Component part lies at an offset inside the object. A pointer
// to that part and a TalliedManager pointer hold different addresses for the same object, so
// ownership can't be told by comparing raw addresses.
struct TalliedManager : Tally, Component {
  static TalliedManager* Instance;
  void Awake() override { publishInstance(Instance); }
};
TalliedManager* TalliedManager::Instance = nullptr;

struct SceneTest : ::testing::Test {
  App app;
  void SetUp() override {
    Log::setEcho(false);
    journal().clear();
    // The order of registration gives the build index: Splash 0, Menu 1, City 2.
    for (const char* name : {"Splash", "Menu", "City"})
      app.scenes().add(name, [name](Scene& s) {
        // The builder runs long after this loop has ended, so it holds its own copy of the name
        // pointer; the literal behind it lives as long as the program.
        s.createObject(std::string(name) + "_root")->addComponent<Manager>();
      });
  }
};
}  // namespace

TEST_F(SceneTest, BuildListAndDeferredLoads) {
  EXPECT_EQ(app.scenes().indexOf("City"), 2);
  EXPECT_EQ(app.scenes().nameAt(1), "Menu");
  app.scenes().loadNow("Splash");
  EXPECT_TRUE(app.scenes().load("City"));
  EXPECT_EQ(app.scenes().active()->name(), "Splash");  // takes effect at the end of the frame
  step(app);
  EXPECT_EQ(app.scenes().active()->name(), "City");
  EXPECT_EQ(app.scenes().active()->buildIndex(), 2);
  EXPECT_EQ(World::current().find("Splash_root"), nullptr);
  EXPECT_TRUE(app.scenes().load(1));
  step(app);
  EXPECT_EQ(app.scenes().active()->name(), "Menu");
  EXPECT_FALSE(app.scenes().load("Nowhere"));
  // Valid indexes run from 0 to 2. A refused load returns false, and the active scene stays.
  EXPECT_FALSE(app.scenes().load(7));
  EXPECT_TRUE(Log::contains("Nowhere"));
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationUntilAllowed) {
  app.scenes().loadNow("Splash");
  auto op = app.scenes().loadAsync("City");
  ASSERT_TRUE(op);
  // This must be set before the next frame, or the scene could be activated during the steps.
  op->allowSceneActivation = false;
  step(app, 10);
  // Progress stops at 0.9 while activation is held; the last tenth stands for the switch itself.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(app.scenes().active()->name(), "Splash");
  op->allowSceneActivation = true;
  step(app);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(app.scenes().active()->name(), "City");
}

TEST_F(SceneTest, InstanceReferencesClearOnUnloadAndSurvivorsStay) {
  app.scenes().loadNow("Splash");
  Object* keeper = app.scenes().active()->createObject("Keeper");
  keeper->addComponent<Recorder>("keep");
  // Without this the keeper would be destroyed together with Splash.
  keeper->dontDestroyOnLoad();
  ASSERT_NE(Manager::Instance, nullptr);
  EXPECT_EQ(Manager::Instance->name(), "Splash_root");
  app.scenes().load("Menu");
  step(app);
  // The new scene's manager took the reference; the old one's never dangles.
  ASSERT_NE(Manager::Instance, nullptr);
  EXPECT_EQ(Manager::Instance->name(), "Menu_root");
  EXPECT_NE(World::current().find("Keeper"), nullptr);
  EXPECT_EQ(countOf("keep:OnDestroy"), 0);
  Manager::Instance->object().destroy();
  step(app);
  // No other manager has woken since, so the pointer falls back to null.
  EXPECT_EQ(Manager::Instance, nullptr);
}

TEST_F(SceneTest, TemplatesInstantiateAtPlacementUnderParent) {
  app.scenes().loadNow("Splash");
  // Adding a template stores the builder; the crate itself is made by instantiate().
  Templates::add("Crate", [](Object& o) {
    o.setTag("Item");
    auto* r = o.addComponent<Recorder>("crate");
    r->field = 3;
    o.scene().createObject("Lid", &o);
  });
  Scene& s = *app.scenes().active();
  Object* parent = s.createObject("Shelf");
  parent->transform().setPosition({0, 1, 0});
  const Template* t = Templates::find("Crate");
  ASSERT_NE(t, nullptr);
  // The position is given in world space. The shelf is at (0, 1, 0) without rotation, so the local
  // position is (2, 0, 0) and x is 2 in both checks.
  Object* c = s.instantiate(*t, {2, 1, 0}, quatFromEuler({0, 90, 0}), parent, "Crate1");
  EXPECT_EQ(c->transform().parent(), &parent->transform());
  EXPECT_NEAR(c->transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(c->transform().localPosition().x, 2.0f, 1e-5f);
  EXPECT_EQ(c->getComponent<Recorder>()->fieldSeenInAwake, 3);  // woke after the builder ran
  EXPECT_NE(c->find("Lid"), nullptr);
  EXPECT_EQ(World::current().findWithTag("Item"), c);
  EXPECT_EQ(Templates::find("Nope"), nullptr);
}

namespace {
// Systems that note each late pass; the late one creates an earlier-ordered system mid-pass.
template <int Order>
struct NotingSystem : SceneSystem {
  explicit NotingSystem(Scene&) {}
  void postLateUpdate(float) override { journal().push_back("system" + std::to_string(Order)); }
  // Lower numbers run first. As the order is part of the type, each number makes a separate
  // system.
  int order() const override { return Order; }
};
struct SpawningSystem : SceneSystem {
  explicit SpawningSystem(Scene& s) : scene(s) {}
  void postLateUpdate(float) override {
    journal().push_back("spawner");
    // This runs in every pass but creates the system once; later calls find the existing one, or
    // the second frame would list it twice.
    scene.system<NotingSystem<-50>>();
  }
  int order() const override { return 10; }
  Scene& scene;
};
}  // namespace

TEST_F(SceneTest, SystemCreatedDuringAPassJoinsAfterItAndTakesItsPlaceNextFrame) {
  app.scenes().loadNow("Splash");
  Scene& s = *app.scenes().active();
  s.system<NotingSystem<200>>();
  // Added after the system of order 200 but run before it, since 10 is lower.
  s.system<SpawningSystem>();
  journal().clear();
  step(app);
  // The new system runs after the spawner in this pass; nothing runs twice.
  EXPECT_EQ(journal(), (std::vector<std::string>{"spawner", "system200", "system-50"}));
  journal().clear();
  step(app);
  // Now the pass starts in sorted order: -50, 10, 200.
  EXPECT_EQ(journal(), (std::vector<std::string>{"system-50", "spawner", "system200"}));
}

TEST_F(SceneTest, InstanceReferenceOfAClassWithTwoBasesClearsOnlyForItsOwner) {
  app.scenes().loadNow("Splash");
  Scene& s = *app.scenes().active();
  auto* first = s.createObject("First")->addComponent<TalliedManager>();
  ASSERT_EQ(TalliedManager::Instance, first);
  auto* second = s.createObject("Second")->addComponent<TalliedManager>();
  // The latest to wake takes the pointer, even though the first is still alive.
  ASSERT_EQ(TalliedManager::Instance, second);
  first->object().destroy();
  step(app);
  EXPECT_EQ(TalliedManager::Instance, second);  // the newer one keeps the reference
  second->object().destroy();
  step(app);
  EXPECT_EQ(TalliedManager::Instance, nullptr);
}
