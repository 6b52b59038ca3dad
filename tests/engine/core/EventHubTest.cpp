#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/EventHub.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace eng;
using namespace coretest;

namespace {
struct Ping {
  int n = 0;
};
struct Pong {
  std::string what;
};

// Listens to Ping for as long as it lives, noting each one it hears.
struct Listener : Component {
  std::string id;
  explicit Listener(std::string i) : id(std::move(i)) {}
  void Awake() override {
    World::current().events().subscribe<Ping>(*this, [this](const Ping& p) {
      journal().push_back(id + ":" + std::to_string(p.n));
    });
  }
};

struct EventHubTest : ::testing::Test {
  App app;
  EventHub& hub() { return World::current().events(); }
  void SetUp() override {
    Log::setEcho(false);
    journal().clear();
    app.scenes().add("A", [](Scene& s) { s.createObject("a")->addComponent<Listener>("a"); });
    app.scenes().add("B", [](Scene& s) { s.createObject("b")->addComponent<Listener>("b"); });
  }
};
}  // namespace

TEST_F(EventHubTest, SubscribersHearEventsInPublishOrderAndInTheOrderTheySubscribed) {
  auto first = hub().subscribe<Ping>([](const Ping& p) { journal().push_back("1:" + std::to_string(p.n)); });
  auto second = hub().subscribe<Ping>([](const Ping& p) { journal().push_back("2:" + std::to_string(p.n)); });
  auto other = hub().subscribe<Pong>([](const Pong& p) { journal().push_back("pong:" + p.what); });
  hub().publish(Ping{1});
  hub().publish(Pong{"x"});
  hub().publish(Ping{2});
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:1", "2:1", "pong:x", "1:2", "2:2"}));
  EXPECT_EQ(hub().subscriberCount<Ping>(), 2u);
  EXPECT_EQ(hub().subscriberCount<Ping>() + hub().subscriberCount<Pong>(), 3u);
}

// An event published by a subscriber goes out once the one under way has reached everybody, still
// inside the outer publish; the lists it reads are never changed under a running delivery.
TEST_F(EventHubTest, EventPublishedDuringDeliveryFollowsTheOneUnderWay) {
  std::vector<Subscription> subs;
  subs.push_back(hub().subscribe<Ping>([this](const Ping& p) {
    journal().push_back("1:" + std::to_string(p.n));
    if (p.n == 1) hub().publish(Ping{2});
  }));
  subs.push_back(hub().subscribe<Ping>([this, &subs](const Ping& p) {
    journal().push_back("2:" + std::to_string(p.n));
    if (p.n != 1) return;
    // Joins now: hears Ping 2 (published meanwhile), not Ping 1.
    subs.push_back(hub().subscribe<Ping>([](const Ping& q) { journal().push_back("late:" + std::to_string(q.n)); }));
    subs[2].end();  // the third, not yet reached, hears nothing more
  }));
  subs.push_back(hub().subscribe<Ping>([](const Ping& p) { journal().push_back("3:" + std::to_string(p.n)); }));
  hub().publish(Ping{1});
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:1", "2:1", "1:2", "2:2", "late:2"}));
}

TEST_F(EventHubTest, SubscriptionEndsWithItsOwnerAndItsHandle) {
  app.scenes().loadNow("A");
  Object* extra = app.scenes().active()->createObject("extra");
  extra->addComponent<Listener>("extra");
  Subscription handle = hub().subscribe<Ping>([](const Ping&) { journal().push_back("handle"); });
  hub().publish(Ping{1});
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:1", "extra:1", "handle"}));

  journal().clear();
  extra->destroy();
  step(app);  // removal happens at the end of the frame
  handle = Subscription();  // dropping the handle ends it too
  EXPECT_FALSE(handle.active());
  hub().publish(Ping{2});
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:2"}));
  EXPECT_EQ(hub().subscriberCount<Ping>(), 1u);
}

TEST_F(EventHubTest, EventAfterItsSceneIsGoneReachesOnlyTheNewScene) {
  app.scenes().loadNow("A");
  app.scenes().load("B");
  step(app);
  hub().publish(Ping{7});
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:7"}));
  app.scenes().unloadAll();
  journal().clear();
  hub().publish(Ping{8});
  EXPECT_TRUE(journal().empty());
}

TEST(EventHubLifetime, HandleOutlivingItsHubEndsQuietly) {
  Subscription kept;
  {
    EventHub hub;
    kept = hub.subscribe<Ping>([](const Ping&) {});
    EXPECT_TRUE(kept.active());
  }
  EXPECT_FALSE(kept.active());
  kept.end();
}
