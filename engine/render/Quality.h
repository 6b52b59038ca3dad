#pragma once
// Graphics quality levels, chosen by index through App::qualityLevel (0 low, 1 medium, 2 high).
// Out-of-range indices read as the nearest level.
#include <string>
#include <vector>

namespace eng {

struct QualityLevel {
  std::string name;
  float resolutionScale;  // 3D pass size relative to the screen (2D always at full size)
  bool shadows;           // directional sun shadows
  int shadowMapSize;
  float shadowDistance;   // metres from the camera covered by the shadow map
  float drawDistance;     // renderers further than this from the camera are not drawn
  int maxPointLights;     // point lights shading a frame (the nearest ones win)
  // Multiplies every renderer's own cull distance (details: bands, kerbs, props, people), so a
  // lower level drops small things nearer the camera, in the picture and in the shadow map.
  float detailDistanceScale;
  // Beyond this distance from the camera a renderer draws its mesh's lighter version
  // (Mesh::lowDetail) where it has one; negative: never (High draws every mesh as made).
  float lowDetailDistance;
};

class Quality {
public:
  static const std::vector<QualityLevel>& levels();
  static int count();
  static std::vector<std::string> names();
  static int clampIndex(int index);
  // The app's current level (high without an app).
  static int currentIndex();
  static const QualityLevel& current();
  // Sets App::qualityLevel (clamped).
  static void setLevel(int index);
  // The player's own render scale on top of the level's resolution scale (0.5 … 1; a slow
  // machine draws the 3D picture smaller). Non-finite values read as 1.
  static void setResolutionMultiplier(float multiplier);
  static float resolutionMultiplier();
};

}  // namespace eng
