#pragma once
// The city's plan, made from a seed before any object exists: a grid of streets and blocks,
// the buildings on each block, a park, a car park with two ledges, the harbour, street lamps and
// trees, and the hero's start. Pure data, so the same seed always gives the same city (and the
// navigation mesh cache keeps hitting).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Scenes {

// An axis-aligned rectangle in the ground plane (x, z).
struct Rect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  Rect inset(float d) const { return {min + glm::vec2(d), max - glm::vec2(d)}; }
};

struct CitySettings {
  std::uint64_t seed = 20261223;
  int blocksX = 5;
  int blocksZ = 4;
  float blockSize = 64.0f;      // kerb to kerb
  float streetWidth = 10.0f;    // kerb to kerb
  float pavementWidth = 3.5f;
  float kerbHeight = 0.15f;
  float floorHeight = 3.2f;
  float outskirts = 150.0f;     // grass beyond the outer streets
  float promenadeWidth = 14.0f; // between the last street and the quay edge
  float harbourLength = 170.0f; // quay edge to the far shore
  float waterLevel = -1.2f;
  float harbourFloor = -7.0f;
};

enum class BlockUse { Buildings, Park, Tower, CarPark };

struct Block {
  int i = 0, j = 0;
  Rect area;  // kerb to kerb: pavement ring and lot
  Rect lot;   // inside the pavement
  BlockUse use = BlockUse::Buildings;
};

enum class BuildingKind { Office, Apartment, Shop, Tower };

// A straight flight of stairs beside a wall from the pavement to a roof, with a landing at the
// top; its collider is a ramp under the steps.
struct Stair {
  glm::vec3 bottom{0.0f}, top{0.0f};  // middle of the lowest and highest step edges
  float width = 1.8f;
  Rect landing;
  float landingHeight = 0.0f;
};

struct Building {
  std::string name;
  Rect footprint;
  float base = 0.0f;    // ground it stands on
  float height = 0.0f;  // roof top above the base
  int floors = 1;
  BuildingKind kind = BuildingKind::Office;
  glm::vec4 color{1.0f};
  glm::vec4 trim{1.0f};
  bool hasStair = false;
  Stair stair;
};

// Two open decks joined by ramps; gaps in the parapets are the ledges.
struct CarPark {
  Rect lower, upper;  // deck footprints
  float lowerTop = 4.5f, upperTop = 9.0f;
  glm::vec3 rampFrom{0.0f}, rampTo{0.0f};    // street to the lower deck
  glm::vec3 ramp2From{0.0f}, ramp2To{0.0f};  // lower deck to the upper deck
  float rampWidth = 6.0f;
  glm::vec3 ledgeLow{0.0f}, ledgeHigh{0.0f};  // edge points facing off (yaw below)
  float ledgeYaw = 0.0f;
};

struct Lamp {
  glm::vec3 base{0.0f};  // foot of the post on the pavement
  glm::vec2 arm{0.0f};   // unit direction of the arm, over the road
};

struct Tree {
  glm::vec3 base{0.0f};
  float height = 6.0f;
  float crown = 2.0f;  // crown radius
  int kind = 0;        // 0 round, 1 conifer
};

struct Park {
  Rect area;
  std::vector<Rect> paths;
  glm::vec2 fountain{0.0f};
  float fountainRadius = 4.0f;
  std::vector<glm::vec3> benches;  // x, z and yaw in degrees
};

struct Harbour {
  Rect water;             // the harbour basin
  float quayZ = 0.0f;     // quay edge (water beyond +Z)
  Rect promenade;
  std::vector<Rect> piers;
  glm::vec3 slipwayTop{0.0f}, slipwayBottom{0.0f};
  float slipwayWidth = 8.0f;
  Rect farShore;
};

// A grass airstrip on the southern outskirts, along x, clear of trees.
struct Airfield {
  Rect runway;
  glm::vec3 planeStart{0.0f};  // on the runway's west end, facing east along it
  float planeYaw = 90.0f;
};

struct CityLayout {
  CitySettings settings;
  Rect city;  // outer kerbs of the outer streets
  Rect land;  // everything dry, outskirts included
  std::vector<float> streetX, streetZ;  // centre lines
  std::vector<Block> blocks;
  std::vector<Building> buildings;
  CarPark carPark;
  Park park;
  Harbour harbour;
  Airfield airfield;
  std::vector<Lamp> lamps;
  std::vector<Tree> trees;
  glm::vec3 heroStart{0.0f};
  float heroYaw = 0.0f;

  const Block* blockAt(int i, int j) const;
};

CityLayout MakeCityLayout(const CitySettings& settings = {});

}  // namespace Scenes
