#pragma once
// Finds a widget (or any object) anywhere below a root by name, depth first, hidden ones too:
// builders attach components to objects another builder made, matched by name.
#include <string_view>

#include "engine/core/Object.h"

namespace Scenes {

inline eng::Object* FindBelow(const eng::Object& root, std::string_view name) {
  for (size_t i = 0; i < root.childCount(); ++i) {
    eng::Object* c = root.child(i);
    if (!c) continue;
    if (c->name() == name) return c;
    if (eng::Object* d = FindBelow(*c, name)) return d;
  }
  return nullptr;
}

}  // namespace Scenes
