/*
 * Checks the text forms in which a location and a list of keys are saved, and what starting a new
 * game erases. The format tests work on plain strings and need no scene. The last test fills the
 * fixture's store, flushes it, resets it, and then looks at both the live keys and the copy on
 * disk.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/SavedState.h"
#include "tests/support/SceneFixture.h"

using namespace VeltramSystem;

TEST(SavedStateFormats, LocationRoundTripsAndRejectsMalformedText) {
  EXPECT_EQ(SavedState::FormatLocation({1.5f, 2.0f, 3.0f}), "1.5_2_3");
  EXPECT_EQ(SavedState::FormatLocation({12.5f, 3.0f, -40.0f}), "12.5_3_-40");
  // Compared exactly, so the text must keep enough digits to give back the same float. Six fixed
  // decimals would turn 1e-7 into 0.
  glm::vec3 odd{0.1f, -1234.567f, 1e-7f};
  EXPECT_EQ(SavedState::ParseLocation(SavedState::FormatLocation(odd)), odd);

  struct Case { const char* text; bool ok; glm::vec3 v; };
  // A location is exactly three finite numbers. A missing or fourth part, a trailing separator, a
  // space in front or a decimal comma rejects the whole text, while a plus sign and an exponent
  // are accepted: 2e1 reads as 20.
  const Case cases[] = {
      {"1.5_2_3", true, {1.5f, 2, 3}},   {"12.5_3_-40", true, {12.5f, 3, -40}},
      {"1.5_2", false, {}},              {"a_b_c", false, {}},
      {"1_2_3_4", false, {}},            {"1,5_2_3", false, {}},
      {"1.5_2_", false, {}},             {"", false, {}},
      {"1_2_nan", false, {}},            {" 1_2_3", false, {}},
      {"+1_2e1_3", true, {1, 20, 3}},
  };
  for (const auto& c : cases) {
    auto p = SavedState::ParseLocation(c.text);
    EXPECT_EQ(p.has_value(), c.ok) << c.text;
    if (p && c.ok) {
      EXPECT_EQ(*p, c.v) << c.text;
    }
  }
}

TEST(SavedStateFormats, LocationIgnoresTheUserLocale) {
  // A decimal-comma locale must not change the text (when the machine has one).
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(SavedState::FormatLocation({1.5f, 2, 3}), "1.5_2_3");
    EXPECT_TRUE(SavedState::ParseLocation("1.5_2_3").has_value());
  }
  // The locale belongs to the whole process, so later tests would inherit the decimal comma. The
  // checks above do not abort on failure, so this line is still reached.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(SavedStateFormats, KeysParseAndAppend) {
  EXPECT_EQ(SavedState::ParseKeys("3_7_9"), (std::vector<int>{3, 7, 9}));
  EXPECT_EQ(SavedState::ParseKeys("_4__9_"), (std::vector<int>{4, 9}));
  // A bad piece is dropped alone: x and 1.5 vanish, 1.5 is not cut down to 1, and -2 stays.
  EXPECT_EQ(SavedState::ParseKeys("4_x_9_1.5_-2"), (std::vector<int>{4, 9, -2}));
  EXPECT_TRUE(SavedState::ParseKeys("").empty());
  EXPECT_EQ(SavedState::AppendKey("", 7), "7");
  EXPECT_EQ(SavedState::AppendKey("7", 9), "7_9");
}

struct NewGameTest : eng::test::SceneFixture {};

TEST_F(NewGameTest, ResetDeletesProgressKeepsTheRestAndFlushes) {
  auto& s = store();
  for (const char* k : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi, SaveKeys::MedkitAmount,
                        SaveKeys::Objective, SaveKeys::Coin, SaveKeys::PistolAmmoAmount, SaveKeys::Tutorial})
    s.setInt(k, 3);
  s.setString(SaveKeys::LastLocation, "1_2_3");
  s.setString(SaveKeys::Keys, "4_9");
  s.setString(SaveKeys::Name, "Ana");
  // Puts the values on disk first. Otherwise the disk checks below would pass even if the reset
  // never wrote its deletions.
  s.flush();
  SavedState::ResetForNewGame();
  for (const char* k : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi, SaveKeys::LastLocation,
                        SaveKeys::Keys, SaveKeys::MedkitAmount, SaveKeys::Objective}) {
    EXPECT_FALSE(s.hasKey(k)) << k;
    EXPECT_FALSE(s.readDisk(k).has_value()) << k;  // flushed at once
  }
  EXPECT_EQ(s.getInt(SaveKeys::Coin), 3);
  EXPECT_EQ(s.getInt(SaveKeys::PistolAmmoAmount), 3);
  EXPECT_EQ(s.getInt(SaveKeys::Tutorial), 3);
  EXPECT_EQ(s.getString(SaveKeys::Name), "Ana");
}
