/*
 * Gives each test its own App with an empty loaded scene, plus helpers that place objects in it
 * and advance time. A test builds with make, box and body, attaches a Recorder where it wants to
 * listen, runs frames or seconds and then reads the counters. Objects and components are handed
 * out as raw pointers that the test does not delete.
 */
#pragma once
// A scene to build physics set-ups in, stepped at 50 frames per second (one physics step each).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace phystest {

// Counts contact callbacks and keeps the last collision.
struct Recorder : eng::Component {
  int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
  std::vector<std::string> log;
  eng::Collision lastEnter;
  // Set on enter and not cleared on exit, so use it only while the other collider still exists.
  // The log holds copied names and stays readable after that.
  eng::Collider* lastTrigger = nullptr;
  void OnTriggerEnter(eng::Collider& other) override {
    ++triggerEnters;
    lastTrigger = &other;
    log.push_back("TE:" + other.object().name());
  }
  void OnTriggerExit(eng::Collider& other) override {
    ++triggerExits;
    log.push_back("TX:" + other.object().name());
  }
  void OnCollisionEnter(const eng::Collision& c) override {
    ++collisionEnters;
    lastEnter = c;
    log.push_back("CE:" + c.object->name());
  }
  void OnCollisionExit(const eng::Collision& c) override {
    ++collisionExits;
    log.push_back("CX:" + c.object->name());
  }
};

struct PhysicsTest : ::testing::Test {
  eng::App app;
  eng::Scene* scene = nullptr;

  void SetUp() override {
    eng::Log::setEcho(false);
    // Layer settings are changed through static calls, so they are reset on both sides of a test
    // to keep one test's ignored pairs out of the next.
    eng::Physics::resetLayerCollisions();
    app.scenes().add("Physics", [](eng::Scene&) {});
    app.scenes().loadNow("Physics");
    scene = app.scenes().active();
  }
  void TearDown() override { eng::Physics::resetLayerCollisions(); }

  eng::PhysicsWorld& world() { return scene->system<eng::PhysicsWorld>(); }

  // The position is local when a parent is given and in world space otherwise: {0, -1, 0} under a
  // parent at y = 2 ends up at y = 1.
  eng::Object* make(const std::string& name, const glm::vec3& pos, eng::Object* parent = nullptr) {
    eng::Object* o = scene->createObject(name, parent);
    if (parent) o->transform().setLocalPosition(pos);
    else o->transform().setPosition(pos);
    return o;
  }
  eng::Object* box(const std::string& name, const glm::vec3& pos, const glm::vec3& size) {
    eng::Object* o = make(name, pos);
    o->addComponent<eng::BoxCollider>(size);
    return o;
  }
  // A 100 m square slab whose top is at y = 0.
  eng::Object* ground() {
    eng::Object* g = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    g->setTag("Ground");
    return g;
  }
  eng::RigidBody* body(eng::Object* o, float mass = 1.0f) {
    auto* rb = o->addComponent<eng::RigidBody>();
    rb->setMass(mass);
    return rb;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.frame(0.02);
  }
  // Adding 0.5 before the cut rounds to the nearest frame, so a product just under 25 still gives
  // 25.
  void seconds(float s) { frames(int(s * 50.0f + 0.5f)); }
};

}  // namespace phystest
