#pragma once
// A built navigation mesh (one Detour tile) and where it came from. Shared by the scene's
// NavSystem and whoever else queries it; Detour types stay out of this header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;

namespace eng {

class NavMesh {
public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Takes a Detour tile blob allocated with dtAlloc (freed with the mesh, or here on failure).
  // Returns null when Detour refuses the data.
  static std::shared_ptr<NavMesh> fromTileData(unsigned char* data, int size, const NavMeshSettings& settings);

  dtNavMesh* detour() const { return mesh_; }
  const NavMeshSettings& settings() const { return settings_; }
  // The tile blob: what the cache stores; equal blobs are equal meshes.
  std::span<const unsigned char> data() const;
  int polygonCount() const;
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;

  // Provenance, filled by NavMeshBuilder.
  std::uint64_t key = 0;         // hash of geometry and settings
  bool fromCache = false;        // loaded from the disk cache
  bool cacheRejected = false;    // a cache file existed but was unusable, so it was rebuilt
  double milliseconds = 0.0;     // time of the build or of the cached load
  std::string cacheFile;         // file read or written ("" without a cache)

private:
  NavMesh() = default;
  dtNavMesh* mesh_ = nullptr;
  NavMeshSettings settings_;
};

}  // namespace eng
