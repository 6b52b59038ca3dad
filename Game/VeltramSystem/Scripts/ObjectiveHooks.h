#pragma once
// The mission calls that items, doors and vehicles make on their own objects. A mission step is
// told through the named operation of the objective checker that the object carries
// ("Collected"); objects without one are left alone.
#include "engine/core/Object.h"

namespace VeltramSystem {

// Calls `operation` on every component of `o` that offers it; true when one did.
inline bool CallOnComponents(eng::Object& o, std::string_view operation, const eng::OpArg& arg = {}) {
  bool any = false;
  for (auto* c : o.getComponents<eng::Component>())
    if (eng::Operations::has(*c, operation)) any = eng::Operations::call(*c, operation, arg) || any;
  return any;
}

inline bool ReportCollected(eng::Object& o) { return CallOnComponents(o, "Collected"); }

}  // namespace VeltramSystem
