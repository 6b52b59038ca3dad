#include "scenes/VehicleFixtures.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "scenes/TrainingDummy.h"
#include "scenes/Vehicles.h"

namespace Scenes {

namespace {

// A small stand-in for a mission step that asks for this vehicle: it counts the calls.
class MissionStepProbe : public eng::Component {
 public:
  // Starts at zero and is not reset here, so repeated calls add up.
  int collected = 0;
  void Collected() { ++collected; }
};
// Makes the method reachable by the string "Collected"; renaming it means changing whatever calls
// it by that name.
const eng::OperationRegistrar<MissionStepProbe> kProbeOps{{"Collected", &MissionStepProbe::Collected}};

}  // namespace

void AddTestCityVehicles(eng::Scene& scene) {
  const CarPaint red{CarStyle::Saloon, {0.70f, 0.10f, 0.09f, 1}};
  BuildCar(scene, "Car_Test", VehicleSpot("Spot_Car_Test", {120, 0.02f, -55}), 0.0f, red);
  BuildCar(scene, "Car_B", VehicleSpot("Spot_Car_B", {120, 4.04f, -75}), 0.0f,
           {CarStyle::Hatchback, {0.15f, 0.32f, 0.62f, 1}}, 15.0f);
  eng::Object* count =
      BuildCar(scene, "Car_Count", {135.0f, 0.0f, -40.0f}, 0.0f, {CarStyle::Hatchback, {0.85f, 0.68f, 0.12f, 1}});
  count->addComponent<MissionStepProbe>();
  BuildBike(scene, "Bike_Test", VehicleSpot("Spot_Bike_Test", {117, 0.02f, -40}), 0.0f, {0.12f, 0.12f, 0.14f, 1});
  // Moored alongside the dock, which lies to the boat's west (-x) with its deck 0.7 m above the water.
  glm::vec3 boat = VehicleSpot("Spot_Boat_Test", {-192, -0.5f, 175}) - glm::vec3(2.5f, 0, 0);
  BuildBoat(scene, "Boat_Test", boat, 0.0f, {0.10f, 0.30f, 0.55f, 1}, {-2.4f, 0.9f, 0.0f});
  // Someone to run over: a training dummy on the road 80 m ahead of Car_Test.
  glm::vec3 road = VehicleSpot("Spot_Car_Test", {120, 0.02f, -55});
  BuildTrainingDummy(scene, "Dummy_Road", road + glm::vec3(0, 0, 80), 180.0f, 40, {0.85f, 0.55f, 0.15f, 1});
  AddFlowingWater("Water_Lake");
  AddFlowingWater("Water_Pool");
}

}  // namespace Scenes
