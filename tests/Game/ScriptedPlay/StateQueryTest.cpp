/*
 * Checks path lookup in a JSON state and the conditions built on it. Lookup walks dotted names and
 * bracketed keys or indexes and gives an empty result when a step is missing. Check takes a
 * Condition, reports whether it holds and also returns the value it found as text.
 */
#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/StateQuery.h"

using namespace ScriptedPlay;

TEST(StateQuery, PathsAndConditions) {
  Json state = Json::parse(R"({
    "hero": {"health": 100, "position": [1.5, 2.0, -3.0], "interactedItem": null, "keysGrabbed": [4, 9]},
    "store": {"Coin": {"type": "int", "value": 150}},
    "hud": {"texts": {"Text_Coin": "150"}, "visiblePanels": ["Panel_Pause", "Image_Health"]}
  })");
  // The letters x, y and z read array elements 0, 1 and 2, so z is -3.0 here; w has no element and
  // comes back empty.
  EXPECT_EQ(*Lookup(state, "hero.position.z"), -3.0);
  EXPECT_EQ(*Lookup(state, "hero.position[1]"), 2.0);
  EXPECT_EQ(*Lookup(state, "store[Coin].value"), 150);
  EXPECT_FALSE(Lookup(state, "hero.position.w"));
  EXPECT_FALSE(Lookup(state, "vehicles[Car_Test].speed"));

  // Builds a condition from its parts and leaves tolerance at its default, so a case that needs
  // one sets it afterwards.
  auto cond = [](const char* path, const char* op, const char* value, bool quoted = false) {
    Condition c;
    c.path = path;
    c.op = op;
    c.value = value;
    c.valueIsString = quoted;
    return c;
  };
  struct Case { Condition c; bool ok; };
  const Case cases[] = {
      {cond("hero.health", "==", "100"), true},
      {cond("hero.health", "!=", "100"), false},
      {cond("hero.position.x", ">", "1"), true},
      {cond("hero.position.x", "<=", "1.4"), false},
      {cond("hud.texts[Text_Coin]", "==", "150", true), true},
      {cond("hud.texts[Text_Coin]", "==", "150"), true},  // text compared as written
      {cond("hero.interactedItem", "==", "null"), true},
      {cond("hud.visiblePanels", "contains", "Panel_Pause"), true},
      {cond("hud.visiblePanels", "contains", "Panel_Map"), false},
      {cond("hero.keysGrabbed", "contains", "9"), true},
      {cond("hero.health", "truthy", ""), true},
      {cond("vehicles.Car_Test", "absent", ""), true},
      {cond("vehicles.Car_Test", "exists", ""), false},
      {cond("vehicles.Car_Test.speed", ">", "0"), false},  // absent never satisfies a comparison
  };
  for (const auto& k : cases) EXPECT_EQ(Check(state, k.c).ok, k.ok) << k.c.path << " " << k.c.op << " " << k.c.value;
  Condition near = cond("hero.position.x", "==", "1.52");
  // The values differ by 1.52 - 1.5 = 0.02, which lies within 0.05, so the equality holds.
  near.tolerance = 0.05;
  EXPECT_TRUE(Check(state, near).ok);
  // The found value is reported even though the comparison fails, and as text, so a failed
  // expectation can show what was there.
  EXPECT_EQ(Check(state, cond("hero.health", "==", "90")).actual, "100");
}
