/*
 * Keeps the layer collision matrix and forwards scene queries to the active scene's PhysicsWorld.
 * The matrix belongs to the app rather than to a world: pairWanted reads it through layersCollide,
 * and a world compares layerMatrixVersion with the number it last saw during syncPoses, re-adding
 * its objects when they differ. Queries look the world up afresh on each call and give an empty
 * result when there is none.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/App.h"
#include "engine/core/AppState.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The masks stay symmetric: bit b of masks[a] equals bit a of masks[b], so either side answers for
// the pair.
struct LayerMatrix {
  std::array<std::uint32_t, 32> masks;
  std::uint64_t version = 1;
  LayerMatrix() { masks.fill(Physics::AllLayers); }
};

// The app's matrix: a new app starts with every layer colliding with every other.
LayerMatrix& matrix() { return appState<LayerMatrix>(); }

// Guards both the array index and the shift, since shifting a 32-bit value by 32 or more is
// undefined.
bool validLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) return;
  LayerMatrix& m = matrix();
  std::uint32_t before = m.masks[a];
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 of masks[3] (0xffffffdf from full) and bit 3 of
    // masks[5] (0xfffffff7).
    m.masks[a] &= ~(1u << b);
    m.masks[b] &= ~(1u << a);
  } else {
    m.masks[a] |= 1u << b;
    m.masks[b] |= 1u << a;
  }
  // Symmetry makes checking one side enough. A repeated setting leaves the version alone, sparing
  // worlds a needless readdAll.
  if (m.masks[a] != before) ++m.version;
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
  if (!validLayer(a) || !validLayer(b)) return false;
  // A clear bit means ignored, the reverse of the mask's sense.
  return (matrix().masks[a] & (1u << b)) == 0;
}

std::uint32_t Physics::collisionMask(int layer) { return validLayer(layer) ? matrix().masks[layer] : AllLayers; }

void Physics::resetLayerCollisions() {
  LayerMatrix& m = matrix();
  m.masks.fill(AllLayers);
  // Counts as a change even if the matrix was already full.
  ++m.version;
}

std::uint64_t Physics::layerMatrixVersion() { return matrix().version; }

PhysicsWorld* Physics::activeWorld() {
  if (!App::exists()) return nullptr;
  Scene* s = App::current().scenes().active();
  return s ? &s->system<PhysicsWorld>() : nullptr;
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggers triggers,
                                           const QueryIgnore& ignore) {
  PhysicsWorld* w = activeWorld();
  if (!w) return std::nullopt;
  return w->raycast(origin, direction, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers,
                                            const QueryIgnore& ignore) {
  PhysicsWorld* w = activeWorld();
  if (!w) return {};
  return w->raycastAll(origin, direction, maxDistance, layerMask, triggers, ignore);
}

std::optional<RaycastHit> Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                                              const QueryIgnore& ignore) {
  PhysicsWorld* w = activeWorld();
  if (!w) return std::nullopt;
  return w->sphereCast(origin, radius, direction, maxDistance, layerMask, triggers, ignore);
}

bool Physics::checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = activeWorld();
  return w && w->checkSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* w = activeWorld();
  if (!w) return {};
  return w->overlapSphere(center, radius, layerMask, triggers);
}

void Physics::syncTransforms() {
  if (PhysicsWorld* w = activeWorld()) w->syncTransforms();
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = activeWorld();
  // Matches the gravity a new PhysicsWorld sets in its constructor.
  return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(const glm::vec3& g) {
  // Without a world the value is dropped, not kept for a later one.
  if (PhysicsWorld* w = activeWorld()) w->setGravity(g);
}

}  // namespace eng
