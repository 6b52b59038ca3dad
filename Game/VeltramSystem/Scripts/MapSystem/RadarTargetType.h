#pragma once
// A kind of radar mark: its name and its icon.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace VeltramSystem {

struct RadarTargetType {
  std::string Name;
  eng::Sprite Sprite;
};

}  // namespace VeltramSystem
