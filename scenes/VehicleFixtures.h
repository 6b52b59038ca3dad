#pragma once
// The test city's fixtures of the rideable vehicles by name (Car_Test, Car_B, Car_Count,
// Bike_Test, Boat_Test), built with the city's own builders (scenes/Vehicles.h).
#include "scenes/Vehicles.h"

namespace eng {
class Scene;
}  // namespace eng

namespace Scenes {

// The test city's vehicles, and the splash and flowing surface of its lake and pool.
void AddTestCityVehicles(eng::Scene& scene);

}  // namespace Scenes
