/*
 * Wraps a Detour mesh that holds a single tile and ties the tile's memory to the wrapper's
 * lifetime. The accessors read tile 0 directly and give empty or zero results when it is absent.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

namespace eng {

NavMesh::~NavMesh() {
  if (mesh_) dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMesh> NavMesh::fromTileData(unsigned char* data, int size, const NavMeshSettings& settings) {
  if (!data) return nullptr;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(data);
    return nullptr;
  }
  // With this flag a successful init hands the blob to the mesh, and dtFreeNavMesh later frees it.
  dtStatus status = mesh->init(data, size, DT_TILE_FREE_DATA);
  if (dtStatusFailed(status)) {
    // The tile was not added, so the mesh does not own the data.
    dtFreeNavMesh(mesh);
    dtFree(data);
    return nullptr;
  }
  std::shared_ptr<NavMesh> out(new NavMesh());
  out->mesh_ = mesh;
  out->settings_ = settings;
  return out;
}

// The span points into the tile, so it must not outlive this mesh.
std::span<const unsigned char> NavMesh::data() const {
  // The pointer to const selects Detour's public const getTile overload.
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
  if (!tile || !tile->data) return {};
  return {tile->data, size_t(tile->dataSize)};
}

int NavMesh::polygonCount() const {
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
  return tile && tile->header ? tile->header->polyCount : 0;
}

glm::vec3 NavMesh::boundsMin() const {
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
  return tile && tile->header ? glm::vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]) : glm::vec3(0);
}

glm::vec3 NavMesh::boundsMax() const {
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
  return tile && tile->header ? glm::vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]) : glm::vec3(0);
}

}  // namespace eng
