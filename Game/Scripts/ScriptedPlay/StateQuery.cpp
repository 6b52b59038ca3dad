/*
 * Judges script conditions against a built state report, using the expression evaluator for both
 * sides of a comparison.
 */
#include "Game/Scripts/ScriptedPlay/StateQuery.h"

namespace ScriptedPlay {

std::optional<Json> Lookup(const Json& state, std::string_view path) { return FollowPath(state, path); }

CheckResult Check(const Json& state, const Condition& c, const Names& names) {
  // A condition without a parsed left side falls back to its plain path, so both forms go through
  // the same evaluator.
  Value found = Evaluate(c.lhs ? *c.lhs : *PathExpression(c.path), state, names);
  CheckResult r{false, Describe(found)};
  if (c.op == "exists") r.ok = found.has_value();
  else if (c.op == "absent") r.ok = !found.has_value();
  else if (c.op == "truthy") {
    r.ok = Truthy(found);
    // A whole {condition}: say what its left side held rather than "false".
    if (c.lhs) r.actual = Explain(*c.lhs, state, names);
  } else {
    Value wanted = Evaluate(c.rhs ? *c.rhs : *LiteralExpression(c.value, c.valueIsString), state, names);
    r.ok = Compare(c.op, found, wanted, c.tolerance);
  }
  // Applied last, so it inverts whichever operator ran; "actual" keeps describing what was found.
  if (c.negate) r.ok = !r.ok;
  return r;
}

}  // namespace ScriptedPlay
