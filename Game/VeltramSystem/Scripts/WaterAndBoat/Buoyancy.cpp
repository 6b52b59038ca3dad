/*
 * Floats a rigid body by pushing up at a set of hull points while it touches a water volume. The
 * triggers choose the water, and the fixed step reads its height, applies the forces, reports
 * splashes and switches the bow spray. After enough still steps the body is put to sleep, and the
 * work stops until something wakes it.
 */
#include "Game/VeltramSystem/Scripts/WaterAndBoat/Buoyancy.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace VeltramSystem {

void Buoyancy::Awake() { rb_ = getComponent<eng::RigidBody>(); }

void Buoyancy::FixedUpdate() {
  eng::Object* w = water.get();
  if (!rb_ || !w) {
    if (bowSpray && bowSpray->isEmitting()) bowSpray->stop();
    return;
  }
  // Settled afloat, the hull sleeps (forces would keep it awake) until it is boarded or struck.
  if (rb_->isSleeping()) return;
  float surface = w->transform().position().y;
  bool struck = false;
  glm::vec3 strikePoint{0.0f};
  for (const glm::vec3& local : floatPoints) {
    glm::vec3 p = transform().transformPoint(local);
    float depth = surface - p.y;
    if (depth <= 0.0f) continue;
    glm::vec3 v = rb_->pointVelocity(p);
    // Damping weakens the push on a rising point and strengthens it on a sinking one. A negative
    // result is dropped, so water never pulls the hull down.
    float up = lift * depth - damping * v.y;
    if (up > 0.0f) rb_->addForceAtPosition({0.0f, up, 0.0f}, p);
    // Limited to points just under the surface, so a deep point moving down makes no splash.
    if (-v.y > splashSpeed && depth < 0.3f) {
      struck = true;
      strikePoint = {p.x, surface, p.z};
    }
  }
  // Several struck points give one splash per step, at the last of them.
  if (struck) throwSplash(strikePoint);
  bool still = glm::length(rb_->velocity()) < kSettledSpeed && glm::length(rb_->angularVelocity()) < kSettledSpeed;
  // The still steps must follow one another; a single faster step starts the count again.
  settledSteps_ = still ? settledSteps_ + 1 : 0;
  if (settledSteps_ >= kSettledSteps) {
    settledSteps_ = 0;
    rb_->sleep();
  }
  if (bowSpray) {
    bool fast = glm::length(rb_->velocity()) > sprayFromSpeed;
    if (fast && !bowSpray->isEmitting())
      bowSpray->play();
    else if (!fast && bowSpray->isEmitting())
      bowSpray->stop();
  }
}

void Buoyancy::throwSplash(const glm::vec3& at) {
  // Both callers share this interval, so entering the water and a hull strike right after it give
  // one splash.
  if (!splash || eng::Time::time() - lastSplash_ < splashInterval) return;
  lastSplash_ = eng::Time::time();
  ++splashes;
  scene().instantiate(splash, at, glm::quat(1, 0, 0, 0));
}

void Buoyancy::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Water")) return;
  water = &other.object();
  // Dropped in from above: the hull meets the water with a splash.
  if (rb_ && rb_->velocity().y < -splashSpeed)
    throwSplash({transform().position().x, other.transform().position().y, transform().position().z});
}

void Buoyancy::OnTriggerExit(eng::Collider& other) {
  // Leaving a different water volume must not cut the lift from the current one.
  if (other.object().compareTag("Water") && water.get() == &other.object()) water.reset();
}

}  // namespace VeltramSystem
