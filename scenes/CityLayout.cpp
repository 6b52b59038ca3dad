/*
 * Builds a whole city as plain data from a few settings, with random choices drawn from generators
 * seeded by the settings' seed. MakeCityLayout limits the settings, lays out the street grid and
 * its blocks, then passes one CityLayout through the plan functions, which append buildings,
 * trees, lamps and other parts to it. Order matters: the grid comes first, and street furniture
 * comes last because it reads the blocks, harbour, hero start and runway. Ground rectangles are
 * flat, so their y holds world z, while vec3 points use y for height.
 */
#include "scenes/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/MathUtil.h"

namespace Scenes {

namespace {

constexpr float kAlley = 2.4f;       // gap between neighbouring buildings
constexpr float kStairSlope = 35.0f;  // degrees

// Landmark blocks (column, row). The hero starts beside the park looking up the street between
// it and the tower, toward the harbour.
constexpr int kParkI = 1, kParkJ = 1;
constexpr int kTowerI = 2, kTowerJ = 2;
// Indexes count from 0, so a landmark exists only when the grid reaches it: the park needs 2 by 2
// blocks, the tower 3 by 3, and the car park 4 columns by 2 rows.
constexpr int kCarParkI = 3, kCarParkJ = 1;

// Each draw advances the engine, so adding, removing or reordering a call changes every later
// result from the same generator. The engine's sequence is fixed by the C++ standard but the
// distributions are not, so another standard library may build a different city from the same
// seed.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : e_(seed) {}
  float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(e_); }
  int range(int lo, int hiExclusive) {
    // The distribution includes both ends, hence the - 1: range(8, 20) gives 8 to 19. An empty
    // range returns lo without using up a draw.
    return hiExclusive <= lo ? lo : std::uniform_int_distribution<int>(lo, hiExclusive - 1)(e_);
  }
  bool chance(float p) { return range(0.0f, 1.0f) < p; }
  // The list must hold at least one element, since an empty one would still be indexed at 0.
  template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(range(0, int(v.size())))]; }

private:
  std::mt19937_64 e_;
};

// Folds two numbers into the seed so that each use gets its own stream. Blocks pass column + 1 and
// row + 1, which stay within 1 to 12, so the park's 77 and the woods' 91 never repeat a block's
// pair. Unsigned overflow simply wraps here.
std::uint64_t mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  std::uint64_t h = seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The lists are function statics, so the returned reference stays valid. Keep each one non-empty,
// because pick and planTower index into it.
const std::vector<glm::vec4>& palette(BuildingKind k) {
  static const std::vector<glm::vec4> office = {rgb(0.72f, 0.72f, 0.70f), rgb(0.60f, 0.64f, 0.68f), rgb(0.78f, 0.74f, 0.66f),
                                                rgb(0.55f, 0.58f, 0.62f), rgb(0.82f, 0.80f, 0.76f)};
  static const std::vector<glm::vec4> flats = {rgb(0.62f, 0.33f, 0.26f), rgb(0.76f, 0.48f, 0.34f), rgb(0.86f, 0.80f, 0.66f),
                                               rgb(0.88f, 0.76f, 0.52f), rgb(0.84f, 0.62f, 0.52f), rgb(0.66f, 0.72f, 0.64f),
                                               rgb(0.70f, 0.42f, 0.32f)};
  static const std::vector<glm::vec4> shops = {rgb(0.90f, 0.88f, 0.84f), rgb(0.66f, 0.76f, 0.82f), rgb(0.80f, 0.64f, 0.38f),
                                               rgb(0.72f, 0.80f, 0.70f)};
  static const std::vector<glm::vec4> tower = {rgb(0.50f, 0.56f, 0.62f)};
  switch (k) {
    case BuildingKind::Office: return office;
    case BuildingKind::Apartment: return flats;
    case BuildingKind::Shop: return shops;
    case BuildingKind::Tower: return tower;
  }
  return office;
}

// Sides of a rectangle: 0 west (-x), 1 east (+x), 2 south (-z), 3 north (+z).
float sideCoord(const Rect& r, int side) {
  switch (side) {
    case 0: return r.min.x;
    case 1: return r.max.x;
    case 2: return r.min.y;
    default: return r.max.y;
  }
}

// Outer parcel edges are copied from the lot, while inner cuts lie far from it, so the small
// tolerance is enough to tell a street side from an alley side.
bool touches(const Rect& parcel, const Rect& lot, int side) { return std::abs(sideCoord(parcel, side) - sideCoord(lot, side)) < 0.01f; }

// Puts a stair beside wall `side` of `b`, rising from its street end; false when it does not fit.
bool planStair(Building& b, int side, bool fromLow, float base) {
  const Rect& f = b.footprint;
  float h = b.height;
  // Horizontal length needed to climb h at the fixed slope: a height of 7 needs about 10, so with
  // landing and margins the wall must be at least 13.2 long.
  float run = h / std::tan(kStairSlope * eng::kDegToRad);
  bool alongZ = side <= 1;  // a west or east wall runs along z
  float wallLo = alongZ ? f.min.y : f.min.x, wallHi = alongZ ? f.max.y : f.max.x;
  const float landing = 2.0f, margin = 0.6f;
  // Nothing in b has changed yet, so a building whose wall is too short just goes without a stair.
  if (wallHi - wallLo < run + landing + 2 * margin) return false;
  Stair& s = b.stair;
  float out = (side == 0 || side == 2) ? -1.0f : 1.0f;
  float wall = sideCoord(f, side);
  float across = wall + out * (s.width * 0.5f + 0.05f);  // the stair's centre line beside the wall
  float start = fromLow ? wallLo + margin : wallHi - margin;
  float dir = fromLow ? 1.0f : -1.0f;
  float end = start + dir * run;
  float landEnd = end + dir * landing;
  // Lets the rest work in distances along the wall, whichever axis the wall runs on.
  auto point = [&](float along, float y) { return alongZ ? glm::vec3(across, y, along) : glm::vec3(along, y, across); };
  s.bottom = point(start, base);
  s.top = point(end, base + h);
  // The stair may climb toward lower coordinates and the wall may face either way, so both pairs
  // are sorted to keep the Rect's min below its max.
  float a0 = std::min(end, landEnd), a1 = std::max(end, landEnd);
  // The landing starts at the wall itself, covering the 0.05 gap left beside the stair.
  float c0 = std::min(wall, wall + out * (s.width + 0.05f)), c1 = std::max(wall, wall + out * (s.width + 0.05f));
  s.landing = alongZ ? Rect{{c0, a0}, {c1, a1}} : Rect{{a0, c0}, {a1, c1}};
  s.landingHeight = base + h;
  b.hasStair = true;
  return true;
}

void planBlockBuildings(CityLayout& L, const Block& blk) {
  const CitySettings& s = L.settings;
  // A generator per block means that a change in how one block draws leaves the others as they
  // were.
  Rng rng(mix(s.seed, std::uint64_t(blk.i) + 1, std::uint64_t(blk.j) + 1));
  const Rect& lot = blk.lot;
  const Block* tower = L.blockAt(kTowerI, kTowerJ);
  // Without a tower block the distance is 0, so every block is planned as downtown.
  float dist = tower ? glm::length(blk.area.center() - tower->area.center()) : 0.0f;
  float t = std::clamp(dist / 220.0f, 0.0f, 1.0f);  // 0 downtown, 1 at the edge

  auto cuts = [&](float lo, float hi) {
    // Short spans always get two parts and skip the random draw.
    int n = (hi - lo) > 50.0f && rng.chance(0.35f) ? 3 : 2;
    std::vector<float> c{lo};
    // Each cut moves by at most 8% of a part, so cuts stay in ascending order. A span of 60 in two
    // parts is cut at 30, give or take 2.4.
    for (int k = 1; k < n; ++k) c.push_back(lo + (hi - lo) * float(k) / float(n) + rng.range(-0.08f, 0.08f) * (hi - lo) / float(n));
    c.push_back(hi);
    return c;
  };
  std::vector<float> xs = cuts(lot.min.x, lot.max.x), zs = cuts(lot.min.y, lot.max.y);
  int nx = int(xs.size()) - 1, nz = int(zs.size()) - 1;
  for (int a = 0; a < nx; ++a)
    for (int c = 0; c < nz; ++c) {
      if (nx == 3 && nz == 3 && a == 1 && c == 1) continue;  // a courtyard in the middle
      Rect parcel{{xs[size_t(a)], zs[size_t(c)]}, {xs[size_t(a) + 1], zs[size_t(c) + 1]}};
      Building b;
      b.name = "Building_" + std::to_string(blk.i) + "_" + std::to_string(blk.j) + "_" + std::to_string(a) + std::to_string(c);
      float roll = rng.range(0.0f, 1.0f);
      // The bands change at distances of 77 and 154 from the tower. Offices thin out from 65% to
      // 20% to none, and shops appear only from the second band on.
      if (t < 0.35f) b.kind = roll < 0.65f ? BuildingKind::Office : BuildingKind::Apartment;
      else if (t < 0.7f) b.kind = roll < 0.2f ? BuildingKind::Office : roll < 0.75f ? BuildingKind::Apartment : BuildingKind::Shop;
      else b.kind = roll < 0.55f ? BuildingKind::Apartment : BuildingKind::Shop;
      switch (b.kind) {
        // Beside the tower, where t is 0, this gives 12 to 18 floors.
        case BuildingKind::Office: b.floors = std::clamp(int(std::round(6 + (1 - t) * 9 + rng.range(-3.0f, 3.0f))), 4, 18); break;
        // At t = 0 this gives 6 to 9 floors; at t = 1 the low end would round to 2 and is raised
        // to 3.
        case BuildingKind::Apartment: b.floors = std::clamp(int(std::round(3 + (1 - t) * 4 + rng.range(-1.5f, 2.0f))), 3, 9); break;
        default: b.floors = rng.chance(0.7f) ? 2 : 3; break;
      }
      b.height = float(b.floors) * s.floorHeight + 0.4f;
      b.base = s.kerbHeight;
      b.color = rng.pick(palette(b.kind));
      float shade = rng.range(0.92f, 1.05f);
      // Only the colour is scaled and alpha is put back to 1. The brightest channel, 0.90, reaches
      // 0.945, so no limit is needed.
      b.color = glm::vec4(glm::vec3(b.color) * shade, 1.0f);
      b.trim = b.kind == BuildingKind::Apartment ? rgb(0.93f, 0.91f, 0.86f) : glm::vec4(glm::vec3(b.color) * 0.7f, 1.0f);

      float inset[4];
      // Street sides stay flush with the lot. Each inner side gives up half an alley, so two
      // neighbours stand 2.4 apart.
      for (int side = 0; side < 4; ++side) inset[side] = touches(parcel, lot, side) ? 0.0f : kAlley * 0.5f;
      // Low buildings may get a stair up an alley wall that starts at a street.
      int stairSide = -1;
      bool fromLow = true;
      if (b.floors <= 3 && rng.chance(0.55f)) {
        for (int side = 0; side < 4 && stairSide < 0; ++side) {
          if (touches(parcel, lot, side)) continue;
          // The ends of a west or east wall lie south and north; those of a south or north wall
          // lie west and east.
          int lowEnd = side <= 1 ? 2 : 0, highEnd = side <= 1 ? 3 : 1;
          if (touches(parcel, lot, lowEnd)) { stairSide = side; fromLow = true; }
          else if (touches(parcel, lot, highEnd)) { stairSide = side; fromLow = false; }
        }
        // Pulls the wall back to make room for the stair, leaving 1.2 + 2.6 = 3.8 up to the parcel
        // edge. This must come before the footprint, which planStair measures.
        if (stairSide >= 0) inset[stairSide] += 2.6f;
      }
      b.footprint = {{parcel.min.x + inset[0], parcel.min.y + inset[2]}, {parcel.max.x - inset[1], parcel.max.y - inset[3]}};
      // Parcels that end up too narrow stay empty. All their draws are already made, so later
      // parcels in the block do not change.
      if (b.footprint.size().x < 8.0f || b.footprint.size().y < 8.0f) continue;
      if (stairSide >= 0) planStair(b, stairSide, fromLow, b.base);
      L.buildings.push_back(b);
    }
}

void planTower(CityLayout& L, const Block& blk) {
  Building b;
  b.name = "Tower";
  b.kind = BuildingKind::Tower;
  glm::vec2 c = blk.lot.center();
  b.footprint = {c - glm::vec2(14.0f), c + glm::vec2(14.0f)};
  b.floors = 24;
  b.height = float(b.floors) * L.settings.floorHeight + 0.4f;
  b.base = L.settings.kerbHeight;
  b.color = palette(BuildingKind::Tower)[0];
  b.trim = rgb(0.80f, 0.82f, 0.84f);
  L.buildings.push_back(b);
}

void planCarPark(CityLayout& L, const Block& blk) {
  const CitySettings& s = L.settings;
  CarPark& p = L.carPark;
  const Rect& lot = blk.lot;
  p.lower = {{lot.min.x, lot.min.y + 24.0f}, lot.max};
  // The upper deck leaves a strip 30 wide uncovered on the west of the lower one, where the second
  // ramp climbs.
  p.upper = {{lot.min.x + 30.0f, p.lower.min.y}, p.lower.max};
  float x1 = lot.min.x + 5.0f;
  p.rampFrom = {x1, s.kerbHeight, lot.min.y + 2.0f};
  p.rampTo = {x1, p.lowerTop, p.lower.min.y};
  float z2 = p.lower.max.y - 4.5f;
  // Runs 22 eastward near the north edge and ends exactly at the upper deck's west edge. The first
  // ramp also runs 22, northward from the open ground.
  p.ramp2From = {lot.min.x + 8.0f, p.lowerTop, z2};
  p.ramp2To = {p.upper.min.x, p.upperTop, z2};
  // Both ledges face the open ground south of the decks.
  p.ledgeYaw = 180.0f;
  p.ledgeLow = {lot.min.x + 19.0f, p.lowerTop, p.lower.min.y + 0.35f};
  p.ledgeHigh = {p.upper.min.x + 14.0f, p.upperTop, p.upper.min.y + 0.35f};
}

void planPark(CityLayout& L, const Block& blk) {
  Park& p = L.park;
  p.area = blk.lot;
  glm::vec2 c = p.area.center();
  p.fountain = c;
  const float w = 3.0f;
  // Paths come before the trees because clear() tests against them. They may overlap where they
  // cross.
  p.paths.push_back({{p.area.min.x, c.y - w / 2}, {p.area.max.x, c.y + w / 2}});
  p.paths.push_back({{c.x - w / 2, p.area.min.y}, {c.x + w / 2, p.area.max.y}});
  Rect ring = p.area.inset(7.0f);
  const float rw = 2.4f;
  p.paths.push_back({ring.min, {ring.max.x, ring.min.y + rw}});
  p.paths.push_back({{ring.min.x, ring.max.y - rw}, ring.max});
  p.paths.push_back({ring.min, {ring.min.x + rw, ring.max.y}});
  p.paths.push_back({{ring.max.x - rw, ring.min.y}, ring.max});
  for (float d : {-12.0f, 12.0f}) {
    // The last value is the yaw: 180 faces south and 270 faces west, so each bench looks at the
    // path it stands beside.
    p.benches.push_back({c.x + d, c.y + w / 2 + 0.7f, 180.0f});
    p.benches.push_back({c.x + w / 2 + 0.7f, c.y + d, 270.0f});
  }

  Rng rng(mix(L.settings.seed, 77, 1));
  auto clear = [&](glm::vec2 q, float r) {
    if (!p.area.inset(1.5f).contains(q)) return false;
    if (glm::length(q - p.fountain) < p.fountainRadius + 4.0f) return false;
    for (const Rect& path : p.paths)
      if (Rect{path.min - glm::vec2(r), path.max + glm::vec2(r)}.contains(q)) return false;
    // Only park trees are in the list at this point, since the streets and woods are planted
    // later.
    for (const Tree& t : L.trees)
      if (glm::length(glm::vec2(t.base.x, t.base.z) - q) < 5.5f) return false;
    return true;
  };
  int placed = 0;
  // The cap on tries ends the loop when a small park has no room for 38 trees; it then simply gets
  // fewer.
  for (int tries = 0; tries < 600 && placed < 38; ++tries) {
    glm::vec2 q{rng.range(p.area.min.x, p.area.max.x), rng.range(p.area.min.y, p.area.max.y)};
    if (!clear(q, 2.2f)) continue;
    Tree t;
    t.kind = rng.chance(0.3f) ? 1 : 0;
    t.height = rng.range(5.5f, 9.0f);
    t.crown = rng.range(2.0f, 3.2f);
    t.base = {q.x, L.settings.kerbHeight + 0.05f, q.y};
    L.trees.push_back(t);
    ++placed;
  }
}

// Is there a block's pavement at this point (else street or outskirts at ground level)?
float groundHeightAt(const CityLayout& L, glm::vec2 q) {
  for (const Block& b : L.blocks)
    if (b.area.contains(q)) return L.settings.kerbHeight;
  if (L.harbour.promenade.contains(q)) return L.settings.kerbHeight;
  return 0.0f;
}

void planStreetFurniture(CityLayout& L) {
  const CitySettings& s = L.settings;
  const float half = s.streetWidth * 0.5f;
  auto addLamp = [&](glm::vec2 q, glm::vec2 arm) {
    // Keeps lamps off the hero's starting spot, so heroStart must be set before this runs.
    if (glm::length(q - glm::vec2(L.heroStart.x, L.heroStart.z)) < 4.0f) return;
    L.lamps.push_back({{q.x, groundHeightAt(L, q), q.y}, arm});
  };
  const float seg = s.blockSize;
  // Streets along z (constant x), then along x, a segment between each pair of crossings.
  for (float x : L.streetX)
    for (size_t j = 0; j + 1 < L.streetZ.size(); ++j) {
      float z0 = L.streetZ[j] + half;
      // Lamps alternate between the two sides, at 10, 26, 42 and 58 along the block, with their
      // arms pointing over the street.
      for (float a : {10.0f, 42.0f}) addLamp({x - half - 0.5f, z0 + a}, {1, 0});
      for (float a : {26.0f, 58.0f}) addLamp({x + half + 0.5f, z0 + a}, {-1, 0});
    }
  for (float z : L.streetZ)
    for (size_t i = 0; i + 1 < L.streetX.size(); ++i) {
      float x0 = L.streetX[i] + half;
      for (float a : {10.0f, 42.0f}) addLamp({x0 + a, z - half - 0.5f}, {0, 1});
      for (float a : {26.0f, 58.0f}) addLamp({x0 + a, z + half + 0.5f}, {0, -1});
      // Street trees between the lamps on both sides.
      for (float a : {18.0f, 34.0f, 50.0f}) {
        // Keeps trees at least 4 short of the next crossing: with blocks of 30, only the one at 18
        // is planted. The offsets fall 8 from the nearest lamps.
        if (a > seg - 4.0f) continue;
        for (float side : {-1.0f, 1.0f}) {
          glm::vec2 q{x0 + a, z + side * (half + 1.4f)};
          Tree t;
          t.height = 6.5f;
          t.crown = 2.1f;
          t.base = {q.x, groundHeightAt(L, q) + 0.0f, q.y};
          L.trees.push_back(t);
        }
      }
    }
  // The promenade along the quay.
  for (float x = L.city.min.x + 8.0f; x < L.city.max.x - 4.0f; x += 24.0f) addLamp({x, L.harbour.quayZ - 1.2f}, {0, -1});

  // Woods on the outskirts: clumps of pines and broadleaves, with a few loners between.
  Rng rng(mix(s.seed, 91, 3));
  Rect keepClear{L.city.min - glm::vec2(12.0f), L.city.max + glm::vec2(12.0f, 40.0f)};
  auto plant = [&](glm::vec2 q, bool pine) {
    // Points rejected here draw no height or crown, so changing these bounds can alter all the
    // woods that follow.
    if (keepClear.contains(q) || !L.land.inset(4.0f).contains(q)) return;
    Tree t;
    t.kind = pine ? 1 : 0;
    t.height = rng.range(7.0f, 13.0f);
    t.crown = rng.range(2.2f, 3.6f);
    t.base = {q.x, 0.0f, q.y};
    // Drawn like the others, so the woods elsewhere stay where they were; none on the airstrip.
    if (!L.airfield.runway.inset(-15.0f).contains(q)) L.trees.push_back(t);
  };
  for (int c = 0; c < 26; ++c) {
    glm::vec2 centre{rng.range(L.land.min.x, L.land.max.x), rng.range(L.land.min.y, L.land.max.y)};
    bool pines = rng.chance(0.6f);
    int count = rng.range(8, 20);
    // A pine clump is all pines and skips the last draw, while a broadleaf clump gets about one
    // pine in five.
    for (int k = 0; k < count; ++k) plant(centre + glm::vec2(rng.range(-22.0f, 22.0f), rng.range(-22.0f, 22.0f)), pines || rng.chance(0.2f));
  }
  for (int k = 0; k < 120; ++k) plant({rng.range(L.land.min.x, L.land.max.x), rng.range(L.land.min.y, L.land.max.y)}, rng.chance(0.5f));
}

void planHarbour(CityLayout& L) {
  const CitySettings& s = L.settings;
  Harbour& h = L.harbour;
  // MakeCityLayout uses the same sum for the land's north edge. Change both together, or land and
  // water no longer meet.
  h.quayZ = L.city.max.y + s.promenadeWidth;
  h.promenade = {{L.city.min.x, L.city.max.y}, {L.city.max.x, h.quayZ}};
  h.water = {{L.land.min.x, h.quayZ}, {L.land.max.x, h.quayZ + s.harbourLength}};
  h.farShore = {{L.land.min.x, h.water.max.y}, {L.land.max.x, h.water.max.y + 120.0f}};
  // There is at least one block, hence at least two streets, so both indexes are valid.
  for (int k : {1, int(L.streetX.size()) - 2}) {
    float x = L.streetX[size_t(k)];
    h.piers.push_back({{x - 4.0f, h.quayZ - 0.5f}, {x + 4.0f, h.quayZ + 60.0f}});
  }
  // Uses the fourth street, or the last one on a smaller grid.
  float sx = L.streetX[size_t(std::min<int>(3, int(L.streetX.size()) - 1))];
  h.slipwayTop = {sx, s.kerbHeight, h.quayZ};
  float drop = s.kerbHeight - (s.waterLevel - 2.8f);
  // The ramp goes on to 2.8 below the water level at 15 degrees: a drop of 4 takes about 14.9 of
  // length.
  h.slipwayBottom = {sx, s.waterLevel - 2.8f, h.quayZ + drop / std::tan(15.0f * eng::kDegToRad)};
}

}  // namespace

// Returns null when the grid has no such block. The pointer refers into blocks, so do not keep it
// across changes to that vector.
const Block* CityLayout::blockAt(int i, int j) const {
  for (const Block& b : blocks)
    if (b.i == i && b.j == j) return &b;
  return nullptr;
}

CityLayout MakeCityLayout(const CitySettings& settingsIn) {
  CityLayout L;
  // A reference, so the limited values are stored in the layout, where the plan functions read
  // them.
  CitySettings& s = L.settings;
  s = settingsIn;
  s.blocksX = std::clamp(s.blocksX, 1, 12);
  s.blocksZ = std::clamp(s.blocksZ, 1, 12);
  s.blockSize = std::clamp(s.blockSize, 30.0f, 200.0f);
  s.streetWidth = std::clamp(s.streetWidth, 4.0f, 30.0f);
  // Uses the block size limited above, so that must come first. Its minimum of 30 gives an upper
  // bound of 6, and pavements on both sides leave at least 60% of the block as lot.
  s.pavementWidth = std::clamp(s.pavementWidth, 1.0f, s.blockSize * 0.2f);

  const float pitch = s.blockSize + s.streetWidth, half = s.streetWidth * 0.5f;
  // One more street than blocks, centred on the origin: four blocks with a pitch of 80 put streets
  // at -160, -80, 0, 80 and 160.
  for (int i = 0; i <= s.blocksX; ++i) L.streetX.push_back((float(i) - float(s.blocksX) * 0.5f) * pitch);
  for (int j = 0; j <= s.blocksZ; ++j) L.streetZ.push_back((float(j) - float(s.blocksZ) * 0.5f) * pitch);
  L.city = {{L.streetX.front() - half, L.streetZ.front() - half}, {L.streetX.back() + half, L.streetZ.back() + half}};
  float quayZ = L.city.max.y + s.promenadeWidth;
  // Outskirts surround the city on the west, south and east; to the north the land stops at the
  // quay.
  L.land = {L.city.min - glm::vec2(s.outskirts), {L.city.max.x + s.outskirts, quayZ}};

  for (int j = 0; j < s.blocksZ; ++j)
    for (int i = 0; i < s.blocksX; ++i) {
      Block b;
      b.i = i;
      b.j = j;
      b.area = {{L.streetX[size_t(i)] + half, L.streetZ[size_t(j)] + half}, {L.streetX[size_t(i) + 1] - half, L.streetZ[size_t(j) + 1] - half}};
      b.lot = b.area.inset(s.pavementWidth);
      if (i == kParkI && j == kParkJ) b.use = BlockUse::Park;
      else if (i == kTowerI && j == kTowerJ) b.use = BlockUse::Tower;
      else if (i == kCarParkI && j == kCarParkJ) b.use = BlockUse::CarPark;
      L.blocks.push_back(b);
    }

  planHarbour(L);
  // The plan functions hold references to these blocks, so they must not add to or remove from
  // L.blocks.
  for (const Block& b : L.blocks) {
    switch (b.use) {
      case BlockUse::Buildings: planBlockBuildings(L, b); break;
      case BlockUse::Tower: planTower(L, b); break;
      case BlockUse::CarPark: planCarPark(L, b); break;
      case BlockUse::Park: planPark(L, b); break;
    }
  }

  // The hero starts on the park's east pavement, looking north up the street to the harbour.
  if (const Block* park = L.blockAt(kParkI, kParkJ)) {
    L.heroStart = {park->area.max.x - 1.6f, s.kerbHeight, park->area.min.y + 4.0f};
  } else {
    // A grid too small for the park starts the hero at ground level just outside the south-west
    // corner.
    L.heroStart = {L.city.min.x - 3.0f, 0.0f, L.city.min.y - 3.0f};
  }
  L.heroYaw = 0.0f;
  // The airstrip between the city's south edge and the hills, short of the hills at both ends.
  const float runwayZ = L.city.min.y - 55.0f, runwayHalfWidth = 18.0f, endMargin = 110.0f;
  // The strip covers 37 to 73 south of the city's edge.
  L.airfield.runway = {{L.land.min.x + endMargin, runwayZ - runwayHalfWidth}, {L.land.max.x - endMargin, runwayZ + runwayHalfWidth}};
  // The plane waits near the west end, facing east along the strip.
  L.airfield.planeStart = {L.airfield.runway.min.x + 15.0f, 0.0f, runwayZ};
  L.airfield.planeYaw = 90.0f;
  planStreetFurniture(L);
  return L;
}

}  // namespace Scenes
