#pragma once
// The test city's fixtures of the pick-ups, keys, doors, beds and weapons by name (see the test
// city's fixture list), built with the city's own builders (scenes/Items.h).
#include "scenes/Items.h"

namespace eng {
class Scene;
}  // namespace eng

namespace Scenes {

// Every item, door, bed and weapon fixture of the test city, plus three training dummies.
void AddItemFixtures(eng::Scene& scene);

}  // namespace Scenes
