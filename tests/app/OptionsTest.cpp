// The command line: every bad value is refused with one message before anything runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Options.h"
#include "engine/core/TempFolder.h"

namespace {

// Feeds argument lists to the command-line parser and checks the outcome. The helper bundles the
// parser's result, the options it filled and its error text, so that a test can look at all three
// after one call. One test runs a table of bad values and looks for the expected part of each
// message; the other passes a full set of good values and compares every option exactly.
struct Parsed {
  bool ok;
  app::Options options;
  std::string error;
};

Parsed parse(std::vector<std::string> args) {
  Parsed p;
  p.ok = app::parseOptions(args, p.options, p.error);
  return p;
}

TEST(Options, BadValuesAreRefusedWithAMessageNamingTheOption) {
  // The folder cases need a path that exists on disk as a folder.
  eng::TempFolder dir("veltram-options");
  std::string folder = dir.path();
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of the error
  };
  // The values sit at the edges of what is accepted. The seed 9007199254740993 is 2^53 + 1, the
  // first whole number a double cannot hold, while 2^53 itself is taken in the next test. Zero is
  // refused for --seconds but allowed for --screenshot-at, which refuses only what lies below it.
  const Case cases[] = {
      {{"--store", "--headless"}, "--store needs a value (found the option '--headless')"},
      {{"--script", "-h"}, "--script needs a value"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--store", ""}, "--store: the path is empty"},
      {{"--script", ""}, "--script: the path is empty"},
      {{"--store", folder}, "is a folder; give the path of the store file inside it"},
      {{"--script", folder}, "--script: '" + folder + "' is a folder, not a file"},
      {{"--record", folder}, "--record: '" + folder + "' is a folder"},
      {{"--screenshot", folder}, "--screenshot: '" + folder + "' is a folder"},
      {{"--seconds", "0"}, "--seconds: '0' is not a decimal number above 0"},
      {{"--seconds", "-1"}, "--seconds: '-1' is not a decimal number above 0"},
      {{"--seconds", "0x10"}, "--seconds: '0x10' is not a decimal number"},
      {{"--seconds", "inf"}, "--seconds: 'inf' is not a decimal number"},
      {{"--seconds", "nan"}, "--seconds: 'nan' is not a decimal number"},
      {{"--seconds", "1e"}, "--seconds: '1e' is not a decimal number"},
      {{"--seconds", " 5"}, "--seconds: ' 5' is not a decimal number"},
      {{"--seconds", "1e8"}, "--seconds: '1e8' is not a decimal number above 0 up to 1e+07"},
      {{"--width", "100.5"}, "--width: '100.5' is not a whole decimal number from 16 to 16384"},
      {{"--height", "8"}, "--height: '8' is not a whole decimal number"},
      {{"--screenshot-at", "-0.5"}, "--screenshot-at: '-0.5' is not a decimal number from 0"},
      {{"--monkey", "9007199254740993"}, "--monkey: '9007199254740993' is not a seed"},
      {{"--monkey", "-1"}, "--monkey: '-1' is not a seed"},
      {{"--monkey", "1.0"}, "--monkey: '1.0' is not a seed"},
      {{"--monkey", "0x10"}, "--monkey: '0x10' is not a seed"},
      {{"--quality", "-3"}, "--quality: '-3' is not a quality level"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const Case& c : cases) {
    std::string line;
    // Brackets make empty values and leading spaces visible in a failure: an empty store path
    // reads as [--store] [].
    for (const auto& a : c.args) line += "[" + a + "] ";
    SCOPED_TRACE(line);
    Parsed p = parse(c.args);
    EXPECT_FALSE(p.ok);
    // Only a part of the message has to match, so the full error is printed when it does not.
    EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
  }
}

TEST(Options, GoodValuesAreTakenExactly) {
  // The height 1e3 is a whole number in exponent form and must give 1000; being whole is what
  // counts, not how it is written.
  Parsed p = parse({"--seconds", "2.5", "--monkey", "9007199254740992", "--headless", "--store", "a.db", "--width",
                    "640", "--height", "1e3", "--screenshot-at", "0", "--quality", "1", "--scene", "City"});
  ASSERT_TRUE(p.ok) << p.error;
  // Exact comparison works here because 2.5 has an exact binary form.
  EXPECT_EQ(p.options.seconds, 2.5);
  EXPECT_TRUE(p.options.monkey);
  EXPECT_EQ(p.options.monkeySeed, 9007199254740992ULL);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.store, "a.db");
  EXPECT_EQ(p.options.width, 640);
  EXPECT_EQ(p.options.height, 1000);
  EXPECT_EQ(p.options.screenshotAt, 0.0);
  EXPECT_EQ(p.options.quality, 1);
  EXPECT_EQ(p.options.scene, "City");
}

}  // namespace
