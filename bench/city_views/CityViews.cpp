// What the renderer submits from six viewpoints of the City at each quality level: triangles,
// draw calls (picture and shadow map) and renderers drawn, and with --shots a screenshot of each
// (offscreen GL). One line of JSON per viewpoint and level.
//
//   city_views [--quality 0|1|2|all] [--shots DIR] [--width W] [--height H] [--by-mesh] [--navmesh DIR]
//
// --by-mesh adds the triangles each kind of mesh drew (its name up to the first '_' or digit),
// largest first: where a level's triangles go.
// The viewpoints: the hero's start as the game frames it; the park; the harbour looking out over
// the water; the harbour looking back at the glass tower; the tower's roof; behind a car driving
// down a street. Away from the start the player camera is held still at the viewpoint and the
// hero stands below it (the radar follows him).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "scenes/GameScenes.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Platform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

namespace {

struct Options {
  std::vector<int> levels{0, 1, 2};
  std::string shots;
  int width = 1280, height = 720;
  std::filesystem::path navmesh;
  bool byMesh = false;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--quality" && (v = value())) {
      std::string s = v;
      if (s == "all") o.levels = {0, 1, 2};
      else if (s == "0" || s == "1" || s == "2") o.levels = {std::stoi(s)};
      else return false;
    } else if (a == "--shots" && (v = value())) {
      o.shots = v;
    } else if (a == "--width" && (v = value())) {
      o.width = std::max(16, std::atoi(v));
    } else if (a == "--height" && (v = value())) {
      o.height = std::max(16, std::atoi(v));
    } else if (a == "--by-mesh") {
      o.byMesh = true;
    } else if (a == "--navmesh" && (v = value())) {
      o.navmesh = v;
    } else {
      return false;
    }
  }
  return true;
}

struct Viewpoint {
  const char* name;
  // Where the camera stands and what it looks at; empty for the game's own framing.
  bool held;
  glm::vec3 eye, target;
};

glm::vec3 positionOf(const char* name, glm::vec3 fallback) {
  eng::Object* o = eng::World::current().find(name);
  return o ? o->transform().position() : fallback;
}

std::vector<Viewpoint> viewpoints() {
  glm::vec3 fountain = positionOf("Fountain", {-74, 0.5f, -37});
  glm::vec3 quay = positionOf("Civ_Harbour", {104, 0.15f, 163});
  glm::vec3 tower = positionOf("Zone_TowerRoof", {0, 82.35f, 37});
  std::vector<Viewpoint> v;
  v.push_back({"start", false, {}, {}});
  v.push_back({"park", true, fountain + glm::vec3(6, 1.9f, -22), fountain + glm::vec3(-4, 1.0f, 10)});
  v.push_back({"harbour_water", true, quay + glm::vec3(0, 2.0f, 0), quay + glm::vec3(10, -1.0f, 120)});
  v.push_back({"harbour_tower", true, quay + glm::vec3(0, 2.0f, 0), tower + glm::vec3(0, -30, 0)});
  v.push_back({"tower_roof", true, tower + glm::vec3(-12, 1.8f, -12), tower + glm::vec3(-200, -50, -200)});
  // A car on a street, seen from where the chase camera rides: 6.5 m behind, 2.4 m up.
  eng::Object* car = eng::World::current().find("TrafficCar_0");
  glm::vec3 at = car ? car->transform().position() : glm::vec3(-19, 0, -40);
  glm::vec3 fwd = car ? car->transform().forward() : glm::vec3(0, 0, 1);
  v.push_back({"driving", true, at - fwd * 6.5f + glm::vec3(0, 2.4f, 0), at + fwd * 12.0f + glm::vec3(0, 0.8f, 0)});
  return v;
}

// Triangles of the renderers drawn in the last frame, by kind of mesh (one camera or several).
void printByMesh() {
  std::map<std::string, long long> by;
  for (eng::MeshRenderer* r : eng::MeshRenderer::all()) {
    if (!r->isVisible() || !r->mesh) continue;
    const std::string& n = r->mesh->name();
    by[n.substr(0, n.find_first_of("_0123456789"))] += (long long)r->mesh->triangleCount();
  }
  std::vector<std::pair<long long, std::string>> rows;
  for (auto& [k, t] : by) rows.emplace_back(t, k);
  std::sort(rows.rbegin(), rows.rend());
  std::printf("  by mesh:");
  for (size_t i = 0; i < rows.size() && i < 12; ++i) std::printf(" %s %lld", rows[i].second.c_str(), rows[i].first);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: city_views [--quality 0|1|2|all] [--shots DIR] [--width W] [--height H] [--by-mesh] [--navmesh DIR]\n");
    return 2;
  }
  eng::Log::setEcho(false);
  eng::Platform::setHeadless(true);
  Clips::LoadGameClips();
  if (opt.navmesh.empty()) {
    // Beside the game's executable in the same build tree.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    opt.navmesh = self.parent_path() / ".." / ".." / "app" / "data" / "navmesh";
  }
  eng::NavMeshBuilder::setBundledDirectory(opt.navmesh);
  if (!opt.shots.empty()) std::filesystem::create_directories(opt.shots);

  int code = 0;
  for (int level : opt.levels) {
    eng::App app;
    eng::Quality::setLevel(level);
    Scenes::RegisterGameScenes(app.scenes());
    if (!app.scenes().loadNow("City")) {
      std::fprintf(stderr, "city_views: no City scene\n");
      return 1;
    }
    eng::HeadlessHostOptions ho;
    ho.width = opt.width;
    ho.height = opt.height;
    ho.gl = !opt.shots.empty();
    eng::HeadlessHost host(app, ho);
    host.run(30);  // the camera settles behind the hero
    eng::Object* hero = eng::World::current().find("Hero");
    eng::Object* camObject = eng::World::current().find("MainCamera");
    for (const Viewpoint& v : viewpoints()) {
      if (v.held && camObject) {
        if (auto* tps = camObject->getComponent<VeltramSystem::AdvancedTPSCamera>()) tps->setEnabled(false);
        if (hero) hero->transform().setPosition({v.eye.x, v.eye.y - 1.9f, v.eye.z});
        camObject->transform().setPosition(v.eye);
        camObject->transform().lookAt(v.target);
      }
      host.run(2);
      const eng::RenderStats& s = host.renderer().stats();
      std::printf("{\"view\": \"%s\", \"quality\": %d, \"triangles\": %lld, \"vertices\": %lld, \"draw_calls\": %d, "
                  "\"draw_calls_3d\": %d, \"shadow_draw_calls\": %d, \"renderers_drawn\": %d, \"instances\": %d}\n",
                  v.name, level, s.triangles, s.vertices, s.drawCalls, s.drawCalls3D, s.shadowDrawCalls, s.renderersVisible,
                  s.instances);
      if (opt.byMesh) printByMesh();
      if (!opt.shots.empty()) {
        std::string path = opt.shots + "/" + v.name + "_q" + std::to_string(level) + ".png";
        if (!host.screenshot(path)) code = 1;
      }
    }
    host.shutdown();
  }
  return code;
}
