/*
 * Maps each class to its named operations and calls them by a component's run-time type. Lookup
 * tries the class, then follows the setBase links, so a derived class inherits operations and
 * overrides one by adding the same name.
 */
#include "engine/core/Operations.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"

namespace eng {
namespace {
struct ClassOps {
  std::map<std::string, Operations::Invoker, std::less<>> ops;
  std::type_index base = typeid(void);
};
std::unordered_map<std::type_index, ClassOps>& table() {
  static std::unordered_map<std::type_index, ClassOps> t;
  return t;
}
const Operations::Invoker* lookup(std::type_index type, std::string_view name) {
  auto& t = table();
  // The limit of 16 classes ends the walk even if the base links form a loop.
  for (int depth = 0; depth < 16; ++depth) {
    auto it = t.find(type);
    // A class without an entry stops the search, so one that only inherits operations still needs
    // setBase.
    if (it == t.end()) return nullptr;
    auto op = it->second.ops.find(name);
    if (op != it->second.ops.end()) return &op->second;
    if (it->second.base == typeid(void)) return nullptr;
    type = it->second.base;
  }
  return nullptr;
}
}  // namespace

void Operations::add(std::type_index type, std::string name, Invoker invoker) {
  table()[type].ops[std::move(name)] = std::move(invoker);
}

void Operations::setBase(std::type_index type, std::type_index base) { table()[type].base = base; }

bool Operations::call(Component& c, std::string_view name, const OpArg& arg) {
  const Invoker* op = lookup(typeid(c), name);
  if (!op) return false;
  (*op)(c, arg);
  return true;
}

bool Operations::has(const Component& c, std::string_view name) { return lookup(typeid(c), name) != nullptr; }

}  // namespace eng
