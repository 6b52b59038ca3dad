// A developer tool, not a test: draws the city scenes offscreen from a chosen viewpoint and
// times their build.
//
//   veltram_city_snapshot City out.png [x y z yaw pitch] [--time HOURS] [--night] [--rain] [--size W H]
//   veltram_city_snapshot TestCity out.png --hero KEYS SECONDS   # the hero from the side after
//                                                                 # holding KEYS (w+leftShift)
//   veltram_city_snapshot --timing [runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/Store.h"
#include "scenes/CityLayout.h"
#include "scenes/CityScene.h"
#include "scenes/GameScenes.h"
#include "scenes/StaticGeometry.h"

namespace {

double seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

int timing(int runs) {
  // A fresh navigation cache: the first build of each scene bakes, the rest read the cache.
  std::string dir = std::filesystem::temp_directory_path() / ("veltram-city-nav-" + std::to_string(getpid()));
  setenv("VELTRAM_CACHE_DIR", dir.c_str(), 1);
  for (const char* name : {"City", "TestCity"}) {
    for (int r = 0; r < runs; ++r) {
      eng::App app;
      app.scenes().add(name, [name](eng::Scene& s) {
        if (std::string(name) == "City") Scenes::BuildCity(s);
        else Scenes::BuildTestCity(s, "");
      });
      auto t = std::chrono::steady_clock::now();
      app.scenes().loadNow(name);
      double total = seconds(t);
      std::printf("%s build %d: %.3f s (%s), %zu objects, %d static boxes\n", name, r, total, r == 0 ? "navmesh baked" : "navmesh from cache",
                  app.world().objects().size(), Scenes::StaticGeometry::of(*app.scenes().active()).boxCount());
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  eng::Log::setEcho(false);
  std::vector<std::string> a(argv + 1, argv + argc);
  if (!a.empty() && a[0] == "--stairs") {
    for (const auto& b : Scenes::MakeCityLayout().buildings)
      if (b.hasStair)
        std::printf("%s stair %.1f %.1f %.1f -> %.1f %.1f %.1f\n", b.name.c_str(), b.stair.bottom.x, b.stair.bottom.y, b.stair.bottom.z,
                    b.stair.top.x, b.stair.top.y, b.stair.top.z);
    return 0;
  }
  if (!a.empty() && a[0] == "--timing") return timing(a.size() > 1 ? std::atoi(a[1].c_str()) : 3);
  if (a.size() < 2) {
    std::fprintf(stderr, "usage: veltram_city_snapshot City|TestCity out.png [x y z yaw pitch] [--night] [--size W H]\n");
    return 2;
  }
  std::string scene = a[0], out = a[1];
  bool view = false, rain = false;
  float hours = -1.0f;
  std::vector<std::string> heroKeys;
  float heroSeconds = -1.0f;
  float x = 0, y = 0, z = 0, yaw = 0, pitch = 10;
  int w = 1280, h = 720;
  for (size_t i = 2; i < a.size(); ++i) {
    if (a[i] == "--night") hours = 23.0f;
    else if (a[i] == "--rain") rain = true;
    else if (a[i] == "--time" && i + 1 < a.size()) hours = std::stof(a[++i]);
    else if (a[i] == "--hero" && i + 2 < a.size()) {
      std::string k = a[i + 1];
      for (size_t p = 0; p <= k.size();) {
        size_t q = k.find('+', p);
        if (q == std::string::npos) q = k.size();
        if (q > p) heroKeys.push_back(k.substr(p, q - p));
        p = q + 1;
      }
      heroSeconds = std::stof(a[i + 2]);
      i += 2;
    }
    else if (a[i] == "--size" && i + 2 < a.size()) {
      w = std::atoi(a[i + 1].c_str());
      h = std::atoi(a[i + 2].c_str());
      i += 2;
    } else if (i + 4 < a.size() + 0 && !view) {
      x = std::stof(a[i]);
      y = std::stof(a[i + 1]);
      z = std::stof(a[i + 2]);
      yaw = std::stof(a[i + 3]);
      pitch = std::stof(a[i + 4]);
      view = true;
      i += 4;
    }
  }
  eng::App app;
  // The clock runs (rain: the running clock with rain) so that the hour set below takes hold.
  if (hours >= 0.0f || rain) eng::Store::global().setInt("Weather", rain ? 2 : 3);
  app.scenes().add(scene, [scene](eng::Scene& s) {
    if (scene == "City") Scenes::BuildCity(s);
    else Scenes::BuildTestCity(s, "");
  });
  if (!app.scenes().loadNow(scene)) return 1;
  eng::Object* cam = app.world().find("MainCamera");
  if (view && cam) {
    if (auto* tps = cam->getComponent<VeltramSystem::AdvancedTPSCamera>()) tps->setEnabled(false);
    cam->transform().setPosition({x, y, z});
    cam->transform().setEulerAngles({pitch, yaw, 0});
  }
  eng::HeadlessHostOptions o;
  o.gl = true;
  o.width = w;
  o.height = h;
  eng::HeadlessHost host(app, o);
  if (!host.hasGL()) {
    std::fprintf(stderr, "no offscreen GL\n");
    return 1;
  }
  if (hours >= 0.0f) {
    host.run(1);  // the clock takes its start time from the store on its first frame
    if (auto* clock = VeltramSystem::DayNightManager::Instance) {
      clock->time = hours * 3600.0f;
      clock->speed = 0;  // hold the hour while the sky and ambient light settle
    }
  }
  if (heroSeconds >= 0.0f) {
    // Hold the keys, then look at the hero from his right side.
    host.setInputHook([&](std::int64_t) {
      for (const auto& k : heroKeys) eng::Input::keyboard().setKey(k, true);
    });
    host.runSeconds(heroSeconds);
    eng::Object* hero = app.world().find("Hero");
    if (cam && hero) {
      if (auto* tps = cam->getComponent<VeltramSystem::AdvancedTPSCamera>()) tps->setEnabled(false);
      glm::vec3 p = hero->transform().position();
      glm::vec3 right = hero->transform().right();
      cam->transform().setPosition(p + right * 3.2f + glm::vec3(0, 1.1f, 0));
      cam->transform().setRotation(eng::lookRotation(-right - glm::vec3(0, 0.05f, 0)));
    }
    host.run(1);
  } else {
    host.run(hours >= 0.0f ? 240 : 40);  // the sky and ambient light approach the hour's look per frame
  }
  if (!host.screenshot(out)) return 1;
  const auto& st = host.renderer().stats();
  std::printf("%s: %d draw calls (3D %d, shadow %d), %d of %d renderers drawn, %lld triangles, %d point lights\n", out.c_str(), st.drawCalls,
              st.drawCalls3D, st.shadowDrawCalls, st.renderersVisible, st.renderers, st.triangles, st.pointLights);
  return 0;
}
