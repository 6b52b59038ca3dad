/*
 * Builds each vehicle's look as one mesh of scaled unit primitives, with colours stored per vertex
 * so that one material serves them all. The public Add functions turn their parameters into a
 * string key and pass it, with a shape function, to the cache. Only when the key has no mesh yet
 * does the shape function run, filling a mesh builder part by part. The object then gets a
 * renderer holding the cached mesh and the common material, so equal keys share geometry. Parts
 * overlap or stand proud of each other by small amounts, which keeps their faces from coinciding
 * and flickering.
 */
#include "scenes/VehicleLooks.h"

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Scenes {

namespace {

const glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 1};
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1};
const glm::vec4 kRim{0.70f, 0.71f, 0.73f, 1};
const glm::vec4 kChrome{0.82f, 0.83f, 0.85f, 1};
const glm::vec4 kBlack{0.05f, 0.05f, 0.06f, 1};
const glm::vec4 kHead{1.0f, 0.96f, 0.82f, 1};
const glm::vec4 kTail{0.85f, 0.06f, 0.05f, 1};
const glm::vec4 kPlate{0.92f, 0.92f, 0.86f, 1};
const glm::vec4 kSeat{0.12f, 0.10f, 0.09f, 1};
const glm::vec4 kWhite{0.93f, 0.93f, 0.90f, 1};
const glm::vec4 kTeak{0.55f, 0.38f, 0.22f, 1};

const eng::Mesh& cube() {
  static auto m = eng::Mesh::box(glm::vec3(1.0f));
  return *m;
}
// One unit cylinder is kept per segment count. The static map owns the meshes, so the returned
// reference stays valid after the call.
const eng::Mesh& tube(int segments = 16) {
  static std::map<int, std::shared_ptr<eng::Mesh>> byCount;
  auto& m = byCount[segments];
  if (!m) m = eng::Mesh::cylinder(0.5f, 1.0f, segments);  // along y, unit height and diameter
  return *m;
}
const eng::Mesh& ball() {
  static auto m = eng::Mesh::sphere(0.5f, 12, 8);
  return *m;
}
// The quaternion's w comes first, so this is the identity rotation.
const glm::quat kNone{1, 0, 0, 0};
// A quarter turn about z lays the cylinder's y axis along x, the wheel's axle.
const glm::quat kAlongX = eng::angleAxis(90.0f, {0, 0, 1});

glm::vec4 shade(const glm::vec4& c, float k) { return {glm::vec3(c) * k, c.a}; }

std::shared_ptr<eng::Material> vehicleMaterial() {
  // Looking the material up first means the gloss is set only when it is created, so later callers
  // don't overwrite its settings.
  if (auto m = eng::Material::findShared("VehicleProps")) return m;
  auto m = eng::Material::shared("VehicleProps");
  m->setFloat("_Glossiness", 0.6f);
  return m;
}

// The cube has unit sides, so `size` is the full extent in metres and `c` the centre, not a
// corner.
void box(eng::MeshBuilder& b, glm::vec3 c, glm::vec3 size, const glm::vec4& colour, glm::quat q = kNone) {
  b.add(cube(), c, q, size, colour);
}

void carBody(eng::MeshBuilder& b, const CarPaint& p) {
  const glm::vec4 c = p.body, dark = shade(p.body, 0.7f);
  bool hatch = p.style == CarStyle::Hatchback;
  const float len = hatch ? 3.9f : 4.4f, half = len * 0.5f;
  // Lower body, wheel arches darker, bonnet and boot.
  box(b, {0, 0.38f, 0}, {1.8f, 0.56f, len}, c);
  box(b, {0, 0.12f, 0}, {1.7f, 0.1f, len - 0.2f}, kBlack);  // sill and underside
  // The arches' outer faces lie at 0.86 + 0.05 = 0.91, just outside the body side at 0.90. The
  // hatchback's shorter body brings them in to 1.35 * 0.93, about 1.26 from the middle.
  for (float z : {1.35f, -1.35f})
    for (float x : {-0.86f, 0.86f}) box(b, {x, 0.42f, hatch ? z * 0.93f : z}, {0.1f, 0.3f, 0.9f}, dark);
  // Cabin: pillars and roof in paint, glass all round.
  float cabinLen = hatch ? 2.3f : 2.2f, cabinZ = hatch ? -0.25f : -0.15f;
  // The glass is one solid block from y 0.66, the top of the lower body, to 1.38. Pillars and roof
  // are laid over its surface, so moving it means moving them too.
  box(b, {0, 1.02f, cabinZ}, {1.56f, 0.72f, cabinLen}, kGlass);
  box(b, {0, 1.40f, cabinZ - (hatch ? 0.08f : 0.0f)}, {1.58f, 0.06f, cabinLen - 0.3f}, c);  // roof
  for (float x : {-0.79f, 0.79f}) {
    box(b, {x, 1.02f, cabinZ + cabinLen * 0.5f - 0.08f}, {0.05f, 0.72f, 0.12f}, c);  // A pillars
    box(b, {x, 1.02f, cabinZ}, {0.05f, 0.72f, 0.1f}, c);                             // B pillars
    box(b, {x, 1.02f, cabinZ - cabinLen * 0.5f + 0.08f}, {0.05f, 0.72f, 0.14f}, c);  // C pillars
    box(b, {x * 1.0f, 0.68f, cabinZ}, {0.06f, 0.05f, cabinLen}, dark);               // belt line
  }
  // Lights, grille, bumpers, plates, mirrors, door lines.
  for (float x : {-0.62f, 0.62f}) {
    box(b, {x, 0.52f, half + 0.005f}, {0.38f, 0.14f, 0.04f}, kHead);
    box(b, {x, 0.55f, -half - 0.005f}, {0.34f, 0.14f, 0.04f}, kTail);
    box(b, {x * 1.45f, 0.88f, cabinZ + cabinLen * 0.5f - 0.2f}, {0.22f, 0.12f, 0.08f}, c);
  }
  // The grille's face is at half + 0.025 and the bumper's at half + 0.10. The plate, centred on
  // the bumper's face, shows by 0.01.
  box(b, {0, 0.48f, half + 0.01f}, {0.7f, 0.14f, 0.03f}, kBlack);
  box(b, {0, 0.22f, half + 0.04f}, {1.82f, 0.16f, 0.12f}, kBlack);
  box(b, {0, 0.22f, -half - 0.04f}, {1.82f, 0.16f, 0.12f}, kBlack);
  box(b, {0, 0.26f, half + 0.1f}, {0.5f, 0.11f, 0.02f}, kPlate);
  box(b, {0, 0.30f, -half - 0.1f}, {0.5f, 0.11f, 0.02f}, kPlate);
  for (float x : {-0.905f, 0.905f}) box(b, {x, 0.45f, 0.05f}, {0.01f, 0.45f, 0.02f}, dark);
}

void wheel(eng::MeshBuilder& b, float r, float w) {
  // Tube scale: (diameter, length along the axle, diameter).
  b.add(tube(20), {0, 0, 0}, kAlongX, {2.0f * r, w, 2.0f * r}, kTyre);
  // Rim and hub are each 0.02 longer than the part around them, so they emerge 0.01 further on
  // both faces instead of being buried in the tyre.
  b.add(tube(16), {0, 0, 0}, kAlongX, {1.3f * r, w + 0.02f, 1.3f * r}, kRim);
  b.add(tube(12), {0, 0, 0}, kAlongX, {0.35f * r, w + 0.04f, 0.35f * r}, kChrome);
  // Spokes on both faces, so a turning wheel shows it.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 3; ++k) {
      // Each bar crosses the whole wheel, so turns of 0, 60 and 120 degrees give six spokes. They
      // start at the rim's face.
      glm::quat q = eng::angleAxis(60.0f * float(k), {1, 0, 0});
      box(b, {side * (w * 0.5f + 0.02f), 0, 0}, {0.02f, 0.12f * r, 1.25f * r}, kBlack, q);
    }
}

void bike(eng::MeshBuilder& b, const glm::vec4& c) {
  const glm::vec4 frame = shade(c, 0.5f);
  box(b, {0, 0.32f, 0.05f}, {0.22f, 0.28f, 0.55f}, kChrome);  // engine block
  box(b, {0, 0.55f, 0.25f}, {0.30f, 0.22f, 0.55f}, c);        // tank
  box(b, {0, 0.58f, -0.28f}, {0.26f, 0.08f, 0.6f}, kSeat);    // saddle
  box(b, {0, 0.48f, -0.55f}, {0.22f, 0.14f, 0.4f}, c);        // tail
  box(b, {0, 0.52f, -0.76f}, {0.12f, 0.06f, 0.04f}, kTail);
  // A negative angle about x raises the front end, here towards the handlebar; for the upright
  // forks below it tips the top backwards.
  box(b, {0, 0.42f, 0.12f}, {0.06f, 0.06f, 1.0f}, frame, eng::angleAxis(-12.0f, {1, 0, 0}));  // backbone
  for (float x : {-0.09f, 0.09f}) {
    box(b, {x, 0.2f, -0.35f}, {0.04f, 0.05f, 0.75f}, frame, eng::angleAxis(8.0f, {1, 0, 0}));    // swing arm
    box(b, {x, 0.38f, 0.6f}, {0.04f, 0.7f, 0.04f}, kChrome, eng::angleAxis(-24.0f, {1, 0, 0}));  // forks
  }
  box(b, {0, 0.78f, 0.52f}, {0.72f, 0.035f, 0.035f}, kBlack);  // handlebar
  for (float x : {-0.34f, 0.34f}) box(b, {x, 0.78f, 0.52f}, {0.1f, 0.045f, 0.045f}, kSeat);
  box(b, {0, 0.66f, 0.68f}, {0.16f, 0.16f, 0.08f}, kBlack);  // headlamp
  box(b, {0, 0.66f, 0.725f}, {0.12f, 0.12f, 0.01f}, kHead);
  box(b, {0.14f, 0.2f, -0.3f}, {0.07f, 0.07f, 0.7f}, kChrome);  // exhaust
}

void boat(eng::MeshBuilder& b, const glm::vec4& c) {
  // Hull: a box with a tapered bow made of narrowing slices, white topsides and paint below.
  const float len = 6.0f;
  for (int i = 0; i < 8; ++i) {
    // Slices run from the bow tip at z 3.3 back to 2.04, widening from 0.6 to 2.2. Their 0.2 depth
    // exceeds the 0.18 spacing, so no gaps open between them.
    float z = len * 0.5f + 0.3f - float(i) * 0.18f;
    float w = 0.6f + 1.6f * float(i) / 7.0f;
    box(b, {0, 0.45f + 0.03f * float(7 - i), z}, {w, 0.9f, 0.2f}, c);
  }
  box(b, {0, 0.45f, -0.7f}, {2.2f, 0.9f, 3.6f}, c);
  box(b, {0, 0.2f, -0.7f}, {2.1f, 0.4f, 3.5f}, shade(c, 0.6f));                                // below the waterline
  for (float x : {-1.08f, 1.08f}) box(b, {x, 0.95f, -0.6f}, {0.12f, 0.1f, 3.8f}, kWhite);  // gunwales
  box(b, {0, 0.95f, -2.48f}, {2.24f, 0.1f, 0.12f}, kWhite);  // transom
  box(b, {0, 0.91f, -0.8f}, {2.0f, 0.04f, 3.3f}, kTeak);     // deck
  box(b, {0, 1.25f, 0.55f}, {1.7f, 0.55f, 0.06f}, kGlass, eng::angleAxis(-25.0f, {1, 0, 0}));  // windscreen
  box(b, {0, 1.05f, 0.2f}, {0.6f, 0.35f, 0.5f}, kWhite);                                       // console
  box(b, {0, 1.0f, -1.2f}, {1.6f, 0.25f, 0.5f}, kSeat);                                        // bench
  for (float x : {-0.5f, 0.5f}) box(b, {x, 0.75f, -2.55f}, {0.3f, 0.7f, 0.3f}, kBlack);        // outboards
}

// The key must include everything that `make` varies by, since a known key returns the stored mesh
// without calling it. `make` runs before this returns, so callers may capture locals by reference.
// The static map keeps every mesh alive after its objects are gone.
std::shared_ptr<eng::Mesh> cached(const std::string& key, const std::function<void(eng::MeshBuilder&)>& make) {
  static std::map<std::string, std::shared_ptr<eng::Mesh>> meshes;
  auto& slot = meshes[key];
  if (!slot) {
    eng::MeshBuilder b;
    make(b);
    slot = b.build("VehicleLook_" + key);
  }
  return slot;
}

// Channels are truncated to whole steps and alpha is left out: (0.70, 0.10, 0.09) gives
// "178_25_22". Paints that fall on the same steps share the mesh built first.
std::string colourKey(const glm::vec4& c) {
  return std::to_string(int(c.r * 255)) + "_" + std::to_string(int(c.g * 255)) + "_" + std::to_string(int(c.b * 255));
}

void addRenderer(eng::Object& o, std::shared_ptr<eng::Mesh> mesh) {
  o.addComponent<eng::MeshRenderer>(std::move(mesh), vehicleMaterial());
}

}  // namespace

void AddCarBodyLook(eng::Object& o, const CarPaint& p) {
  // The style belongs in the key because it changes the geometry, not just the colour.
  std::string key = std::string(p.style == CarStyle::Hatchback ? "hatch_" : "saloon_") + colourKey(p.body);
  addRenderer(o, cached(key, [&](eng::MeshBuilder& b) { carBody(b, p); }));
}

void AddWheelLook(eng::Object& o, float radius, float width) {
  // Sizes are keyed in whole millimetres, so 0.5 by 0.25 gives "wheel_500_250".
  std::string key = "wheel_" + std::to_string(int(radius * 1000)) + "_" + std::to_string(int(width * 1000));
  addRenderer(o, cached(key, [&](eng::MeshBuilder& b) { wheel(b, radius, width); }));
}

void AddBikeLook(eng::Object& o, const glm::vec4& paint) {
  addRenderer(o, cached("bike_" + colourKey(paint), [&](eng::MeshBuilder& b) { bike(b, paint); }));
}

void AddBoatLook(eng::Object& o, const glm::vec4& paint) {
  addRenderer(o, cached("boat_" + colourKey(paint), [&](eng::MeshBuilder& b) { boat(b, paint); }));
}

void AddPropellerLook(eng::Object& o) {
  // Nothing varies here, so a constant key is enough. The two crossed bars lie in the xy plane,
  // ready to spin about z.
  addRenderer(o, cached("propeller", [](eng::MeshBuilder& b) {
                b.add(cube(), {0, 0, 0}, kNone, {0.5f, 0.08f, 0.02f}, kChrome);
                b.add(cube(), {0, 0, 0}, kNone, {0.08f, 0.5f, 0.02f}, kChrome);
                b.add(ball(), {0, 0, 0}, kNone, glm::vec3(0.1f), kBlack);
              }));
}

}  // namespace Scenes
