#pragma once
// On the "StreetLamps" object: every lamp's light object (hidden by day). The day-night cycle
// takes this list as its `lights`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class StreetLamps : public eng::Component {
public:
  std::vector<eng::Ref<eng::Object>> lamps;
};

}  // namespace VeltramSystem
