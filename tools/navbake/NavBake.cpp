// navbake FOLDER SCENE...: builds each named game scene headless and writes the navigation
// meshes they bake into FOLDER, which the game reads before its own cache (the build runs this,
// so even a first launch loads the city's mesh instead of building it for a second).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "scenes/GameScenes.h"
#include "scenes/LaunchSettings.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: navbake FOLDER SCENE...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = argv[1];
  std::error_code ec;
  // Stale meshes of older geometry would only take space in the build: start empty.
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "navbake: cannot create '%s': %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  // The scenes bake through the default cache folder; point it here. The store is never opened
  // (it stays in memory), so the player's own store is left alone.
  ::setenv("VELTRAM_CACHE_DIR", folder.parent_path().c_str(), 1);
  Scenes::LaunchSettings::current().testHooks = false;

  eng::App app;
  Scenes::RegisterGameScenes(app.scenes());
  int baked = 0;
  for (int i = 2; i < argc; ++i) {
    if (!app.scenes().loadNow(argv[i])) {
      std::fprintf(stderr, "navbake: no scene named '%s'\n", argv[i]);
      return 1;
    }
    app.frame(1.0 / 60.0);
    eng::Scene* scene = app.scenes().active();
    if (eng::NavSystem* nav = scene ? scene->findSystem<eng::NavSystem>() : nullptr; nav && nav->navMesh()) {
      std::printf("navbake: %s -> %s\n", argv[i], nav->navMesh()->cacheFile.c_str());
      ++baked;
    } else {
      std::printf("navbake: %s has no navigation mesh\n", argv[i]);
    }
  }
  return baked > 0 ? 0 : 1;
}
