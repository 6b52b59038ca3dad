/*
 * Parses script texts and checks either the script they produce or the error that names the
 * offending line. Settings ahead of the first input or wait fill the script's start, and what
 * follows becomes a list of commands with times, conditions and nested bodies. No script is run
 * here, so the tests also show what is settled while parsing and what stays an expression for
 * later.
 */
#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/ScriptParser.h"

using namespace ScriptedPlay;

TEST(ScriptParser, ReadsStartSettingsAndCommands) {
  auto r = ParseScript(R"(# a walk to the cash
start TestCity variant Mission_Test
scheme touch
seed 7
frametime 0.02
screen 1280 720
store int Coin 150
store string LastLocation "1.5_2_3"
key down w        # walk
at 2.5 key up w
after 1 key tap e
wait until hero.health == 0 timeout 12
expect hud.texts[InteractionText] == "PRESS E TO INTERACT"
expect hero.position.x > -1.5
wait real 2
wait frames 3
print done walking
)");
  ASSERT_TRUE(r.script) << r.error;
  const Script& s = *r.script;
  EXPECT_EQ(s.start.scene, "TestCity");
  EXPECT_EQ(s.start.variant, "Mission_Test");
  EXPECT_EQ(s.start.scheme, "touch");
  EXPECT_EQ(s.start.seed, 7u);
  EXPECT_DOUBLE_EQ(s.start.frameTime, 0.02);
  EXPECT_EQ(s.start.width, 1280);
  ASSERT_EQ(s.start.storeValues.size(), 2u);
  EXPECT_EQ(s.start.storeValues[1].value, "1.5_2_3");
  // The seven settings and the leading remark add no command; the count begins at "key down w".
  ASSERT_EQ(s.commands.size(), 9u);
  // The two prefixes land in separate fields. The parser does not turn "after 1" into a time on
  // the clock.
  EXPECT_EQ(s.commands[1].at, 2.5);
  EXPECT_EQ(s.commands[2].after, 1.0);
  EXPECT_EQ(s.commands[3].condition.path, "hero.health");
  EXPECT_EQ(s.commands[3].timeout, 12.0);
  // The quotes make this a text comparison and keep the spaces inside one value. Without quotes,
  // as in the print line, each word becomes an argument of its own.
  EXPECT_TRUE(s.commands[4].condition.valueIsString);
  EXPECT_EQ(s.commands[4].condition.value, "PRESS E TO INTERACT");
  EXPECT_EQ(s.commands[8].args, (std::vector<std::string>{"done", "walking"}));
  // Lines count from 1 and the raw string starts with the remark, so eight lines precede this
  // command.
  EXPECT_EQ(s.commands[0].line, 9);
}

TEST(ScriptParser, ErrorsNameTheLineAndWhatIsWrong) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"jmup", "line 1: unknown command 'jmup'"},
      {"\n\nkey tap banana", "line 3: unknown key 'banana'"},
      {"wait 1.x", "line 1: bad number '1.x' for seconds"},
      {"key hold e", "line 1: missing hold seconds"},
      {"expect hero.health ~ 3", "line 1: bad comparison '~'"},
      {"key down w\nseed 3", "line 2: 'seed' must come before the first input or wait"},
      {"store int Coin 1.5", "line 1: bad int '1.5'"},
      {"print \"open", "line 1: unterminated quote"},
      {"at -1 key tap e", "line 1: a time cannot be negative"},
      {"gamepad button buttonNorthEast down", "line 1: unknown gamepad button 'buttonNorthEast'"},
      {"touch down 1.5 10 10", "line 1: bad touch id '1.5'"},
      {"screen 10 10", "line 1: screen size must be 64..8192 pixels"},
      {"expect hero.health > many", "line 1: bad number 'many' to compare with"},
      // Each number is read once into the type and range its command takes.
      {"store float K 1e39", "line 1: float '1e39' is too large for a float"},
      {"store float K 1e-50", "line 1: float '1e-50' is too small for a float"},
      {"store int Coin +-8", "line 1: bad number '+-8'"},
      {"mouse move +-5 0", "line 1: bad number '+-5' for x"},
      {"seed 1e30", "line 1: seed '1e30' is outside 0 .. 9007199254740992"},
      {"wait frames 3000000000", "line 1: frame count '3000000000' is outside 0 .. 1000000000"},
      {"touch down 3000000000 5 5", "line 1: touch id '3000000000' is outside 0 .. 2147483647"},
      {"start TestCity variant Nope", "line 1: unknown variant 'Nope' (known: DayNight_6_18,"},
      {"repeat 3\nkey tap e", "line 1: 'repeat' without 'end'"},
      {"end", "line 1: 'end' without 'repeat'"},
      {"expect {hero.health +}", "line 1: in {hero.health +}: missing value at the end"},
      {"expect {frob(1)}", "line 1: in {frob(1)}: unknown function 'frob'"},
      {"place Hero near Cash_100", "line 1: expected 'place OBJECT at TARGET'"},
      {"store delete Coin", "line 1: 'store delete' belongs after the start"},
      {"clear", "line 1: missing object name"},
      {"clear _name Other", "line 1: unexpected 'Other'"},
      {"expect {2 ^}", "line 1: in {2 ^}: missing value at the end"},
  };
  for (const auto& c : cases) {
    auto r = ParseScript(c.text);
    EXPECT_FALSE(r.script) << c.text;
    // Finding the text at position 0 makes this a test of the beginning only. The unknown variant
    // case needs it, as its expected text stops inside the list of known names.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "for '" << c.text << "' got: " << r.error;
  }
  // A file that cannot be read gives a result without a script, not an exception.
  EXPECT_FALSE(ParseScriptFile("/nonexistent/play.txt").script);
}

TEST(ScriptParser, TypedTextKeepsItsBackspaces) {
  // Two layers of escapes apply. The compiler turns \\b into a backslash and a b, and the parser
  // turns those into one backspace character. Kept in the text, it lets the typed keys correct
  // themselves: Tesx, backspace, ter gives Tester.
  auto r = ParseScript("type \"Tesx\\bter\"\nprint \"a \\\"quote\\\" and a \\\\\"\nclear {\"_\" + \"name\"}\n");
  ASSERT_TRUE(r.script) << r.error;
  EXPECT_EQ(r.script->commands[0].words[0].text, "Tesx\bter");
  EXPECT_EQ(r.script->commands[1].words[0].text, "a \"quote\" and a \\");
  // Braces mark an expression. It is stored parsed, without being joined to _name yet.
  EXPECT_TRUE(r.script->commands[2].words[0].expr);
}

TEST(ScriptParser, BlocksRelaunchStoreAndValues) {
  auto r = ParseScript(R"(start build 1 variant Mission_Test variant DayNight_6_18
store int Coin 5
key down w
store float Speed -1.5
relaunch
store delete Coin
store string Name "Ayla"
repeat 3 until hero.position.z > 2
  repeat 2
    key tap e
  end
  wait {1 / 2}
end
tap {"Button_" + "Jump"}
expect not hero.isFalling until {hero.health == 0} timeout 4
try at 3 tap Click_Continue
)");
  ASSERT_TRUE(r.script) << r.error;
  const Script& s = *r.script;
  EXPECT_EQ(s.start.buildIndex, 1);
  EXPECT_EQ(s.start.variants, (std::vector<std::string>{"Mission_Test", "DayNight_6_18"}));
  // Only the store line ahead of "key down w" belongs to the start. That key press is the first
  // input and closes the settings.
  ASSERT_EQ(s.start.storeValues.size(), 1u);
  EXPECT_EQ(s.start.storeValues[0].intValue, 5);
  // Counts the top level only. The lines between repeat and end sit in the loop's body, and the
  // two store lines after relaunch are folded into the relaunch command.
  ASSERT_EQ(s.commands.size(), 7u);
  // "try" and "at 3" combine on one command: the first sets the tolerant flag, the second the
  // time.
  EXPECT_TRUE(s.commands[6].tolerant);
  EXPECT_EQ(s.commands[6].at, 3.0);
  EXPECT_EQ(s.commands[1].verb, "store");  // after the start: a change of the live store
  EXPECT_FLOAT_EQ(s.commands[1].store[0].floatValue, -1.5f);
  ASSERT_EQ(s.commands[2].store.size(), 2u);  // written before the game starts again
  EXPECT_EQ(s.commands[2].store[0].type, "delete");
  const Command& loop = s.commands[3];
  EXPECT_EQ(loop.numbers[0].value, 3);
  // The inner repeat and the wait. The key tap is one level deeper, in the inner repeat's own
  // body.
  ASSERT_EQ(loop.body.size(), 2u);
  EXPECT_EQ(loop.body[0].body.size(), 1u);
  // Even a constant such as {1 / 2} is kept as an expression and not reduced to 0.5 here.
  EXPECT_TRUE(loop.body[1].numbers[0].expr);
  EXPECT_TRUE(s.commands[4].words[0].expr);
  // The word not is taken off as a flag of the condition. The part after until is held separately
  // with its own left side, and the timeout belongs to the command as a whole.
  EXPECT_TRUE(s.commands[5].condition.negate);
  EXPECT_TRUE(s.commands[5].until.lhs);
  EXPECT_EQ(s.commands[5].timeout, 4.0);
}

TEST(ScriptParser, ServiceSettingsGoBeforeTheGameOrRunMidPlayAndAreCheckedFirst) {
  auto r = ParseScript(R"(start TestCity
adsim rewarded primary nofill
consent form available status required
wait frames 1
platform online false
remoteconfig unreachable
)");
  ASSERT_TRUE(r.script) << r.error;
  // Both service lines stand before the first wait, so they become start settings. Each keeps its
  // words as a list with the service name first, unlike a command, which holds that name in verb
  // and only the rest in args.
  EXPECT_EQ(r.script->start.services.size(), 2u);
  EXPECT_EQ(r.script->start.services[1][0], "consent");
  ASSERT_EQ(r.script->commands.size(), 3u);
  EXPECT_EQ(r.script->commands[1].verb, "platform");
  EXPECT_EQ(r.script->commands[1].args, (std::vector<std::string>{"online", "false"}));

  // A bad service line stops the script before the game starts, also mid-run.
  auto bad = ParseScript("start TestCity\nwait frames 1\nadsim rewarded primary fill delay -3 frames\n");
  // The first two lines are valid, yet no partial script comes back: one bad line withholds the
  // whole result.
  ASSERT_FALSE(bad.script);
  EXPECT_NE(bad.error.find("line 3"), std::string::npos) << bad.error;
}
