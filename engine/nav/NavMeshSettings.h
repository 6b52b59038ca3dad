#pragma once
// How a navigation mesh is built from geometry: the agent it is made for and the voxel grid.
// Defaults are the city's (agent radius 0.4 m, height 1.8 m, climb 0.9 m, slope 45°, 0.3 m cells).
#include <string>

namespace eng {

struct NavMeshSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.9f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  // Surface detail (Recast's usual values).
  float regionMinSize = 8.0f;     // cells: smaller islands are dropped
  float regionMergeSize = 20.0f;  // cells: smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;    // m
  float edgeMaxError = 1.3f;      // cells
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights

  // The disk cache: an empty folder means the default one (docs/nav.md).
  bool useCache = true;
  std::string cacheDir;
};

}  // namespace eng
