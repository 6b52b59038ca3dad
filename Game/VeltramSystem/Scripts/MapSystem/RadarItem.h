#pragma once
// Marks its object on the radar: registers it with the scene's radar when it starts.
#include <memory>

#include "Game/VeltramSystem/Scripts/MapSystem/RadarTargetType.h"
#include "engine/core/Component.h"

namespace VeltramSystem {

class RadarItem : public eng::Behaviour {
public:
  std::shared_ptr<RadarTargetType> TargetType;
  void Start() override;
};

}  // namespace VeltramSystem
