// vehicles[…] for the helicopters, airplanes and traffic cars, added to the `vehicles` object
// beside the ground vehicles' entries; a vehicle seen before and gone reads exists: false.
#include <set>
#include <string>

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

Json vec2(glm::vec2 v) { return Json::array({v.x, v.y}); }

// Copies the entries before emptying the log, so each collision appears in one advancing report
// and in any non-advancing ones before it.
Json collisions(CollisionLog& log) {
  Json list = Json::array();
  for (const auto& e : log.entries)
    list.push_back({{"other", e.other}, {"tag", e.tag}, {"relativeSpeed", e.relativeSpeed}, {"frame", e.frame}, {"time", e.time}});
  if (StateReport::advancing()) log.entries.clear();
  return list;
}

// A missing source gives JSON null, so the key stays in the entry.
Json sound(const eng::AudioSource* s) {
  if (!s) return nullptr;
  return {{"playing", s->isPlaying()}, {"pitch", s->pitch()}, {"volume", s->volume()}};
}

// With no body this returns an empty object, which adds nothing when merged: velocity, mass and
// the rest are then absent, not null.
Json body(const eng::RigidBody* b) {
  if (!b) return Json::object();
  return {{"velocity", StateReport::vec(b->velocity())},
          {"angularVelocity", StateReport::vec(b->angularVelocity())},
          {"mass", b->mass()},
          {"drag", b->drag()},
          {"useGravity", b->useGravity()},
          {"speed", glm::length(b->velocity())}};
}

Json gun(MissileLauncher* g) {
  if (!g) return {{"exists", false}};
  // Empty slots stay in the list as null, so "index" still points at the right firing point.
  Json points = Json::array();
  for (const auto& p : g->FiringPoints_Missiles)
    points.push_back(p ? StateReport::vec(p->transform().position()) : Json(nullptr));
  return {{"exists", true},
          {"enabled", g->enabled()},
          {"index", g->Missile_Firing_Point_Index},
          {"lastFireTime", g->LastTime_Missile_Fire},
          {"interval", g->Missile_Firing_Interval},
          {"firingPoints", points}};
}

// The fields shared by every entry built here. The callers merge their own fields on top, and a
// later key replaces an earlier one of the same name.
Json common(eng::Object& o) {
  return {{"exists", true},
          {"position", StateReport::vec(o.transform().position())},
          {"rotation", StateReport::vec(o.transform().eulerAngles())},
          {"localRotation", StateReport::vec(o.transform().localEulerAngles())},
          {"forward", StateReport::vec(o.transform().forward())}};
}

// Built in three layers: the transform, the physics body, then the helicopter's own fields.
// Reading it also empties its collision log when the report advances.
Json helicopter(HelicopterController& h) {
  Json v = common(h.object());
  v.update(body(h.HelicopterModel.get()));
  // A missing rotor controller reads as speed 0, while a missing get-out point reads as null.
  v.update({{"kind", "helicopter"},
            {"inUse", h.isInUse},
            {"canFire", h.canFire},
            {"engineForce", h.EngineForce()},
            {"effectiveHeight", h.EffectiveHeight},
            {"forwardForce", h.ForwardForce},
            {"hMove", vec2(h.hMove)},
            {"hTilt", vec2(h.hTilt)},
            {"hTurn", h.hTurn},
            {"isOnGround", h.IsOnGround},
            {"rotors", {{"main", h.MainRotorController ? h.MainRotorController->RotarSpeed() : 0.0f},
                        {"tail", h.SubRotorController ? h.SubRotorController->RotarSpeed() : 0.0f},
                        {"mainSpinning", h.rotorEngine && h.rotorEngine->enabled()}}},
            {"engineSound", sound(h.audioSource.get())},
            {"getOutPoint", h.playerGetOutPoint ? StateReport::vec(h.playerGetOutPoint->transform().position()) : Json(nullptr)},
            {"gun", gun(h.helicopterGunController.get())},
            {"collisions", collisions(h.collisions)}});
  return v;
}

// Same layering as helicopter(). The plane's own Speed goes out as "airSpeed" because body()
// already uses "speed" for the length of the velocity.
Json airplane(AirplaneController& a) {
  Json v = common(a.object());
  v.update(body(a.Rigidbody.get()));
  v.update({{"kind", "airplane"},
            {"inUse", a.isInUse},
            {"enabled", a.enabled()},
            {"canFire", a.canFire},
            {"airSpeed", a.Speed},
            {"cacheTopSpeed", a.CacheTopSpeed},
            {"tilt", {{"x", a.tiltAroundX}, {"z", a.tiltAroundZ}}},
            {"hMove", vec2(a.hMove)},
            {"isOnGround", a.IsOnGround},
            {"lastRpm", a.last_rpm},
            {"minYPos", a.minYPos},
            {"engineSound", sound(a.EngineSound_source.get())},
            {"getOutPoint", a.playerGetOutPoint ? StateReport::vec(a.playerGetOutPoint->transform().position()) : Json(nullptr)},
            {"gun", gun(a.airplaneGunController.get())},
            {"collisions", collisions(a.collisions)}});
  return v;
}

// Returns only the driving part of a car; the caller puts it under "traffic" beside the position
// and other fields.
Json traffic(CarAI& c) {
  Json t = {{"enabled", c.enabled()},
            {"health", c.Health},
            {"isStopped", c.isStopped},
            {"heldBy", c.heldBy ? Json(c.heldBy->name()) : Json(nullptr)},
            {"target", c.target ? Json(c.target->name()) : Json(nullptr)},
            {"waypoints", c.waypoints.size()}};
  // The "agent" key is present only when the car has a navigation agent. Its speed is the length
  // of the current velocity, not a configured limit.
  if (eng::NavMeshAgent* a = c.agent.get())
    t["agent"] = {{"enabled", a->enabled()},
                  {"isStopped", a->isStopped()},
                  {"onMesh", a->isOnNavMesh()},
                  {"destination", StateReport::vec(a->destination())},
                  {"hasPath", a->hasPath()},
                  {"pathPending", a->pathPending()},
                  {"steeringTarget", StateReport::vec(a->steeringTarget())},
                  {"speed", glm::length(a->velocity())}};
  return t;
}

}  // namespace

void InstallAirSections() {
  // Runs after the ground vehicles' section (if any), adding to the same `vehicles` object.
  StateReport::addSection("vehicles.air", [](Json& state) {
    // Names of every vehicle this section has reported. It outlives the single report, which is
    // how a vanished vehicle can still be listed.
    static std::set<std::string> seen;
    // Works on a copy of what is already under "vehicles" and writes it back at the end, so
    // entries from an earlier section survive.
    Json vehicles = state.contains("vehicles") ? state["vehicles"] : Json::object();
    std::set<std::string> present;
    for (const auto& o : eng::World::current().objects()) {
      // The name is the key of the entry, so nameless objects cannot be listed, and objects on
      // their way out count as gone.
      if (!o || o->isDestroying() || o->name().empty()) continue;
      Json entry;
      // An object is described as a helicopter first and as an airplane only if it is not one.
      if (auto* h = o->getComponent<HelicopterController>()) entry = helicopter(*h);
      else if (auto* a = o->getComponent<AirplaneController>()) entry = airplane(*a);
      // Checked apart from the two above, so an aircraft that also has a CarAI gets a "traffic"
      // part in the same entry.
      if (auto* c = o->getComponent<CarAI>()) {
        // A plain traffic car starts from the entry the ground section may have made for it,
        // otherwise from the transform fields alone.
        if (entry.is_null()) entry = vehicles.contains(o->name()) ? vehicles[o->name()] : common(*o);
        entry["traffic"] = traffic(*c);
      }
      if (entry.is_null()) continue;
      present.insert(o->name());
      seen.insert(o->name());
      // The merge is shallow: equal top-level keys are replaced and the others kept. Objects
      // sharing a name therefore end up in one entry.
      if (vehicles.contains(o->name()) && vehicles[o->name()].is_object()) vehicles[o->name()].update(entry);
      else vehicles[o->name()] = entry;
    }
    // A name still held by another section's entry is left alone, so exists: false never
    // overwrites a vehicle that was reported there.
    for (const std::string& name : seen)
      if (!present.count(name) && !vehicles.contains(name)) vehicles[name] = {{"exists", false}};
    // With nothing to list, no empty "vehicles" key is created.
    if (!vehicles.empty()) state["vehicles"] = vehicles;
  });
}

}  // namespace ScriptedPlay
