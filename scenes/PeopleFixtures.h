#pragma once
// The test city's people, named as the tests and scripts know them: Enemy_Idle, Enemy_Patrol
// (with PP_1, PP_2; Enemy_Patrol25 is its copy with a 25 m range), Enemy_Weak, Enemy_Pair_1/2
// around Pair_Start, Shooter_A, the Civ_* civilians and CityPoints_Test with SP_1..3, TP_1..3.
namespace eng {
class Scene;
}

namespace Scenes {

void AddPeopleFixtures(eng::Scene& scene);

}  // namespace Scenes
