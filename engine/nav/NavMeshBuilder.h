#pragma once
// Builds Detour navigation meshes from static geometry with Recast (one tile: the city's
// 200 m × 200 m at 0.3 m cells is 667 × 667 cells), and keeps built meshes in a disk cache keyed by
// a hash of geometry and settings, so a scene's second load reads the mesh instead of building it.
// A cache file that is unreadable, truncated or altered is rebuilt with a warning.
//
// Cache folder: settings.cacheDir when set; else $<PRODUCT>_CACHE_DIR/navmesh; else
// $XDG_CACHE_HOME/<product>/navmesh (absolute values only); else ~/.cache/<product>/navmesh, with
// the product's names from eng::Product ($VELTRAM_CACHE_DIR and veltram for the game).
// Before it, a read-only bundled folder is consulted when one is set: the meshes of the game's
// own scenes, baked when the game was built, so even a first launch reads its mesh.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace eng {

class NavMeshBuilder {
public:
  // The cache when allowed, else a fresh build. Null (with a log line) when nothing walkable
  // comes out or the input is unusable.
  static std::shared_ptr<NavMesh> loadOrBuild(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  // Always builds; never touches the cache.
  static std::shared_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshSettings& settings = {});

  static std::uint64_t key(const NavGeometry& geometry, const NavMeshSettings& settings);
  // "" path when no folder can be found (no HOME): the cache is then skipped.
  static std::filesystem::path cacheDirectory(const NavMeshSettings& settings);
  static std::filesystem::path cacheFile(const NavGeometry& geometry, const NavMeshSettings& settings);
  // File name of a mesh in any cache folder ("navmesh-<key>.bin").
  static std::string cacheFileName(std::uint64_t key);

  // The read-only folder of meshes shipped with the game ("" for none, the default). It is only
  // read: a file there that does not match is ignored and the normal cache takes over.
  static void setBundledDirectory(std::filesystem::path folder);
  static const std::filesystem::path& bundledDirectory();
};

}  // namespace eng
