// The physics side of the static geometry, in its own file: the physics and render headers
// each define an eng::Bounds, so no file includes both.
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/StaticGeometry.h"

namespace Scenes::detail {

void addBoxCollider(eng::Object& o, const glm::vec3& size, const glm::vec3& center, bool trigger) {
  auto* c = o.addComponent<eng::BoxCollider>(size, center);
  c->setTrigger(trigger);
}

}  // namespace Scenes::detail
