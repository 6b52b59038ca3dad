#pragma once
// A car or motorbike that goes into water deeper than it can wade through: once its origin is
// `floodDepth` under the surface the engine is drowned. The rider is put out beside it at the
// surface (where he swims), the wheels and the boarding volume go off so it never drives along
// the bottom, and the wreck sinks slowly and is removed a little later.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Collider;
class Object;
}  // namespace eng

namespace VeltramSystem {

class DeepWater : public eng::Behaviour {
 public:
  float floodDepth = 1.0f;      // m of the vehicle's origin under the surface
  float sinkDrag = 6.0f;        // the wreck's linear damping in the water
  float removeSeconds = 2.5f;   // from flooding to the wreck's removal
  eng::Ref<eng::Object> water;  // the water volume the vehicle is in
  bool flooded = false;

  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void flood(float surface);
  void putRiderOut(float surface);
  bool openWater(const glm::vec3& feet) const;  // room for a swimmer standing at `feet`
  eng::Sequence removeLater();
  int touching_ = 0;  // the vehicle's colliders in `water`
  eng::Ref<eng::Collider> waterVolume_;
};

}  // namespace VeltramSystem
