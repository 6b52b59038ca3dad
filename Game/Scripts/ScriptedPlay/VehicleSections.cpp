/*
 * Registers one section that walks the world's objects and describes each car, bike or boat it
 * finds under the object's name. The helpers turn wheels, sound sources, body constraints and the
 * shared pose and motion into JSON, and accept a missing part. Each vehicle type then adds its own
 * fields to the common ones. The data is read straight from the controllers, and the one thing
 * changed is a car's collision list, which is emptied when the report advances the event cursors.
 */
#include "Game/Scripts/ScriptedPlay/VehicleSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/BoatController.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/Buoyancy.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

// A missing wheel is reported as null. A disabled one is never asked for ground contact and reads
// as not grounded.
Json wheel(eng::WheelCollider* w) {
  if (!w) return nullptr;
  return {{"motorTorque", w->motorTorque},
          {"brakeTorque", w->brakeTorque},
          {"steerAngle", w->steerAngle},
          {"enabled", w->enabled()},
          {"grounded", w->enabled() && w->isGrounded()}};
}

Json source(eng::AudioSource* s) {
  if (!s) return nullptr;
  return {{"playing", s->isPlaying()}, {"pitch", s->pitch()}, {"volume", s->volume()}};
}

// Each flag is listed in x, y, z order. A vehicle without a body reads as having no axis frozen.
Json constraints(eng::RigidBody* rb) {
  using C = eng::RigidbodyConstraints;
  C c = rb ? rb->constraints() : C::None;
  auto on = [c](C axis) { return eng::any(c & axis); };
  return {{"freezePosition", {on(C::FreezePositionX), on(C::FreezePositionY), on(C::FreezePositionZ)}},
          {"freezeRotation", {on(C::FreezeRotationX), on(C::FreezeRotationY), on(C::FreezeRotationZ)}}};
}

// What every vehicle reports: pose, motion, exit point, in-use flag.
Json common(eng::Component& c, eng::RigidBody* rb, eng::Object* exitPoint, bool inUse) {
  eng::Transform& t = c.transform();
  // Without a body the vehicle counts as standing still, so both speeds are 0 and `sleeping` is
  // false.
  glm::vec3 v = rb ? rb->velocity() : glm::vec3(0.0f);
  // `speed` has no sign while `forwardSpeed` does: a vehicle facing (0, 0, 1) and moving at (0, 0,
  // -5) has speed 5 and forwardSpeed -5, which is how reversing shows.
  return {{"exists", true},
          {"inUse", inUse},
          {"enabled", c.enabled()},
          {"position", StateReport::vec(t.position())},
          {"rotation", StateReport::vec(t.eulerAngles())},
          {"yaw", t.eulerAngles().y},
          {"forward", StateReport::vec(t.forward())},
          {"velocity", StateReport::vec(v)},
          {"speed", glm::length(v)},
          {"forwardSpeed", glm::dot(v, t.forward())},
          {"angularVelocity", StateReport::vec(rb ? rb->angularVelocity() : glm::vec3(0.0f))},
          {"sleeping", rb && rb->isSleeping()},
          {"getOutPoint", exitPoint ? StateReport::vec(exitPoint->transform().position()) : Json(nullptr)}};
}

}  // namespace

void InstallVehicleSections() {
  StateReport::addSection("vehicles", [](Json& state) {
    Json out = Json::object();
    bool advance = StateReport::advancing();
    for (const auto& o : eng::World::current().objects()) {
      if (!o || o->isDestroying()) continue;
      // The types are tried in the order car, bike, boat, and the first match decides, so an
      // object with two of these controllers is reported once, as the earlier type.
      if (auto* car = o->getComponent<CarController>()) {
        Json e = common(*car, car->rb, car->playerGetOutPoint.get(), car->isPlayerDriving);
        e["wheels"] = {{"frontLeft", wheel(car->frontLeftWheelCollider.get())},
                       {"frontRight", wheel(car->frontRightWheelCollider.get())},
                       {"rearLeft", wheel(car->rearLeftWheelCollider.get())},
                       {"rearRight", wheel(car->rearRightWheelCollider.get())}};
        e["motorForce"] = car->motorForce;
        e["breakForce"] = car->breakForce;
        e["maxSteerAngle"] = car->maxSteerAngle;
        e["constraints"] = constraints(car->rb);
        e["parked"] = car->isParked();
        e["hornPlaying"] = car->audioSourceHorn && car->audioSourceHorn->isPlaying();
        e["engineSound"] = source(car->engineSound.get());
        Json hits = Json::array();
        for (const auto& h : car->collisions)
          hits.push_back({{"other", h.other},
                          {"tag", h.tag},
                          {"relativeSpeed", h.relativeSpeed},
                          {"frame", h.frame},
                          {"time", h.time}});
        // Emptied only after the hits are copied, and only for an advancing report, so a condition
        // check can see a collision without taking it from the next report.
        if (advance) car->collisions.clear();
        e["collisions"] = hits;
        // The entry is keyed by object name, so of two vehicles with the same name the later in
        // world order replaces the earlier.
        out[o->name()] = e;
      } else if (auto* bike = o->getComponent<BikeController>()) {
        Json e = common(*bike, bike->rb, bike->playerGetOutPoint.get(), bike->isPlayerDriving);
        e["wheels"] = {{"front", wheel(bike->frontWheelCollider.get())},
                       {"rear", wheel(bike->rearWheelCollider.get())}};
        e["currentMotorTorque"] = bike->currentMotorTorque;
        e["horizontalInput"] = bike->horizontalInput;
        e["verticalInput"] = bike->verticalInput;
        e["isBraking"] = bike->isBraking;
        e["engineSound"] = source(bike->engineSound.get());
        e["hornPlaying"] = bike->audioSource_Horn && bike->audioSource_Horn->isPlaying();
        if (eng::Object* body = bike->bodyVisual.get()) {
          // The angle is brought from 0 to 360 into a signed lean around zero: 350 becomes -10,
          // while 20 stays 20. The field is absent when the bike has no body visual.
          float z = body->transform().localEulerAngles().z;
          e["leanAngle"] = z > 180.0f ? z - 360.0f : z;
        }
        if (eng::Object* seat = bike->playerGetInPoint.get()) {
          eng::Object* parent = seat->parent();
          e["getInPoint"] = {{"position", StateReport::vec(seat->transform().position())},
                             {"rotation", StateReport::vec(seat->transform().eulerAngles())},
                             {"parent", parent ? Json(parent->name()) : Json(nullptr)},
                             {"localPosition", StateReport::vec(seat->transform().localPosition())}};
        }
        out[o->name()] = e;
      } else if (auto* boat = o->getComponent<BoatController>()) {
        Json e = common(*boat, boat->rb, boat->playerGetOutPoint.get(), boat->isInUse);
        e["moveInput"] = boat->moveInput;
        e["turnInput"] = boat->turnInput;
        e["engineSound"] = source(boat->engineSound.get());
        e["waterInTouch"] = boat->waterInTouch ? Json(boat->waterInTouch->name()) : Json(nullptr);
        // `splashes` appears only for a boat whose own object also has the Buoyancy component.
        if (auto* floats = o->getComponent<Buoyancy>()) e["splashes"] = floats->splashes;
        out[o->name()] = e;
      }
    }
    // With no vehicle in the world the key is left out altogether. Otherwise the whole key is
    // assigned, so a section that adds to `vehicles` has to be registered after this one.
    if (!out.empty()) state["vehicles"] = out;
  });
}

}  // namespace ScriptedPlay
