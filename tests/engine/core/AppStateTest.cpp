// What one app leaves behind must not reach the next: clocks, named templates and app-owned state
// start fresh, and state is gone with its app.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace {

struct Tally {
  int count = 0;
};

TEST(AppStateTest, ANewAppStartsClean) {
  eng::Log::setEcho(false);
  for (int round = 0; round < 2; ++round) {
    eng::App app;
    EXPECT_EQ(eng::Time::frameCount(), 0) << "round " << round;
    EXPECT_EQ(eng::Time::time(), 0.0f) << "round " << round;
    EXPECT_EQ(eng::Templates::find("Crate"), nullptr) << "round " << round;
    EXPECT_EQ(eng::appState<Tally>().count, 0) << "round " << round;
    eng::Templates::add("Crate", [](eng::Object&) {});
    eng::Time::setTimeScale(0.5f);
    ++eng::appState<Tally>().count;
    app.frame(0.1);
    EXPECT_EQ(eng::Time::frameCount(), 1);
  }
  // Outside an app there is nothing to reach, and the clocks read as at the start.
  EXPECT_EQ(eng::existingAppState<Tally>(), nullptr);
  EXPECT_EQ(eng::Time::frameCount(), 0);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
