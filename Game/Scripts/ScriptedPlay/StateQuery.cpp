#include "Game/Scripts/ScriptedPlay/StateQuery.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace ScriptedPlay {
namespace {

std::vector<std::string> steps(std::string_view path) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '.') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c == '[') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      size_t close = path.find(']', i);
      if (close == std::string_view::npos) close = path.size();
      out.emplace_back(path.substr(i + 1, close - i - 1));
      i = close;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::optional<double> asNumber(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
  return std::nullopt;
}

std::optional<double> parseNumber(const std::string& s) {
  double v = 0;
  const char* b = s.data();
  if (!s.empty() && *b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

bool truthy(const Json& j) {
  if (j.is_null()) return false;
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>() != 0.0;
  if (j.is_string()) return !j.get<std::string>().empty();
  return !j.empty();
}

}  // namespace

std::optional<Json> Lookup(const Json& state, std::string_view path) {
  const Json* cur = &state;
  for (const std::string& s : steps(path)) {
    if (cur->is_object()) {
      auto it = cur->find(s);
      if (it == cur->end()) return std::nullopt;
      cur = &*it;
    } else if (cur->is_array()) {
      size_t index = 0;
      if (s == "x") index = 0;
      else if (s == "y") index = 1;
      else if (s == "z") index = 2;
      else if (s == "w") index = 3;
      else if (s == "length") return Json(cur->size());
      else {
        auto n = parseNumber(s);
        if (!n || *n < 0 || *n != std::floor(*n)) return std::nullopt;
        index = size_t(*n);
      }
      if (index >= cur->size()) return std::nullopt;
      cur = &(*cur)[index];
    } else {
      return std::nullopt;
    }
  }
  return *cur;
}

CheckResult Check(const Json& state, const Condition& c) {
  auto found = Lookup(state, c.path);
  CheckResult r;
  r.actual = found ? found->dump() : "absent";
  if (c.op == "exists") return {found.has_value(), r.actual};
  if (c.op == "absent") return {!found.has_value(), r.actual};
  if (!found) return r;
  const Json& v = *found;
  if (c.op == "truthy") return {truthy(v), r.actual};
  if (c.op == "contains") {
    if (v.is_string()) r.ok = v.get<std::string>().find(c.value) != std::string::npos;
    else if (v.is_array())
      for (const auto& e : v) r.ok = r.ok || (e.is_string() ? e.get<std::string>() == c.value : e.dump() == c.value);
    else if (v.is_object()) r.ok = v.contains(c.value);
    return r;
  }
  auto lhs = asNumber(v);
  auto rhs = c.valueIsString ? std::nullopt : parseNumber(c.value);
  if (!c.valueIsString) {
    if (c.value == "true") rhs = 1.0;
    if (c.value == "false") rhs = 0.0;
  }
  if (lhs && rhs) {
    double a = *lhs, b = *rhs;
    bool eq = std::abs(a - b) <= c.tolerance;
    if (c.op == "==") r.ok = eq;
    else if (c.op == "!=") r.ok = !eq;
    else if (c.op == "<") r.ok = a < b;
    else if (c.op == "<=") r.ok = a <= b;
    else if (c.op == ">") r.ok = a > b;
    else if (c.op == ">=") r.ok = a >= b;
    return r;
  }
  // Text (or null) comparison.
  std::string text = v.is_string() ? v.get<std::string>() : v.dump();
  bool eq = (!c.valueIsString && c.value == "null") ? v.is_null() : text == c.value;
  if (c.op == "==") r.ok = eq;
  else if (c.op == "!=") r.ok = !eq;
  return r;
}

}  // namespace ScriptedPlay
