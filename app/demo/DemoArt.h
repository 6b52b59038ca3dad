#pragma once
// Generated art of the demo city: meshes merged from primitives, window textures, materials.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace demo {

struct DemoArt {
  // Building shells: footprint × floors, walls tiled with windows, roofs plain.
  std::shared_ptr<eng::Mesh> building[2][5];
  std::shared_ptr<eng::Mesh> roofTop;      // a small box for roof machinery
  std::shared_ptr<eng::Mesh> ground, sidewalk;
  std::shared_ptr<eng::Mesh> tree, car, personBody, personHead, lampPole, lampBulb, fountain;
  std::shared_ptr<eng::Texture> windows, windowsLit;
  std::shared_ptr<eng::Material> buildingMat, plainMat, groundMat, roadMat, glowMat, waterMat;
  static constexpr float kFloor = 3.5f;     // metres per storey (one window row)
  static constexpr float kFootprint[2] = {10.0f, 12.5f};
  static constexpr int kFloors[5] = {2, 3, 5, 8, 14};
  static constexpr int kDetailLayer = 8;  // small props the radar leaves out
};

// Builds everything once per process.
const DemoArt& art();

}  // namespace demo
