/*
 * Turns triangle geometry into a one-tile navigation mesh and keeps finished tiles on disk.
 * loadOrBuild hashes geometry and settings into a key, which names the file it looks for in the
 * bundled folder and then in the cache directory; when neither gives a usable mesh, build runs and
 * the result is written to the cache. build cleans the triangles, takes them through the Recast
 * stages in a fixed order, has Detour pack the polygons into a tile, and lowers its vertices onto
 * the source surface. Cache trouble is logged and costs only a rebuild, whereas a failed build
 * returns null.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/core/Product.h"

namespace eng {
namespace {

// Bump when the build steps or the file layout change: old cache files then miss.
constexpr std::uint32_t kBuildVersion = 1;
// Eight characters without a terminating zero, so it is copied and compared by size and not as a C
// string.
constexpr char kMagic[8] = {'V', 'L', 'T', 'N', 'A', 'V', '0', '1'};
// Past this a single tile stops being sensible (memory and 16-bit vertex limits).
constexpr long long kMaxCells = 4096LL * 4096LL;

// Written and read as raw memory, so field order and sizes are the file layout. The fields add up
// to 40 bytes, directly followed by the tile data.
struct CacheHeader {
  char magic[8];
  std::uint32_t buildVersion;
  std::uint32_t detourVersion;
  std::uint64_t key;
  std::uint64_t dataSize;
  std::uint64_t dataHash;
};

// Running hash: each call continues from the state the previous one left, so the order of calls
// counts. Changing a constant or the xor-then-multiply order makes existing cache files miss.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the bytes of the object as they lie in memory, so pass only types without padding.
  template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};

std::uint64_t hashBytes(const unsigned char* p, size_t n) {
  Fnv f;
  f.bytes(p, n);
  return f.h;
}

// Recast reports through its context; errors and warnings go to our log.
class BuildContext : public rcContext {
public:
  // Turns Recast's logging on, which doLog needs to be called, and its timers off.
  BuildContext() : rcContext(true) { enableTimer(false); }

protected:
  // The text is taken by its length, with a negative length treated as empty. Progress messages
  // are dropped, so only warnings and errors are passed on.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    Log::warning("navmesh build: " + std::string(msg, size_t(len > 0 ? len : 0)));
  }
};

// Frees a Recast object with its matching function on scope exit, so the early returns in build
// need no cleanup code. Copying is disabled because two owners would free the same pointer.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* q) : p(q) {}
  ~Owned() {
    if (p) Free(p);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  explicit operator bool() const { return p != nullptr; }
};

// Range check made before any arithmetic on the settings. The lower limits on the cell sizes keep
// the later divisions away from zero, and the finite test is needed because NaN and infinity have
// no meaningful conversion to a cell count.
bool settingsUsable(const NavMeshSettings& s) {
  auto in = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  return in(s.cellSize, 0.01f, 10.0f) && in(s.cellHeight, 0.01f, 10.0f) && in(s.agentHeight, 0.01f, 100.0f) &&
         in(s.agentRadius, 0.0f, 50.0f) && in(s.agentMaxClimb, 0.0f, 100.0f) && in(s.agentMaxSlope, 0.0f, 89.9f) &&
         in(s.regionMinSize, 0.0f, 1e4f) && in(s.regionMergeSize, 0.0f, 1e4f) && in(s.edgeMaxLength, 0.0f, 1e4f) &&
         in(s.edgeMaxError, 0.1f, 100.0f) && s.vertsPerPoly >= 3 && s.vertsPerPoly <= DT_VERTS_PER_POLYGON &&
         in(s.detailSampleDistance, 0.0f, 1e4f) && in(s.detailSampleMaxError, 0.0f, 1e4f);
}

// Drops triangles with bad indices or non-finite corners; Recast trusts its input.
void cleanTriangles(const NavGeometry& g, std::vector<float>& verts, std::vector<int>& tris) {
  verts.reserve(g.vertices.size() * 3);
  // Bad vertices are copied as well: leaving one out would shift those after it and break the
  // indices. They do no harm once no kept triangle refers to them.
  for (const glm::vec3& v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int nv = int(g.vertices.size());
  size_t dropped = 0;
  tris.reserve(g.indices.size());
  // One or two leftover indices at the end form no triangle and are ignored without being counted
  // as dropped.
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) {
      int v = g.indices[i + k];
      if (v < 0 || v >= nv || !std::isfinite(g.vertices[size_t(v)].x) || !std::isfinite(g.vertices[size_t(v)].y) ||
          !std::isfinite(g.vertices[size_t(v)].z))
        ok = false;
    }
    if (ok) tris.insert(tris.end(), {g.indices[i], g.indices[i + 1], g.indices[i + 2]});
    else ++dropped;
  }
  if (dropped) Log::warning("navmesh build: skipped " + std::to_string(dropped) + " triangle(s) with bad indices or coordinates");
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// An unset, empty or relative value gives an empty path, which the caller takes as "try the next
// place".
std::filesystem::path absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return {};
  std::filesystem::path p(v);
  return p.is_absolute() ? p : std::filesystem::path{};
}

// Returns the stored mesh, or null when it has to be built. A file that is not there is an
// ordinary miss and leaves *rejected false; one that is there but fails a check sets it and logs
// the reason.
std::shared_ptr<NavMesh> readCache(const std::filesystem::path& file, std::uint64_t key, const NavMeshSettings& settings,
                                   bool* rejected) {
  *rejected = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  auto reject = [&](const std::string& why) -> std::shared_ptr<NavMesh> {
    *rejected = true;
    Log::warning("navmesh cache '" + file.string() + "' " + why + "; building again");
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return reject("cannot be read");
  CacheHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("is truncated");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject("is not a navmesh cache file");
  if (h.buildVersion != kBuildVersion || h.detourVersion != std::uint32_t(DT_NAVMESH_VERSION))
    return reject("was written by another version");
  // The file name already carries the key, but a renamed or copied file could hold another mesh.
  if (h.key != key) return reject("belongs to other geometry");
  // Checked before allocating, so a damaged size field cannot ask for a huge block. The match must
  // be exact: a 1000-byte tile needs a file of 1040 bytes.
  auto fileSize = std::filesystem::file_size(file, ec);
  if (ec || h.dataSize == 0 || h.dataSize > (1ull << 31) || fileSize != sizeof h + h.dataSize)
    return reject("has the wrong size");
  // Must come from dtAlloc, since the mesh that takes it over releases it through Detour. Until
  // that hand-over the failure paths here free it themselves.
  auto* data = static_cast<unsigned char*>(dtAlloc(size_t(h.dataSize), DT_ALLOC_PERM));
  if (!data) return reject("does not fit in memory");
  if (!in.read(reinterpret_cast<char*>(data), std::streamsize(h.dataSize))) {
    dtFree(data);
    return reject("is truncated");
  }
  // Detour checks only the header of a tile: the checksum keeps damaged bytes out of queries.
  if (hashBytes(data, size_t(h.dataSize)) != h.dataHash) {
    dtFree(data);
    return reject("is damaged");
  }
  // Ownership of data passes on with this call even when it fails, so there is no dtFree after it.
  auto mesh = NavMesh::fromTileData(data, int(h.dataSize), settings);
  if (!mesh) return reject("was refused by Detour");
  return mesh;
}

// Stores header and tile blob under the final name. Failures are only logged, because the mesh in
// memory stays usable. mesh.key must already be set, as it goes into the header.
void writeCache(const std::filesystem::path& file, const NavMesh& mesh) {
  std::error_code ec;
  // The error is not looked at here: without the folder, opening the file below fails and is
  // reported there.
  std::filesystem::create_directories(file.parent_path(), ec);
  auto blob = mesh.data();
  CacheHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.buildVersion = kBuildVersion;
  h.detourVersion = std::uint32_t(DT_NAVMESH_VERSION);
  h.key = mesh.key;
  h.dataSize = blob.size();
  h.dataHash = hashBytes(blob.data(), blob.size());
  // Write aside and rename, so a crash mid-write never leaves a half file under the real name.
  std::filesystem::path tmp = file;
  // The process id keeps two processes that build the same mesh from writing into one temporary
  // file. Staying in the same folder lets the rename replace the target in one step.
  tmp += ".tmp" + std::to_string(::getpid());
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
    // Pushes buffered bytes out now, so that a full disk shows up in the check below and not after
    // it.
    out.flush();
    if (!out) {
      Log::warning("navmesh cache '" + file.string() + "' could not be written");
      out.close();
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    Log::warning("navmesh cache '" + file.string() + "' could not be written: " + ec.message());
    std::filesystem::remove(tmp, ec);
  }
}

// Recast rounds surfaces up to whole cell heights (ceil), so a mesh built at 0.2 m cells floats up
// to 0.2 m above the ground it came from; agents standing on it would hover. Every vertex of the
// built tile is put back on the highest walkable input triangle just below it.
void settleOnSurface(NavMesh& mesh, const std::vector<float>& verts, const std::vector<int>& tris,
                     const std::vector<unsigned char>& areas, float cellHeight) {
  const dtNavMesh* nav = mesh.detour();
  const dtMeshTile* tile = nav ? nav->getTile(0) : nullptr;
  if (!tile || !tile->header) return;
  std::vector<int> walkable;
  // Bounds of the walkable triangles on the ground plane: index 0 is x, index 1 is z.
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (size_t t = 0; t < areas.size(); ++t) {
    // areas runs parallel to the triangles in tris. Walls and steep slopes are left out, so a
    // vertex can't settle on them.
    if (areas[t] != RC_WALKABLE_AREA) continue;
    walkable.push_back(int(t));
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[size_t(tris[t * 3 + size_t(k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[0] = std::max(hi[0], v[0]);
      hi[1] = std::max(hi[1], v[2]);
    }
  }
  if (walkable.empty()) return;
  // A uniform xz grid of triangle lists (at most 256 × 256 cells).
  const float cell = std::max({2.0f, (hi[0] - lo[0]) / 256.0f, (hi[1] - lo[1]) / 256.0f});
  // The extra cell takes points lying exactly on the upper bound: 100 m at 2 m per cell gives 51
  // cells, and the far edge falls into number 50.
  const int nx = int((hi[0] - lo[0]) / cell) + 1, nz = int((hi[1] - lo[1]) / cell) + 1;
  std::vector<std::vector<int>> grid(size_t(nx) * size_t(nz));
  // Clamping sends points slightly outside the bounds to the border cells, which settle relies on
  // for its 1 m margin.
  auto cellOf = [&](float v, float origin, int n) { return std::clamp(int((v - origin) / cell), 0, n - 1); };
  for (int t : walkable) {
    float tl[2] = {1e30f, 1e30f}, th[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[size_t(tris[size_t(t) * 3 + size_t(k)]) * 3];
      tl[0] = std::min(tl[0], v[0]);
      tl[1] = std::min(tl[1], v[2]);
      th[0] = std::max(th[0], v[0]);
      th[1] = std::max(th[1], v[2]);
    }
    // A triangle is listed in each cell its bounding box touches, so settle needs to search only
    // the one cell its point is in.
    for (int z = cellOf(tl[1], lo[1], nz); z <= cellOf(th[1], lo[1], nz); ++z)
      for (int x = cellOf(tl[0], lo[0], nx); x <= cellOf(th[0], lo[0], nx); ++x)
        grid[size_t(z) * size_t(nx) + size_t(x)].push_back(t);
  }
  // Lowers one vertex (x, y, z) onto the surface beneath it, or leaves it alone when no triangle
  // qualifies.
  auto settle = [&](float* p) {
    if (p[0] < lo[0] - 1.0f || p[0] > hi[0] + 1.0f || p[2] < lo[1] - 1.0f || p[2] > hi[1] + 1.0f) return;
    const auto& list = grid[size_t(cellOf(p[2], lo[1], nz)) * size_t(nx) + size_t(cellOf(p[0], lo[0], nx))];
    // Heights that count as this vertex's own surface. With 0.2 m cells a vertex at 1.0 accepts
    // 0.70 to 1.02, which keeps it from dropping to a floor further down.
    const float top = p[1] + 0.02f, bottom = p[1] - 1.5f * cellHeight;
    float best = -1e30f;
    for (int t : list) {
      const float* a = &verts[size_t(tris[size_t(t) * 3]) * 3];
      const float* b = &verts[size_t(tris[size_t(t) * 3 + 1]) * 3];
      const float* c = &verts[size_t(tris[size_t(t) * 3 + 2]) * 3];
      // Barycentric coordinates of p in the triangle's xz projection.
      float d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
      // d is twice the triangle's signed area seen from above; near zero the triangle is a line
      // from there and dividing by it would be meaningless.
      if (std::abs(d) < 1e-12f) continue;
      float u = ((b[2] - c[2]) * (p[0] - c[0]) + (c[0] - b[0]) * (p[2] - c[2])) / d;
      float v = ((c[2] - a[2]) * (p[0] - c[0]) + (a[0] - c[0]) * (p[2] - c[2])) / d;
      float w = 1.0f - u - v;
      // A small negative tolerance, so that a point on an edge shared by two triangles is not
      // missed by both through rounding.
      const float eps = -1e-4f;
      if (u < eps || v < eps || w < eps) continue;
      float y = u * a[1] + v * b[1] + w * c[1];
      // The highest match wins: with surfaces at 0.85 and 0.95 under a vertex at 1.0, it goes to
      // 0.95.
      if (y <= top && y >= bottom && y > best) best = y;
    }
    // Vertices only move down. If the best surface lies just above the vertex, the vertex stays
    // put and does not fall to a lower one.
    if (best > -1e29f && best < p[1]) p[1] = best;
  };
  // Detour keeps polygon corners and the extra detail vertices in separate arrays, so both need
  // settling. They lie inside the tile blob, which means the cache stores the corrected heights
  // and a cached mesh needs no second pass.
  for (int i = 0; i < tile->header->vertCount; ++i) settle(&tile->verts[i * 3]);
  for (int i = 0; i < tile->header->detailVertCount; ++i) settle(&tile->detailVerts[i * 3]);
}

}  // namespace

// Identifies a mesh by its input. The raw bytes are hashed, so the same triangles in another order
// give another key. The element counts go in ahead of the arrays to mark where each one ends.
std::uint64_t NavMeshBuilder::key(const NavGeometry& g, const NavMeshSettings& s) {
  Fnv f;
  f.value(kBuildVersion);
  f.value(std::uint32_t(DT_NAVMESH_VERSION));
  f.value(std::uint64_t(g.vertices.size()));
  if (!g.vertices.empty()) f.bytes(g.vertices.data(), g.vertices.size() * sizeof(glm::vec3));
  f.value(std::uint64_t(g.indices.size()));
  if (!g.indices.empty()) f.bytes(g.indices.data(), g.indices.size() * sizeof(int));
  // A new setting that changes the built mesh must be added here, or old cache files would be
  // taken for it. The cache folder and the useCache switch are left out because they don't affect
  // the result.
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight, s.regionMinSize,
                  s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    f.value(v);
  f.value(s.vertsPerPoly);
  return f.h;
}

// The first place that is configured wins: the folder in the settings, the product's own
// environment variable, XDG_CACHE_HOME, then .cache under HOME.
std::filesystem::path NavMeshBuilder::cacheDirectory(const NavMeshSettings& s) {
  if (!s.cacheDir.empty()) return std::filesystem::path(s.cacheDir);
  const std::string own = Product::environmentPrefix() + "_CACHE_DIR";
  // Unlike the two variables below, this one may hold a relative path.
  if (const char* v = std::getenv(own.c_str()); v && *v) return std::filesystem::path(v) / "navmesh";
  const std::string folder = Product::folderName();
  if (auto xdg = absoluteEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / folder / "navmesh";
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home / ".cache" / folder / "navmesh";
  // An empty path means there is nowhere to cache; loadOrBuild then neither reads nor writes a
  // cache file.
  return {};
}

// Pads the key to 16 hex digits, so names have a fixed length: 0xabc gives
// "navmesh-0000000000000abc.bin", 28 characters.
std::string NavMeshBuilder::cacheFileName(std::uint64_t k) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(k));
  return name;
}

std::filesystem::path NavMeshBuilder::cacheFile(const NavGeometry& g, const NavMeshSettings& s) {
  auto dir = cacheDirectory(s);
  if (dir.empty()) return {};
  return dir / cacheFileName(key(g, s));
}

namespace {
// A local static exists from its first use on, so the folder can be set even while other globals
// are still being constructed.
std::filesystem::path& bundledFolder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void NavMeshBuilder::setBundledDirectory(std::filesystem::path folder) { bundledFolder() = std::move(folder); }
const std::filesystem::path& NavMeshBuilder::bundledDirectory() { return bundledFolder(); }

std::shared_ptr<NavMesh> NavMeshBuilder::loadOrBuild(const NavGeometry& geometry, const NavMeshSettings& settings) {
  // Switching the cache off skips the bundled folder too.
  if (!settings.useCache) return build(geometry, settings);
  const auto t0 = std::chrono::steady_clock::now();
  const std::uint64_t k = key(geometry, settings);
  const std::filesystem::path file = cacheFile(geometry, settings);
  bool rejected = false;
  if (!bundledDirectory().empty()) {
    const std::filesystem::path shipped = bundledDirectory() / cacheFileName(k);
    std::error_code ec;
    // Kept apart from rejected: an unusable bundled file is logged, but cacheRejected speaks only
    // of the file in the cache directory.
    bool ignored = false;
    if (std::filesystem::is_regular_file(shipped, ec)) {
      if (auto mesh = readCache(shipped, k, settings, &ignored)) {
        mesh->key = k;
        mesh->fromCache = true;
        mesh->cacheFile = shipped.string();
        // Counted from the start of the call, so the time for hashing the geometry is included.
        mesh->milliseconds = msSince(t0);
        return mesh;
      }
    }
  }
  if (!file.empty()) {
    if (auto mesh = readCache(file, k, settings, &rejected)) {
      mesh->key = k;
      mesh->fromCache = true;
      mesh->cacheFile = file.string();
      mesh->milliseconds = msSince(t0);
      return mesh;
    }
  }
  auto mesh = build(geometry, settings);
  // A failed build leaves nothing in the cache, so the next call with the same input tries again.
  if (!mesh) return nullptr;
  mesh->cacheRejected = rejected;
  if (!file.empty()) {
    // Comes after build has set the key and settled the vertices, since both end up in the file.
    writeCache(file, *mesh);
    mesh->cacheFile = file.string();
  }
  return mesh;
}

// Runs the whole pipeline without touching the disk. Each stage consumes what the one before
// produced, and the first failure logs its reason and returns null.
std::shared_ptr<NavMesh> NavMeshBuilder::build(const NavGeometry& geometry, const NavMeshSettings& s) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!settingsUsable(s)) {
    Log::error("navmesh build: settings out of range (cell size, heights, radius, slope or verts per polygon)");
    return nullptr;
  }
  std::vector<float> verts;
  std::vector<int> tris;
  cleanTriangles(geometry, verts, tris);
  const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
  if (nt == 0) {
    Log::warning("navmesh build: no triangles");
    return nullptr;
  }

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants whole cells, rounded to the strict side: height and radius up, climb down. With
  // 0.2 m cell height, 1.9 m of headroom becomes 10 cells and a 0.5 m climb becomes 2.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The setting is the side of a square in cells and Recast wants its area: 8 becomes 64 cells.
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // Given in cells and turned into metres: 6 at 0.2 m cells samples every 1.2 m. Below 0.9 the
  // value becomes 0, which turns the sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  // Bounds of the triangles actually used.
  float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
  // Goes through the indices and not the vertex list, which may still hold non-finite or unused
  // points.
  for (int t : tris)
    for (int a = 0; a < 3; ++a) {
      bmin[a] = std::min(bmin[a], verts[size_t(t) * 3 + size_t(a)]);
      bmax[a] = std::max(bmax[a], verts[size_t(t) * 3 + size_t(a)]);
    }
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Stops before the grid is allocated. A 500 m square at 0.1 m cells is 5000 x 5000, or 25
  // million cells, and is refused; at 0.2 m it is 6.25 million and passes. The cast keeps the
  // product from overflowing int, and the last test limits the height in cells.
  if (cfg.width <= 0 || cfg.height <= 0 || (long long)cfg.width * cfg.height > kMaxCells ||
      (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > float(RC_SPAN_MAX_HEIGHT)) {
    Log::error("navmesh build: geometry too large for one tile at this cell size (" + std::to_string(cfg.width) + " x " +
               std::to_string(cfg.height) + " cells)");
    return nullptr;
  }

  BuildContext ctx;
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::error("navmesh build: out of memory for the height field");
    return nullptr;
  }
  // Starts as "not walkable"; the next call marks only triangles within the slope limit. The
  // others are still rasterized, so they act as obstacles. settleOnSurface uses this array again
  // at the end.
  std::vector<unsigned char> areas(size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    Log::error("navmesh build: rasterizing failed");
    return nullptr;
  }
  // Steps and kerbs up to the climb height stay walkable; ledges and low ceilings do not.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // Holds the open space above the floors, whereas the height field holds the solid parts. The
  // later stages work on this form.
  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    Log::error("navmesh build: compacting the height field failed");
    return nullptr;
  }
  // The height field is no longer needed and can be large, so it is freed early. Clearing the
  // pointer keeps its owner from freeing it again.
  rcFreeHeightField(solid.p);
  solid.p = nullptr;
  // Agents are points on the mesh: shrink the walkable area by their radius.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Log::error("navmesh build: building regions failed");
    return nullptr;
  }
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    Log::error("navmesh build: building contours failed");
    return nullptr;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    Log::error("navmesh build: building polygons failed");
    return nullptr;
  }
  // Adds height detail that the flat polygons lack. It samples chf, which must therefore still be
  // alive here.
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    Log::error("navmesh build: building the detail mesh failed");
    return nullptr;
  }
  // A warning and not an error: the stages worked, but slope, headroom or the agent's radius left
  // no ground.
  if (pmesh->npolys == 0) {
    Log::warning("navmesh build: nothing walkable in the geometry");
    return nullptr;
  }
  // Polygons store their vertices as 16-bit indices, and 0xffff is reserved for "none".
  if (pmesh->nverts >= 0xffff) {
    Log::error("navmesh build: too many vertices for one tile; use a larger cell size");
    return nullptr;
  }
  // One area and one flag for all walkable polygons: the default query filter accepts them.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->areas[i] = 0;
    // Query filters test flag bits against a mask, so a polygon with flag 0 would never be found.
    pmesh->flags[i] = 1;
  }

  dtNavMeshCreateParams params;
  // Zero is the right value for what isn't set below, such as off-mesh connections and the tile's
  // position in the grid.
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike their counterparts in cfg, which count cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  // The polygon vertices are stored in cells from this corner, so bounds and cell sizes must
  // belong to the same mesh.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Log::error("navmesh build: Detour refused the polygon mesh");
    return nullptr;
  }
  // Takes over the block that Detour allocated, so data must not be freed or used after this.
  auto mesh = NavMesh::fromTileData(data, dataSize, s);
  if (!mesh) {
    Log::error("navmesh build: Detour could not load the built tile");
    return nullptr;
  }
  // Needs the loaded tile as well as the source triangles, and must run before the blob is cached.
  settleOnSurface(*mesh, verts, tris, areas, cfg.ch);
  mesh->key = key(geometry, s);
  mesh->milliseconds = msSince(t0);
  return mesh;
}

}  // namespace eng
