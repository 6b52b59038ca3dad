/*
 * Evaluates short expressions against one fixed JSON state and compares the results, then checks
 * how mistakes are reported. Parsing and evaluation are separate steps: malformed text and unknown
 * functions throw while parsing, and wrong types show once the value is worked out. A path that
 * leads nowhere is no mistake and yields an empty Value.
 */
#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/Expression.h"

using namespace ScriptedPlay;

namespace {
// The values are picked for easy sums: the position has length 3, since 1 + 4 + 4 = 9. The parent
// is present but null, which lets the cases tell null from absent.
const Json kState = Json::parse(R"({
  "hero": {"health": 80, "position": [1.0, 2.0, 2.0], "parent": null, "name": "Hero"},
  "sounds": {"started": [{"clip": "coin", "field": "audioClip_CoinUpdate", "frame": 3},
                         {"clip": "grab", "field": "audioClip_Grab", "frame": 5},
                         {"clip": "coin", "field": "audioClip_CoinUpdate", "frame": 9}]},
  "characters": {"Enemy_A": {"health": 30, "status": "Idle"}, "Enemy_B": {"health": 0, "status": "Dead"}},
  "hud": {"texts": {"Text_Coin": "150"}}
})");

// Names are values the expression can use beside the state. Exceptions from either step reach the
// caller.
Value eval(const std::string& text, const Names& names = {}) { return Evaluate(*ParseExpression(text), kState, names); }
}  // namespace

// Filters apply from left to right: [clip~oi] keeps the entries at frames 3 and 9, then [-1] takes
// the last, giving 9. A field asked of a list is gathered from its elements, so
// sounds.started.frame is [3, 5, 9]. Text length counts characters: 4 for Hero, 3 for the name
// with the accent and 0 for the empty text make 7.
TEST(Expression, ValuesPathsAndFunctions) {
  Names names = {{"start", Json::array({1.0, 2.0, 0.0})}, {"limit", 50}};
  struct Case { const char* text; Json want; };
  // Power binds tighter than the minus sign and groups from the right: -2 ^ 2 is -4, and 2 ^ 3 ^ 2
  // is 2 ^ 9 = 512. Multiplication and remainder share a level and run left to right, so 2 * 3 ^ 2
  // % 5 is 18 % 5 = 3.
  const Case cases[] = {
      {"hero.health * 2 - 10 / 2", 155.0},
      {"-hero.position.y", -2.0},
      {"(1, 2, 3) + (1, 1, 1) * 2", Json::array({3.0, 4.0, 5.0})},
      {"length(hero.position)", 3.0},
      {"distance(hero.position, start)", 2.0},
      {"dot((1, 0, 0), hero.position)", 1.0},
      {"clamp(hero.health, 0, limit)", 50.0},
      {"min(3, 1, 2) + max(4, 9) + abs(-2) + sqrt(16)", 16.0},
      {"atan(1, 0)", 90.0},
      {"if(hero.health > limit, \"alive\", \"low\")", "alive"},
      {"number(hud.texts[Text_Coin]) + 1", 151.0},
      {"replace(\"a-b-c\", \"-\", \"+\")", "a+b+c"},
      {"startsWith(hero.name, \"He\") and contains(hero.name, \"ro\")", true},
      {"count(sounds.started[field=audioClip_CoinUpdate])", 2},
      {"sounds.started[clip~oi][-1].frame", 9},
      {"sounds.started[clip!=coin].length", 1},
      {"sounds.started.frame", Json::array({3, 5, 9})},
      {"count(characters[*])", 2},
      {"any(characters, c -> c.status == \"Dead\")", true},
      {"all(characters, c -> c.health > 0)", false},
      {"first(characters, c -> c.health > 0).status", "Idle"},
      {"hero.position == (1, 2, 2.05) within 0.1", true},
      {"hero.position != (1, 2, 2.05)", true},
      {"hud.texts[Text_Coin] == 150", true},
      {"hero.parent == null and not hero.missing", true},
      {"sounds.started.clip contains \"grab\" and sounds.started.clip !contains \"horn\"", true},
      {"hero.missing > 0 or hero.missing == null", false},  // absent fails every comparison
      {"7 % 3 + 7.5 % 2", 2.5},
      {"-30 % 360", 330.0},  // the divisor's sign: an angle lands in [0, 360)
      {"30 % -360", -330.0},
      {"2 ^ 10", 1024.0},
      {"-2 ^ 2", -4.0},
      {"2 ^ 3 ^ 2", 512.0},
      {"2 * 3 ^ 2 % 5", 3.0},
      {"2 ^ -1", 0.5},
      {"length(hero.name) + length(\"Zo\u00eb\") + length(\"\")", 7.0},
      {"exists(hero.parent) and absent(hero.missing)", true},  // null is a value; a path to nowhere is not
      {"exists(characters.Enemy_C) or absent(hero.name)", false},
      {"if(absent(characters.Enemy_C.health), -1, 0)", -1.0},
      {"not exists(sounds.started[clip=horn][0])", true},
  };
  for (const auto& c : cases) {
    Value v = eval(c.text, names);
    // An empty Value must stop the test here, because it is dereferenced below.
    ASSERT_TRUE(v) << c.text;
    // Numbers are compared as doubles, so an integer 2 and a 2.0 both match and rounding in roots
    // and angles is tolerated.
    if (c.want.is_number() && v->is_number()) EXPECT_NEAR(v->get<double>(), c.want.get<double>(), 1e-9) << c.text;
    else EXPECT_EQ(*v, c.want) << c.text;
  }
  // Arithmetic on an absent value gives an empty result, whereas a comparison with one is simply
  // false.
  EXPECT_FALSE(eval("hero.missing + 1"));
  EXPECT_FALSE(eval("first(characters, c -> c.health > 100)"));
}

TEST(Expression, MistakesAreReportedNotGuessed) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"hero.health +", "missing value at the end"},
      {"frob(1)", "unknown function 'frob'"},
      {"(1, 2", "expected ')' at the end"},
      {"\"open", "unterminated quote"},
      {"hero.health $ 2", "unexpected '$'"},
  };
  for (const auto& c : cases) {
    try {
      ParseExpression(c.text);
      // Reached only if nothing was thrown. It records the failure without leaving the loop, so
      // the other cases still run.
      ADD_FAILURE() << c.text << " parsed";
    } catch (const ExpressionError& e) {
      EXPECT_EQ(e.message, c.message) << c.text;
    }
  }
  // Type errors show when the value is worked out.
  for (const char* text : {"hero.name * 2", "hero.position < (1, 1, 1)", "count(hero.health)", "length(hero.health)", "5 % 0",
                           "hero.position % 2", "hero.name ^ 2", "(0 - 8) ^ 0.5", "0 ^ -1", "exists(1, 2)"})
    EXPECT_THROW(eval(text), ExpressionError) << text;
}
