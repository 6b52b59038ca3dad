/*
 * The shorter list decides: 3 distances and 2 heights give 2 viewpoints.
 */
#include "Game/Scripts/VehicleCameraSettings.h"

#include <algorithm>

int VehicleCameraSettings::viewpointCount() const { return int(std::min(distances.size(), heights.size())); }
