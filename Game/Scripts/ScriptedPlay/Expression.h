#pragma once
// The value language of play scripts: what stands inside `{...}` (see docs/scripting.md).
//   {hero.health * 2}   {distance(hero.position, scene.objects.Cash_100.position) < 3}
//   {any(sounds.started, s -> s.field == "audioClip_CoinUpdate")}   {(1, 0, 2) + hero.position}
// Values are JSON; vectors are arrays of numbers. A path that does not lead anywhere is absent,
// and an absent value fails every comparison.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ScriptedPlay {

using Json = nlohmann::json;
using Value = std::optional<Json>;  // none: absent

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

// A script error in an expression: thrown while parsing, or while evaluating (a type mismatch
// such as text times two).
struct ExpressionError {
  std::string message;
};

// The values a script named (`let`, `track`) and the lambda parameters in scope.
using Names = std::map<std::string, Json, std::less<>>;

// Parses the text between the braces.
ExprPtr ParseExpression(std::string_view text);
// A report path as an expression (`hero.position.x`, `store[Coin].value`); a first step that is a
// name reads that name instead of the state.
ExprPtr PathExpression(std::string_view path);
// A word as written after a comparison: a number, true/false/null, or else text.
ExprPtr LiteralExpression(const std::string& word, bool quoted);

Value Evaluate(const Expr& e, const Json& state, const Names& names);
// Adds the first steps of the expression's report paths (`hero` of hero.position.x) to `roots`:
// the top-level keys it can read. A name it reads instead (a `let`) may be among them.
void AddPathRoots(const Expr& e, std::set<std::string, std::less<>>& roots);

// Follows a path from `root`: `.field`, `[key]`, `[N]` (negative from the end), `[*]` (every
// entry of a map, as a list), `[field=value]`, `[field!=value]`, `[field~text]` (entries of a list
// selected by a field), `.length`, `.x .y .z .w`; a field name on a list collects that field of
// every entry.
Value FollowPath(const Json& root, std::string_view path);

// `a OP b`; OP is == != < <= > >= contains !contains. Numbers (and vectors, component by
// component) are equal within `tolerance`.
bool Compare(const std::string& op, const Value& a, const Value& b, double tolerance);
bool Truthy(const Value& v);
// A number as scripts write it ("12", "-0.5", "+3", "1e3"); none for anything else or not finite.
std::optional<double> ParseNumber(std::string_view text);
// For messages: the value of a comparison's left side (what the state held), else the value.
std::string Explain(const Expr& e, const Json& state, const Names& names);
std::string Describe(const Value& v);  // for messages: the JSON, or "absent"

}  // namespace ScriptedPlay
