#pragma once
// The test-only canvas "TestHooks": buttons bound to operations no input reaches (hurt, heal,
// kill the hero, use a medkit, untag the hero, send the patrolling enemy away). Only the test
// city adds it, and only when it is started for tests.
namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

eng::Object* AddTestHooks(eng::Scene& scene);

}  // namespace Scenes
