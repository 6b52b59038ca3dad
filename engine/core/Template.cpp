#include "engine/core/Template.h"

#include <map>

#include "engine/core/AppState.h"

namespace eng {
namespace {
// The app's named templates: a new app starts with none.
struct NamedTemplates {
  std::map<std::string, Template, std::less<>> byName;
};
std::map<std::string, Template, std::less<>>& registry() { return appState<NamedTemplates>().byName; }
}  // namespace

void Templates::add(std::string name, Template builder) { registry()[std::move(name)] = std::move(builder); }

// The pointer survives later add() calls, since map nodes do not move, but not clear().
const Template* Templates::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void Templates::clear() { registry().clear(); }

}  // namespace eng
