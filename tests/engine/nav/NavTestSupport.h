#pragma once
// A 20 m × 20 m floor (top at y = 0) split by a wall along z from −6 to 6 at x = 0, and a raised
// platform nobody can reach. Meshes are cached in a fresh temp folder per test.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TempFolder.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"

namespace navtest {

inline eng::NavGeometry wallWorld() {
  eng::NavGeometry g;
  g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  g.addBox({0, 1, 0}, {0.5f, 1, 6});
  g.addBox({7, 3, 7}, {2.5f, 0.1f, 2.5f});  // an island 3 m up
  return g;
}

class NavFixture : public ::testing::Test {
protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    cacheFolder.emplace("veltram-navtest");
    cacheDir = cacheFolder->path();
    settings.cacheDir = cacheDir.string();
    // Anything baked with default settings stays out of the real cache too.
    ::setenv("VELTRAM_CACHE_DIR", (cacheDir / "default").c_str(), 1);
    app = std::make_unique<eng::App>();
    app->scenes().add("Test", [this](eng::Scene& s) {
      scene = &s;
      nav = &s.system<eng::NavSystem>();
      ASSERT_TRUE(nav->bake(wallWorld(), settings));
    });
    app->scenes().loadNow("Test");
  }
  void TearDown() override {
    app.reset();
    ::unsetenv("VELTRAM_CACHE_DIR");
    cacheFolder.reset();
  }

  eng::NavMeshAgent* makeAgent(const glm::vec3& at, const std::string& name = "Walker") {
    eng::Object* o = scene->createObject(name);
    o->transform().setPosition(at);
    return o->addComponent<eng::NavMeshAgent>();
  }
  void frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) app->frame(seconds);
  }
  // Runs until the agent stands still near its end or `maxSeconds` pass; returns the time taken.
  float walk(eng::NavMeshAgent& a, float maxSeconds) {
    float t = 0.0f;
    while (t < maxSeconds) {
      frames(1);
      t += 1.0f / 60.0f;
      if (glm::length(a.velocity()) < 0.01f && a.remainingDistance() <= a.stoppingDistance + 0.1f) break;
    }
    return t;
  }

  std::optional<eng::TempFolder> cacheFolder;
  std::filesystem::path cacheDir;  // cacheFolder's path
  eng::NavMeshSettings settings;
  std::unique_ptr<eng::App> app;
  eng::Scene* scene = nullptr;
  eng::NavSystem* nav = nullptr;
};

}  // namespace navtest
