#pragma once
// Test-only: a component that records the named operations a mission's scene events call on
// its object, in order (the test city's "EventProbe").
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Scenes {

class EventProbe : public eng::Component {
public:
  struct Call {
    std::string operation;
    long frame = 0;
  };
  EventProbe();
  std::vector<Call> calls;
  void record(const std::string& operation);
};

}  // namespace Scenes
