// The game's logs of what happened (blood, explosions, bullets, missiles) belong to the app: what
// one app recorded is gone for the next, as a relaunch or the next test expects.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/MissileScript.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace {

using namespace VeltramSystem;

TEST(AppLogsTest, ANewAppStartsWithEmptyLogs) {
  eng::Log::setEcho(false);
  for (int round = 0; round < 2; ++round) {
    eng::App app;
    EXPECT_TRUE(RecentBlood().empty()) << "round " << round;
    EXPECT_TRUE(RecentExplosions().empty()) << "round " << round;
    EXPECT_TRUE(BulletScript::recent().empty()) << "round " << round;
    EXPECT_TRUE(MissileScript::recent().empty()) << "round " << round;
    RecordBlood({1, 2, 3});
    RecentExplosions().push_back({"Boom", {0, 0, 0}, 1, 0.0f, "test"});
    MissileScript::recent().push_back(std::make_shared<MissileScript::Record>());
  }
}

}  // namespace
