#pragma once
// Reads a value out of the state report by path and checks script conditions against it.
//   hero.position.x   hero.position[0]   store[Coin].value   hud.texts[Text_Coin]
//   sounds.started[field=audioClip_CoinUpdate].length   log[-1].text   characters[*].health
// Arrays take .x .y .z .w as aliases of their first four elements (Expression.h has the rest).
#include <optional>
#include <string>
#include <string_view>

#include "Game/Scripts/ScriptedPlay/Expression.h"
#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"

namespace ScriptedPlay {

// The value at `path`, or none when any step is missing.
std::optional<Json> Lookup(const Json& state, std::string_view path);

struct CheckResult {
  bool ok = false;
  std::string actual;  // what the state held, for messages
};

// Throws ExpressionError for an expression that cannot be worked out (text times a number).
CheckResult Check(const Json& state, const Condition& c, const Names& names = {});

}  // namespace ScriptedPlay
