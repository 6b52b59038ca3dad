#include "Game/VeltramSystem/Scripts/MissileScript.h"

#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "engine/core/AppState.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace VeltramSystem {

namespace {
// A trail left behind fades out over this long before it is removed.
constexpr float kTrailFade = 3.0f;
}  // namespace

namespace {
// The app's recent missiles: a new app has fired none.
struct RecentMissiles {
  std::vector<std::shared_ptr<MissileScript::Record>> list;
};
}  // namespace

std::vector<std::shared_ptr<MissileScript::Record>>& MissileScript::recent() {
  return eng::appState<RecentMissiles>().list;
}

bool MissileScript::IsBlastTag(const std::string& tag) {
  return tag == "Ground" || tag == "Enemy" || tag == "Character" || tag == "Car";
}

void MissileScript::Awake() {
  record->spawnFrame = eng::Time::frameCount();
  record->spawnTime = eng::Time::time();
  record->spawnPosition = transform().position();
  auto& list = recent();
  if (list.size() >= 256) list.erase(list.begin(), list.begin() + 128);  // nobody is reading
  list.push_back(record);
}

void MissileScript::Start() { startSequence(Arm()); }

eng::Sequence MissileScript::Arm() {
  co_await eng::Wait(kArmDelay);
  if (newCollider) newCollider->setEnabled(true);
  if (newRigidbody) newRigidbody->setUseGravity(false);
  record->armed = true;
  object().destroy(kLifeAfterArming);
}

void MissileScript::FixedUpdate() {
  if (newRigidbody) record->velocity = newRigidbody->velocity();
}

glm::vec3 MissileScript::impactPoint() const {
  glm::vec3 now = transform().position();
  float speed = glm::length(record->velocity);
  if (speed < 1e-3f) return now;
  // Back along its flight by a few steps' travel: the contact can come steps after it went in.
  glm::vec3 dir = record->velocity / speed;
  float back = speed * eng::Time::fixedDeltaTime() * 6.0f + 1.0f;
  eng::QueryIgnore self;
  self.body = newRigidbody.get();
  auto hit = eng::Physics::raycast(now - dir * back, dir, back + 0.5f, eng::Physics::AllLayers, eng::QueryTriggers::Ignore, self);
  // Just off the surface, on the side it came from.
  return hit ? hit->point - dir * 0.1f : now;
}

void MissileScript::OnCollisionEnter(const eng::Collision& collision) {
  // Several contacts in one step make one explosion.
  if (exploded_ || object().isDestroying()) return;
  exploded_ = true;
  glm::vec3 at = impactPoint();
  record->impactPoint = at;
  std::string what = collision.object ? collision.object->name() : "";
  SpawnExplosion(scene(), explosionPrefab, at, "missile:" + what);
  if (eng::Object* trail = particleFollowing.get()) {
    trail->transform().setParent(nullptr, true);
    for (auto* p : trail->getComponentsInChildren<eng::ParticleSystem>()) p->stop();
    trail->destroy(kTrailFade);
  }
  if (collision.object && IsBlastTag(collision.object->tag())) DealBlastDamage(at, kBlastRadius, damagePower, false);
  object().destroy();
}

void MissileScript::OnDestroy() { record->exists = false; }

}  // namespace VeltramSystem
