/*
 * A process-wide map from names to builders, in which adding a known name replaces its builder.
 */
#include "engine/core/Template.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, Template, std::less<>>& registry() {
  static std::map<std::string, Template, std::less<>> r;
  return r;
}
}  // namespace

void Templates::add(std::string name, Template builder) { registry()[std::move(name)] = std::move(builder); }

// The pointer survives later add() calls, since map nodes do not move, but not clear().
const Template* Templates::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void Templates::clear() { registry().clear(); }

}  // namespace eng
