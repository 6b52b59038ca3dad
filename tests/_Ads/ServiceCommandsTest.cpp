// The script commands that set the simulated services: good lines apply, bad ones say why.
#include <gtest/gtest.h>

#include <sstream>

#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SimSettings.h"

namespace {

// Feeds text lines to the script command interpreter and checks what they do to the simulated ad,
// platform, consent and remote configuration settings. A line is split into words, passed to the
// interpreter together with an error string, and judged by the returned flag and by the state left
// in the shared settings. Those settings are global, so the fixture resets them around each test,
// while lines within one test build on each other.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct ServiceCommandsTest : ::testing::Test {
  ServiceCommandsTest() { eng::SimSettings::reset(); }
  ~ServiceCommandsTest() override { eng::SimSettings::reset(); }
  // Clears the error first, so that a message found after a failed line belongs to that line and
  // not to an earlier one.
  bool apply(const std::string& line) {
    error.clear();
    return ScriptedPlay::applyServiceCommand(words(line), error);
  }
  eng::SimSettings& s() { return eng::SimSettings::get(); }
  std::string error;
};

TEST_F(ServiceCommandsTest, AdSimLinesSetTheFormatsAndNetworksTheyName) {
  ASSERT_TRUE(apply("adsim rewarded primary nofill delay 12 frames")) << error;
  EXPECT_EQ(s().primary[int(eng::AdFormat::Rewarded)].load, eng::AdLoadResult::NoFill);
  EXPECT_EQ(s().primary[int(eng::AdFormat::Rewarded)].delayFrames, 12);
  EXPECT_EQ(s().fallback[int(eng::AdFormat::Rewarded)].load, eng::AdLoadResult::Fill);

  // The place of "all" decides its reach: here it stands for the formats, so only their fallback
  // side changes, and in the interstitial line below it stands for both networks. A delay without
  // "frames" is in seconds and lands in a separate field from the frame count.
  ASSERT_TRUE(apply("adsim all fallback fill delay 0.25 outcome closed-early after 1.5 show fails reload-during-show")) << error;
  const auto& fr = s().fallback[int(eng::AdFormat::Rewarded)];
  EXPECT_FLOAT_EQ(fr.delaySeconds, 0.25f);
  EXPECT_EQ(fr.outcome, eng::AdOutcome::ClosedEarly);
  EXPECT_FLOAT_EQ(fr.earlyCloseSeconds, 1.5f);
  EXPECT_TRUE(fr.showFails);
  EXPECT_TRUE(fr.reloadDuringShow);
  EXPECT_FALSE(s().primary[int(eng::AdFormat::Interstitial)].showFails);

  ASSERT_TRUE(apply("adsim interstitial all loaded close at 12.5")) << error;
  EXPECT_FLOAT_EQ(s().primary[int(eng::AdFormat::Interstitial)].closeAtGameTime, 12.5f);
  EXPECT_FLOAT_EQ(s().fallback[int(eng::AdFormat::Interstitial)].closeAtGameTime, 12.5f);
  ASSERT_TRUE(apply("adsim appOpen primary fill close never"));
  // "never" is stored as a negative time, so code reading this field must test the sign before
  // treating it as a duration.
  EXPECT_LT(s().primary[int(eng::AdFormat::AppOpen)].closeAfterSeconds, 0);
  ASSERT_TRUE(apply("adsim fallback init fail"));
  EXPECT_TRUE(s().fallbackInitFails);
}

TEST_F(ServiceCommandsTest, OtherServicesFollowTheirLines) {
  ASSERT_TRUE(apply("platform online false"));
  EXPECT_FALSE(eng::PlatformServices::online());
  ASSERT_TRUE(apply("platform utc 2026-12-25T08:00:00Z"));
  // A signed number moves the clock already set, in hours: 08:00 on the 25th plus 25 hours gives
  // 09:00 on the 26th.
  ASSERT_TRUE(apply("platform utc +25"));
  EXPECT_EQ(eng::PlatformServices::utcIso(), "2026-12-26T09:00:00Z");
  // The store's own round-trip form, fractions of a second kept.
  ASSERT_TRUE(apply("platform utc 2024-05-01T10:00:00.3000000Z")) << error;
  EXPECT_NEAR(eng::PlatformServices::utcNow() - *eng::PlatformServices::parseIso("2024-05-01T10:00:00Z"), 0.3, 1e-6);
  // Nine fraction digits and a missing Z are both accepted; the refused list below holds the
  // ten-digit case.
  ASSERT_TRUE(apply("platform utc 2024-05-01T10:00:59.999999999"));
  ASSERT_TRUE(apply("consent form unavailable status required"));
  EXPECT_FALSE(s().consentFormAvailable);
  EXPECT_EQ(s().consentStatus, eng::ConsentStatus::Required);
  ASSERT_TRUE(apply("remoteconfig unreachable signin fail RemoveAds true delay 2"));
  EXPECT_FALSE(s().remoteReachable);
  EXPECT_FALSE(s().remoteSignInOk);
  EXPECT_EQ(s().remoteRemoveAds, eng::RemoteBool::True);
  EXPECT_FLOAT_EQ(s().remoteDelaySeconds, 2.0f);
}

TEST_F(ServiceCommandsTest, BadLinesAreRefusedWithAReasonAndChangeNothing) {
  // Many entries are one step away from an accepted line: 2.5 is a valid delay in seconds but not
  // in frames, and second 59.999999999 passes where 60.5 does not.
  const char* bad[] = {
      "adsim",
      "adsim rewarded primary",
      "adsim video primary fill",
      "adsim rewarded tertiary fill",
      "adsim banner fallback fill",
      "adsim rewarded primary full",
      "adsim rewarded primary fill delay -1",
      "adsim rewarded primary fill delay 1e9",
      "adsim rewarded primary fill delay nan",
      "adsim rewarded primary fill delay 2.5 frames",
      "adsim rewarded primary fill outcome maybe",
      "adsim rewarded primary fill outcome earned after 5000",
      "adsim rewarded primary fill close after",
      "adsim rewarded primary fill sideways",
      "adsim fallback init perhaps",
      "platform online maybe",
      "platform utc yesterday",
      "platform utc 2026-02-30T00:00:00Z",
      "platform utc +1e12",
      "platform utc +",
      "platform utc 2024-05-01T10:00:00.Z",
      "platform utc 2024-05-01T10:00:00.1234567890Z",
      "platform utc 2024-05-01T10:00:00.5+02:00",
      "platform utc 2024-05-01T10:00:60.5Z",
      "consent",
      "consent status happy",
      "consent form",
      "consent colour blue",
      "remoteconfig",
      "remoteconfig reachable RemoveAds maybe",
      "remoteconfig reachable delay 99999",
      "remoteconfig reachable signin",
      "walk forward",
  };
  for (const char* line : bad) {
    EXPECT_FALSE(apply(line)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  // Freshly built settings give the expected values. Comparing after the loop catches a line that
  // was refused but had already stored part of itself.
  eng::SimSettings defaults;
  EXPECT_EQ(s().primary[int(eng::AdFormat::Rewarded)].load, defaults.primary[0].load);
  EXPECT_FLOAT_EQ(s().remoteDelaySeconds, defaults.remoteDelaySeconds);
  EXPECT_TRUE(s().online);
}

TEST_F(ServiceCommandsTest, DismissingNeedsAFormOnScreen) {
  // The check looks at the wording alone and passes, while applying the same words also needs a
  // form on screen and fails without one.
  EXPECT_TRUE(ScriptedPlay::checkServiceCommand(words("consent dismiss"), error));
  EXPECT_FALSE(apply("consent dismiss"));
  EXPECT_NE(error.find("no consent form"), std::string::npos);
}

}  // namespace
