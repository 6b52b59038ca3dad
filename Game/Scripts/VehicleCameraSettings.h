#pragma once
// The camera viewpoints of a vehicle (or any camera target): while this object is the third-person
// camera's target, the camera eases toward one of these (distance, height) pairs, and the camera-
// angle button cycles through them. Index i of both arrays is one viewpoint.
#include <vector>

#include "engine/core/Component.h"

class VehicleCameraSettings : public eng::Behaviour {
public:
  std::vector<float> distances{6.0f, 3.5f, 8.0f};
  std::vector<float> heights{2.0f, 1.2f, 4.0f};

  // Viewpoints usable at once: both arrays must have an entry (a scene may leave them uneven).
  int viewpointCount() const;
};
