#pragma once
// The hero's test ground with the HUD, for the aircraft, missiles, explosions and traffic: the
// scene's own builders make the vehicles, and small helpers board, hover and hit them.
#include <functional>
#include <string>

#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "HudFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "scenes/Aircraft.h"
#include "scenes/Traffic.h"

namespace gametest {

// A person that only counts what hurts it.
struct CountingHuman : VeltramSystem::Human {
  int hits = 0;
  int damage = 0;
  void GetDamage(int d, glm::vec3 p) override {
    ++hits;
    damage += d;
    Human::GetDamage(d, p);
  }
};

inline CountingHuman* addPerson(eng::Scene& s, const char* name, glm::vec3 at, const char* tag = "Enemy") {
  eng::Object* o = s.createObject(name);
  o->setTag(tag);
  o->setLayer(VeltramSystem::Layers::Character);
  o->transform().setPosition(at);
  o->addComponent<eng::BoxCollider>(glm::vec3(0.6f, 1.8f, 0.6f), glm::vec3(0, 0.9f, 0));
  return o->addComponent<CountingHuman>();
}

// A collision as the physics would deliver it, from an object with `tag` at `speed`.
inline eng::Collision hitBy(eng::Object& other, float speed) {
  eng::Collision c;
  c.collider = other.getComponent<eng::Collider>();
  c.object = &other;
  c.relativeVelocity = {0.0f, speed, 0.0f};
  return c;
}

struct AircraftFixture : HudFixture {
  void buildAir(std::function<void(eng::Scene&)> extra,
                VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse) {
    VeltramSystem::RecentExplosions().clear();
    buildWithHud(scheme, [extra](eng::Scene& s) {
      if (eng::Object* g = eng::World::current().find("Ground")) g->setTag("Ground");
      if (extra) extra(s);
    });
  }

  VeltramSystem::HelicopterController* heli(const std::string& name) const {
    eng::Object* o = object(name);
    return o ? o->getComponent<VeltramSystem::HelicopterController>() : nullptr;
  }
  VeltramSystem::AirplaneController* plane(const std::string& name) const {
    eng::Object* o = object(name);
    return o ? o->getComponent<VeltramSystem::AirplaneController>() : nullptr;
  }

  // Boards through the vehicle's own toggle and waits out the in-use lag.
  template <class Vehicle>
  void board(Vehicle* v) {
    v->GetOn();
    step(8);
  }
  bool aboard(const eng::Object& vehicle) const {
    for (eng::Transform* t = heroObject->transform().parent(); t; t = t->parent())
      if (&t->object() == &vehicle) return true;
    return false;
  }
  eng::Slider& propeller() { return *hud->slider_Propeller; }
  eng::Slider& engine() { return *hud->Slider_EnginePower; }
  size_t explosions() const { return VeltramSystem::RecentExplosions().size(); }
};

}  // namespace gametest
