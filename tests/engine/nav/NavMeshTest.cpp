/*
 * Bakes navigation meshes, stores them on disk and swaps them under a live agent, checking the
 * result each time. The fixture has already baked the wall world when a test body starts, so a
 * cache file for that geometry and those settings exists. The cache tests ask the builder for the
 * same mesh again and compare its flags, its data and the files on disk. The later ones feed in
 * bad input, replace the mesh an agent stands on, and vary the environment that picks the cache
 * folder.
 */
#include <fstream>
#include <functional>

#include "engine/core/Product.h"
#include "tests/engine/nav/NavTestSupport.h"

using navtest::NavFixture;

namespace {
// Sizes are compared first because this form of std::equal would read past the end of a shorter
// second range. Two empty meshes do not count as the same, so a pair of failed builds cannot pass.
bool sameMesh(const eng::NavMesh& a, const eng::NavMesh& b) {
  auto x = a.data(), y = b.data();
  return x.size() == y.size() && x.size() > 0 && std::equal(x.begin(), x.end(), y.begin());
}
}  // namespace

TEST_F(NavFixture, SecondLoadComesFromTheCacheAndIsTheSameMesh) {
  // The fixture's bake wrote the file.
  const auto geometry = navtest::wallWorld();
  const auto file = eng::NavMeshBuilder::cacheFile(geometry, settings);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(nav->navMesh()->fromCache);
  EXPECT_GT(nav->navMesh()->polygonCount(), 4);

  auto again = eng::NavMeshBuilder::loadOrBuild(geometry, settings);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->fromCache);
  EXPECT_TRUE(sameMesh(*again, *nav->navMesh()));
  auto fresh = eng::NavMeshBuilder::build(geometry, settings);
  EXPECT_TRUE(sameMesh(*fresh, *again));  // builds are deterministic

  // Other settings or other geometry are other files.
  eng::NavMeshSettings wider = settings;
  wider.agentRadius = 0.6f;
  EXPECT_NE(eng::NavMeshBuilder::cacheFile(geometry, wider), file);
  EXPECT_FALSE(eng::NavMeshBuilder::loadOrBuild(geometry, wider)->fromCache);
  auto moved = geometry;
  // A 2 m wide, 1 m high box standing on the floor near a corner; the sizes given are half
  // extents.
  moved.addBox({-7, 0.5f, 7}, {1, 0.5f, 1});
  EXPECT_NE(eng::NavMeshBuilder::cacheFile(moved, settings), file);

  // With the cache off nothing is read or written.
  eng::NavMeshSettings off = settings;
  off.useCache = false;
  off.cacheDir = (cacheDir / "unused").string();
  EXPECT_FALSE(eng::NavMeshBuilder::loadOrBuild(geometry, off)->fromCache);
  EXPECT_FALSE(std::filesystem::exists(cacheDir / "unused"));
}

TEST_F(NavFixture, BundledMeshIsReadFirstAndNeverWritten) {
  const auto geometry = navtest::wallWorld();
  const auto userFile = eng::NavMeshBuilder::cacheFile(geometry, settings);
  const auto shipped = cacheDir / "shipped";
  std::filesystem::create_directories(shipped);
  std::filesystem::copy_file(userFile, shipped / userFile.filename());
  // With the user's copy gone, the shipped file is the one place a cached mesh can come from, so
  // fromCache below proves it was read.
  std::filesystem::remove(userFile);
  eng::NavMeshBuilder::setBundledDirectory(shipped);

  auto mesh = eng::NavMeshBuilder::loadOrBuild(geometry, settings);
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->fromCache);
  EXPECT_EQ(mesh->cacheFile, (shipped / userFile.filename()).string());
  EXPECT_FALSE(std::filesystem::exists(userFile));  // nothing copied to the user's cache

  // A damaged shipped file is passed over: the user's cache is built and used, the shipped
  // file left as it was.
  std::ofstream(shipped / userFile.filename(), std::ios::trunc) << "not a mesh";
  mesh = eng::NavMeshBuilder::loadOrBuild(geometry, settings);
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->fromCache);
  EXPECT_TRUE(std::filesystem::exists(userFile));
  // The text "not a mesh" is 10 bytes long; a mesh written over it would change the size.
  EXPECT_EQ(std::filesystem::file_size(shipped / userFile.filename()), 10u);
  // The directory is not part of the fixture, so it is cleared here to keep later tests from
  // reading a folder that is deleted with this one.
  eng::NavMeshBuilder::setBundledDirectory({});
}

TEST_F(NavFixture, DamagedCacheFilesAreRebuiltWithAWarning) {
  const auto geometry = navtest::wallWorld();
  const auto file = eng::NavMeshBuilder::cacheFile(geometry, settings);
  const auto good = eng::NavMeshBuilder::loadOrBuild(geometry, settings);
  ASSERT_TRUE(good && good->fromCache);
  // Measured on the intact file and used for each damage below. It stays right because every round
  // ends with the file written again by a rebuild that gives the same mesh.
  const auto size = std::filesystem::file_size(file);

  struct Damage {
    const char* label;
    std::function<void()> apply;
  };
  // Opening for both reading and writing keeps the rest of the file. XOR with a nonzero value
  // changes the byte whatever it was, and the second seek is needed to go from reading to writing
  // at the same place. The file keeps its length, so a size check alone would not notice.
  auto flipByteAt = [&](std::uintmax_t at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(std::streamoff(at));
    char c = 0;
    f.read(&c, 1);
    c = char(c ^ 0x5a);
    f.seekp(std::streamoff(at));
    f.write(&c, 1);
  };
  const std::vector<Damage> damages = {
      {"a flipped byte in the tile", [&] { flipByteAt(size / 2); }},
      {"a flipped byte in the key", [&] { flipByteAt(16); }},
      {"truncated", [&] { std::filesystem::resize_file(file, size - 100); }},
      {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
      {"grown", [&] { std::ofstream(file, std::ios::app) << "trailing"; }},
      {"not ours", [&] { std::ofstream(file, std::ios::trunc) << std::string(4096, 'x'); }},
  };
  for (const Damage& d : damages) {
    d.apply();
    // Cleared in each round, or the warning from the round before would satisfy the check below.
    eng::Log::clear();
    auto mesh = eng::NavMeshBuilder::loadOrBuild(geometry, settings);
    ASSERT_TRUE(mesh) << d.label;
    EXPECT_FALSE(mesh->fromCache) << d.label;
    // A missing file also gives fromCache == false; this flag tells that a file was found and
    // refused.
    EXPECT_TRUE(mesh->cacheRejected) << d.label;
    EXPECT_TRUE(eng::Log::contains("building again")) << d.label;
    EXPECT_TRUE(sameMesh(*mesh, *good)) << d.label;
    // The rebuild rewrote the file: next time it loads again.
    EXPECT_TRUE(eng::NavMeshBuilder::loadOrBuild(geometry, settings)->fromCache) << d.label;
  }

  // A cache folder that cannot be created: built anyway, with a warning.
  std::ofstream(cacheDir / "blocker") << "a file where a folder should be";
  eng::NavMeshSettings blocked = settings;
  // The parent of this path is a regular file, so no folder can be made below it.
  blocked.cacheDir = (cacheDir / "blocker" / "navmesh").string();
  eng::Log::clear();
  auto mesh = eng::NavMeshBuilder::loadOrBuild(geometry, blocked);
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(eng::Log::contains("could not be written"));
}

TEST_F(NavFixture, UnusableInputGivesNoMeshAndKeepsTheOldOne) {
  auto current = nav->navMesh();
  eng::NavGeometry empty;
  EXPECT_FALSE(nav->bake(empty, settings));
  // Compares pointers: the system must still hold the very same mesh, not an equal one baked
  // again.
  EXPECT_EQ(nav->navMesh(), current);

  eng::NavMeshSettings bad = settings;
  bad.cellSize = 0.0f;
  EXPECT_FALSE(eng::NavMeshBuilder::build(navtest::wallWorld(), bad));
  bad = settings;
  // Every ordered comparison with NaN is false, so a check such as "slope < 0" lets it through; it
  // needs a case of its own.
  bad.agentMaxSlope = NAN;
  EXPECT_FALSE(eng::NavMeshBuilder::build(navtest::wallWorld(), bad));

  // Bad triangles are skipped, the rest builds.
  auto g = navtest::wallWorld();
  // Two triangles: one with an index past the last vertex, one with a negative index.
  g.indices.insert(g.indices.end(), {0, 1, 99999, -1, 2, 3});
  g.vertices.push_back({NAN, 0, 0});
  // The third bad triangle has valid indices but uses the NaN vertex just added as the last one,
  // so the vertex must be pushed first.
  g.indices.insert(g.indices.end(), {0, 1, int(g.vertices.size()) - 1});
  eng::Log::clear();
  auto mesh = eng::NavMeshBuilder::build(g, settings);
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(eng::Log::contains("skipped 3 triangle(s)"));

  // A wall-only world has nothing to walk on.
  eng::NavGeometry wall;
  // Its only level surface is the top, a strip 0.2 m wide at y = 10.
  wall.addBox({0, 5, 0}, {0.1f, 5, 5});
  EXPECT_FALSE(eng::NavMeshBuilder::build(wall, settings));

  // Too big for one tile at this cell size.
  eng::NavGeometry huge;
  huge.addBox({0, -0.5f, 0}, {5000, 0.5f, 5000});
  EXPECT_FALSE(eng::NavMeshBuilder::build(huge, settings));
  EXPECT_TRUE(eng::Log::contains("too large"));
}

TEST_F(NavFixture, MeshSwapReplacesAgentsAndBoxWindingIsWalkable) {
  // A rotated box is as walkable as an axis-aligned one: the winding follows the rotation.
  eng::NavGeometry tilted;
  tilted.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, eng::quatFromEuler({0, 30, 0}));
  auto mesh = eng::NavMeshBuilder::build(tilted, settings);
  ASSERT_TRUE(mesh);

  eng::NavMeshAgent* a = makeAgent({-5, 0, 0});
  frames(1);
  a->setDestination({5, 0, 0});
  // The way round the wall is at least 16 m: 7.5 m to its corner at (-0.5, 6), 1 m along its end
  // and 7.5 m back. Straight across is 10 m, so the drop checked below is more than 5 m.
  const float around = a->remainingDistance();
  nav->setNavMesh(mesh);
  EXPECT_TRUE(a->isOnNavMesh());
  // The old path belonged to the replaced mesh, so the destination has to be set again.
  EXPECT_FALSE(a->hasPath());
  ASSERT_TRUE(a->setDestination({5, 0, 0}));
  EXPECT_LT(a->remainingDistance(), around - 5.0f);  // no wall now
  nav->setNavMesh(nullptr);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->setDestination({5, 0, 0}));
  frames(2);  // no mesh: the step does nothing, and nothing breaks
}

TEST_F(NavFixture, CacheFolderComesFromSettingsThenEnvironment) {
  eng::Product::setName("Veltram");  // the folder and the variable are named after the product
  struct Case {
    const char* settingsDir;
    const char* veltram;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/s/dir", "/v", "/x", "/h", "/s/dir"},
      {"", "/v", "/x", "/h", "/v/navmesh"},
      {"", "", "/x", "/h", "/x/veltram/navmesh"},
      {"", "", "relative/x", "/h", "/h/.cache/veltram/navmesh"},  // XDG paths must be absolute
      {"", "", "", "", ""},                                       // nowhere: no cache
  };
  const char* home = std::getenv("HOME");
  // Copied at once, since the pointer from getenv may no longer be valid after the setenv calls
  // below.
  const std::string savedHome = home ? home : "";
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  for (const Case& c : cases) {
    auto set = [](const char* name, const char* v) {
      if (*v) ::setenv(name, v, 1);
      else ::unsetenv(name);
    };
    set("VELTRAM_CACHE_DIR", c.veltram);
    set("XDG_CACHE_HOME", c.xdg);
    set("HOME", c.home);
    // Fresh settings, because the fixture's own cacheDir would win in every row.
    eng::NavMeshSettings s;
    s.cacheDir = c.settingsDir;
    EXPECT_EQ(eng::NavMeshBuilder::cacheDirectory(s).string(), c.expected) << c.expected;
  }
  ::unsetenv("XDG_CACHE_HOME");

  // No folder at all: still builds, nothing written.
  ::unsetenv("VELTRAM_CACHE_DIR");
  ::unsetenv("HOME");
  eng::NavMeshSettings nowhere;
  auto mesh = eng::NavMeshBuilder::loadOrBuild(navtest::wallWorld(), nowhere);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->cacheFile, "");
  // These two variables belong to the whole process and are put back. VELTRAM_CACHE_DIR is not, as
  // SetUp sets it for each test.
  if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
  if (!savedXdg.empty()) ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
}
