// Script checks build only the sections that write the keys they read; in both city scenes each
// key read that way holds what the whole report holds.
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/Scripts/ScriptedPlay/StateSections.h"

using namespace scenetest;
using ScriptedPlay::Json;
using ScriptedPlay::StateReport;

struct StateReportKeysTest : CityFixture, testing::WithParamInterface<const char*> {};

TEST_P(StateReportKeysTest, EachKeyAloneMatchesTheWholeReport) {
  StateReport::installEngineSections();
  ScriptedPlay::InstallStateSections();
  open(GetParam());
  keyDown("w");
  stepSeconds(1.0f);
  Json whole = StateReport::build(false);
  ASSERT_GT(whole.size(), 20u);
  for (const auto& [key, value] : whole.items()) {
    Json part = StateReport::buildFor({key});
    ASSERT_TRUE(part.contains(key)) << key;
    EXPECT_EQ(part[key], value) << key;
  }
  EXPECT_TRUE(StateReport::buildFor({"noSuchKey"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Cities, StateReportKeysTest, testing::Values("City", "TestCity"));
