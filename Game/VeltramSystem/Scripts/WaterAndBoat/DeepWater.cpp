#include "Game/VeltramSystem/Scripts/WaterAndBoat/DeepWater.h"

#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace VeltramSystem {

namespace VB = VehicleBoarding;

void DeepWater::FixedUpdate() {
  eng::Object* w = water.get();
  if (flooded || !w || touching_ <= 0) return;
  // The origin itself in the water (a bumper or the boarding volume reaching into it is not).
  glm::vec3 at = transform().position();
  if (eng::Collider* c = waterVolume_.get(); c && !c->bounds().contains(at)) return;
  float surface = w->transform().position().y;
  if (surface - at.y >= floodDepth) flood(surface);
}

void DeepWater::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Water")) return;
  if (water.get() != &other.object()) touching_ = 0;
  water = &other.object();
  waterVolume_ = &other;
  ++touching_;
}

void DeepWater::OnTriggerExit(eng::Collider& other) {
  if (other.object().compareTag("Water") && water.get() == &other.object() && touching_ > 0) --touching_;
}

void DeepWater::flood(float surface) {
  flooded = true;
  putRiderOut(surface);
  // Nothing drives it any more and nobody boards it again.
  for (auto* w : object().getComponentsInChildren<eng::WheelCollider>()) w->setEnabled(false);
  for (auto* c : object().getComponents<eng::Collider>())
    if (c->isTrigger()) c->setEnabled(false);
  if (auto* car = getComponent<CarController>()) car->setEnabled(false);
  if (auto* bike = getComponent<BikeController>()) bike->setEnabled(false);
  if (auto* rb = getComponent<eng::RigidBody>()) {
    rb->setConstraints(eng::RigidbodyConstraints::None);
    rb->setDrag(sinkDrag);
    rb->wakeUp();
  }
  if (const eng::Template* splash = eng::Templates::find("Water_Splash")) {
    glm::vec3 p = transform().position();
    scene().instantiate(*splash, {p.x, surface, p.z}, glm::quat(1, 0, 0, 0));
  }
  startSequence(removeLater());
}

void DeepWater::putRiderOut(float surface) {
  if (!VB::HeroAttachedTo(object())) return;
  eng::Object* exit = nullptr;
  if (auto* car = getComponent<CarController>()) {
    exit = car->playerGetOutPoint.get();
    car->Leave();
  } else if (auto* bike = getComponent<BikeController>()) {
    exit = bike->playerGetOutPoint.get();
    bike->Leave();
  }
  HeroController* hero = VB::Hero();
  if (!hero) return;
  // Still aboard (a vehicle missing its exit point, or one not in use yet): out by the hero's own step.
  if (hero->transform().parent())
    hero->GetOutVehicle(exit ? exit->transform() : transform(), getComponent<BikeController>() != nullptr);
  VB::ShowRidingPanels(false);
  // Beside the wreck at the surface, where he floats: on the exit's side unless something solid
  // is there (a quay wall), else the other side, else over the wreck.
  glm::vec3 centre = transform().position();
  glm::vec3 side = (exit ? exit->transform().position() : centre + transform().right() * -2.0f) - centre;
  side.y = 0.0f;
  const glm::vec3 spots[] = {centre + side, centre - side, centre};
  auto at = [surface](const glm::vec3& p) { return glm::vec3(p.x, surface - 0.5f, p.z); };
  glm::vec3 out = at(spots[0]);
  for (const glm::vec3& p : spots)
    if (openWater(at(p))) {
      out = at(p);
      break;
    }
  hero->transform().setPosition(out);
}

bool DeepWater::openWater(const glm::vec3& feet) const {
  const eng::RigidBody* own = getComponent<eng::RigidBody>();
  for (eng::Collider* c : eng::Physics::overlapSphere(feet + glm::vec3(0.0f, 0.9f, 0.0f), 0.45f)) {
    eng::Object& o = c->object();
    if ((own && o.getComponentInParent<eng::RigidBody>() == own) || o.getComponentInParent<HeroController>()) continue;
    return false;
  }
  return true;
}

eng::Sequence DeepWater::removeLater() {
  co_await eng::Wait(removeSeconds);
  object().destroy();
}

}  // namespace VeltramSystem
