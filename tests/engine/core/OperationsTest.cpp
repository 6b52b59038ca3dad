/*
 * Checks calling component methods by name, at once through sendMessage() or later through
 * invoke(). The registrars tie names to member functions, and both routes are tried on one object
 * holding a Door and a MetalDoor. Delayed calls need frames to pass before they fire.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace coretest;

namespace {
struct Door : Component {
  int opened = 0, code = 0;
  float speed = 0;
  std::string label;
  void Open() { ++opened; }
  void SetCode(int c) { code = c; }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(const std::string& l) { label = l; }
};
const OperationRegistrar<Door> kDoorOps{
    {"Open", &Door::Open}, {"SetCode", &Door::SetCode}, {"SetSpeed", &Door::SetSpeed}, {"SetLabel", &Door::SetLabel}};

struct MetalDoor : Door {
  int slammed = 0;
  void Slam() { ++slammed; }
};
// Naming Door as the base lets a lookup on MetalDoor go on to Door's table; "Open" is not listed
// here.
const OperationRegistrar<MetalDoor, Door> kMetalOps{{"Slam", &MetalDoor::Slam}};

struct OperationsTest : ::testing::Test {
  App app;
  Object* o = nullptr;
  void SetUp() override {
    Log::setEcho(false);
    app.scenes().add("S", [this](Scene& s) {
      o = s.createObject("door");
      o->addComponent<Door>();
      o->addComponent<MetalDoor>();
    });
    app.scenes().loadNow("S");
  }
};
}  // namespace

TEST_F(OperationsTest, MessagesReachEveryComponentWithArgumentsAndInheritedOps) {
  o->sendMessage("Open");
  o->sendMessage("SetCode", 5);
  o->sendMessage("SetSpeed", 2);  // int converts to float
  o->sendMessage("SetLabel", std::string("A"));
  o->sendMessage("Slam");
  o->sendMessage("NoSuchThing", 3);  // does nothing
  // Index 0 is the plain Door, which was added first.
  auto* d = o->getComponents<Door>()[0];
  auto* m = o->getComponent<MetalDoor>();
  EXPECT_EQ(d->opened, 1);
  EXPECT_EQ(m->opened, 1);  // found through the base class table
  EXPECT_EQ(m->code, 5);
  EXPECT_FLOAT_EQ(d->speed, 2.0f);
  EXPECT_EQ(m->label, "A");
  EXPECT_EQ(m->slammed, 1);
}

TEST_F(OperationsTest, DelayedCallsFireOnceRepeatAndCancel) {
  auto* d = o->getComponent<Door>();
  d->invoke("Open", 0.25f);
  EXPECT_TRUE(d->isInvoking("Open"));
  // 14 frames are 0.233 s, before the 0.25 s delay; two more make 0.267 s, after it.
  step(app, 14);
  EXPECT_EQ(d->opened, 0);
  step(app, 2);
  EXPECT_EQ(d->opened, 1);
  EXPECT_FALSE(d->isInvoking());
  d->invokeRepeating("Open", 0.0f, 0.1f);
  step(app, 31);  // ~0.5 s: fires at 0, 0.1, ... 0.5
  // One opening comes from the single call, so the six expected firings would make 7. Asking for 6
  // lets the last one fall on either side of the final frame.
  EXPECT_GE(d->opened, 6);
  d->cancelInvoke("Open");
  int n = d->opened;
  step(app, 20);
  EXPECT_EQ(d->opened, n);
  // Cancelled by removal.
  d->invoke("Open", 0.1f);
  Ref<Object> ref(o);
  o->destroy();
  // 20 frames are 0.33 s, well past the 0.1 s at which the call was due.
  step(app, 20);
  EXPECT_FALSE(ref);
}
