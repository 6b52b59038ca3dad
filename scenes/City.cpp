// The city the game is played in: built from CityLayout's plan with StaticGeometry.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "Game/Scripts/ExtraSettings.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/Foliage.h"
#include "Game/VeltramSystem/Scripts/Managers/StreetLamps.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "scenes/Aircraft.h"
#include "scenes/CityLayout.h"
#include "scenes/DayNight.h"
#include "scenes/TutorialSetup.h"
#include "scenes/CityScene.h"
#include "scenes/GameScenes.h"
#include "scenes/HeroRig.h"
#include "scenes/Hud.h"
#include "scenes/HumanoidBody.h"
#include "scenes/Items.h"
#include "scenes/LaunchSettings.h"
#include "scenes/Levels.h"
#include "scenes/MapRadar.h"
#include "scenes/MenuScenes.h"
#include "scenes/PeopleCity.h"
#include "scenes/Pointer.h"
#include "scenes/SpeechPanel.h"
#include "scenes/StaticGeometry.h"
#include "scenes/TouchControls.h"
#include "scenes/Traffic.h"
#include "scenes/Vehicles.h"

namespace Scenes {

namespace Layers = VeltramSystem::Layers;

// --- Shared by the city scenes

Atmosphere SetUpAtmosphere(eng::Scene& scene, float fogDensity) {
  // Collects the sun and the sky material for the caller, so a scene can go on adjusting them
  // after the set-up.
  Atmosphere a;
  eng::Object* sunObject = scene.createObject("Sun");
  // Late morning from the south-east: facades seen looking north catch the light.
  sunObject->transform().setEulerAngles({47.0f, -35.0f, 0.0f});
  a.sun = sunObject->addComponent<eng::Light>(eng::Light::Type::Directional);
  a.sun->color = {1.0f, 0.95f, 0.86f, 1.0f};
  a.sun->intensity = 0.95f;
  a.sun->shadows = true;

  // The material is shared by name, so these settings reach everything else that uses "CitySky".
  a.sky = eng::Material::shared("CitySky", eng::Material::Shader::Skybox);
  a.sky->setColor("_SkyTint", {0.24f, 0.45f, 0.80f, 1.0f});
  a.sky->setColor("_HorizonColor", {0.76f, 0.83f, 0.90f, 1.0f});
  a.sky->setColor("_GroundColor", {0.42f, 0.44f, 0.46f, 1.0f});
  a.sky->setFloat("_CloudCover", 0.42f);
  a.sky->setFloat("_Exposure", 1.0f);

  auto& rs = eng::RenderSettings::of(scene);
  rs.skybox = a.sky;
  rs.sun = a.sun;
  rs.ambientLight = {0.66f, 0.72f, 0.84f, 1.0f};
  rs.ambientIntensity = 1.0f;
  // A density of 0 turns fog off altogether; the other fog values are still stored.
  rs.fog = fogDensity > 0.0f;
  rs.fogMode = eng::RenderSettings::FogMode::ExponentialSquared;
  rs.fogDensity = fogDensity;
  rs.fogFromSky = true;
  return a;
}

// Builds what a playable scene needs besides its geometry, in order of dependence: the game
// manager before the key bindings applied to it, the hero before its body, and the HUD before the
// controls and speech panel attached to it.
eng::Object* BuildPlayerAndManagers(eng::Scene& scene, const glm::vec3& start, float yaw) {
  eng::Object* manager = BuildGameManager(scene, LaunchSettings::current().scheme);
  // The component is dereferenced directly, so BuildGameManager has to have added it.
  ExtraSettings::ApplyKeyBindings(*manager->getComponent<VeltramSystem::GameManager>());
  ExtraSettings::ApplyRenderScale();
  BuildAudioManager(scene);
  // Yaw is in degrees and 0 looks along +Z, so back is the reversed view direction: at yaw 0 the
  // camera starts 4.2 m towards -Z and 2.1 m up, at yaw 90 it starts towards -X.
  float r = glm::radians(yaw);
  glm::vec3 back(-std::sin(r), 0.0f, -std::cos(r));
  eng::Object* camera = BuildMainCamera(scene, start + back * 4.2f + glm::vec3(0.0f, 2.1f, 0.0f), yaw);
  // Adds a lens only if the camera rig came without one, so settings made by the rig are not
  // overwritten.
  if (!camera->getComponent<eng::Camera>()) {
    auto* c = camera->addComponent<eng::Camera>();
    c->fieldOfView = 60.0f;
    c->nearClipPlane = 0.3f;
    c->farClipPlane = 1500.0f;
  }
  // The menu sound service, for a run started here; after the menus the splash's one stays.
  CreateSoundManager(scene);
  eng::Object* hero = BuildHero(scene, {start, yaw});
  AttachHumanoidBody(*hero, HeroSkinLook());
  // The HUD with its touch controls (hidden with the keyboard scheme).
  eng::Object* hud = BuildHud(scene, LaunchSettings::current().scheme);
  AttachTouchControls(*hud, LaunchSettings::current().variant);
  AttachSpeechPanel(*hud);
  return hero;
}

namespace {

const glm::vec4 kAsphalt{0.25f, 0.255f, 0.27f, 1};
const glm::vec4 kPavement{0.64f, 0.63f, 0.60f, 1};
const glm::vec4 kKerb{0.80f, 0.79f, 0.76f, 1};
const glm::vec4 kGrass{0.34f, 0.50f, 0.24f, 1};
const glm::vec4 kPath{0.76f, 0.70f, 0.56f, 1};
const glm::vec4 kConcrete{0.63f, 0.63f, 0.61f, 1};
const glm::vec4 kQuay{0.52f, 0.51f, 0.48f, 1};
const glm::vec4 kSand{0.55f, 0.50f, 0.38f, 1};
const glm::vec4 kMarking{0.93f, 0.93f, 0.90f, 1};
const glm::vec4 kYellow{0.95f, 0.78f, 0.15f, 1};
const glm::vec4 kDarkMetal{0.20f, 0.23f, 0.23f, 1};
const glm::vec4 kWood{0.50f, 0.36f, 0.22f, 1};
const glm::vec4 kBark{0.36f, 0.26f, 0.18f, 1};
const glm::vec4 kRoof{0.36f, 0.36f, 0.35f, 1};
const glm::vec4 kGlassLow{0.15f, 0.21f, 0.29f, 1};
const glm::vec4 kGlassHigh{0.44f, 0.57f, 0.70f, 1};

// Beyond these distances small details are not drawn (sub-pixel by then, and mostly fogged).
const float kBandsCull = 180.0f;  // sills, string courses, plinths
const float kKerbsCull = 150.0f;
const float kLampsCull = 220.0f;  // lamp heads
// Far enough that High keeps them wherever the fog lets them show; lower quality levels scale
// every cull distance down (engine/render/Quality.cpp).
const float kPropsCull = 400.0f;    // a block's benches, bins, planters and trees
const float kWindowsCull = 500.0f;  // window panes

// Scales the colour and keeps alpha. Factors above 1 brighten, as the trees use, and nothing is
// clamped.
glm::vec4 shade(const glm::vec4& c, float k) { return {glm::vec3(c) * k, c.a}; }

// Mixes the bits so that neighbouring inputs give unrelated results, the same in every run. Zero
// stays zero.
std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}
// From 0 to 1, both ends included. It uses 24 bits, as many as a float holds exactly.
float unit(std::uint32_t h) { return float(hash32(h) & 0xffffff) / float(0xffffff); }

// The 32-bit FNV-1a hash, used because its result is fixed, while std::hash may differ between
// platforms. The cast to an unsigned byte keeps characters above 127 from being sign-extended.
// Renaming a building changes its curtains and roof clutter.
std::uint32_t nameHash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ std::uint8_t(c)) * 16777619u;
  return h;
}

// Turns the layout into geometry in a single build() call. Details are gathered into merged
// meshes, most of them per block or per quarter of the city, to keep draws few and culling useful.
// Scene and layout are held by reference and have to outlive the builder.
class CityBuilder {
public:
  CityBuilder(eng::Scene& scene, const CityLayout& layout)
      : scene_(scene), geo_(StaticGeometry::of(scene)), L_(layout), S_(layout.settings) {}

  void build() {
    // Limits the navigation mesh to the city with a 10 m border, extended to 62 m past the quay on
    // the harbour side.
    geo_.setNavBounds(L_.city.min - glm::vec2(10.0f), {L_.city.max.x + 10.0f, L_.harbour.quayZ + 62.0f});
    ground();
    streets();
    // Has to come before lamps() and trees(): block() assigns its props to the cell, replacing
    // what is there, while those two append to it.
    for (const Block& b : L_.blocks) block(b);
    park();
    carPark();
    harbour();
    lamps();
    trees();
    // Drawn only now, when blocks, lamps and trees have all added their parts.
    for (auto& [cell, c] : cellProps_) {
      geo_.visual("Props_" + cell, c.props, CityMaterial::Props, c.parent, true, kPropsCull);
      c.props = MergedMesh();  // its parts are in the mesh now
    }
    markers();
  }

private:
  eng::Object* group(const char* name) { return scene_.createObject(name); }

  // Visual-only box (no collider, not in the navigation mesh).
  void look(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color, eng::Object* parent,
            CityMaterial material = CityMaterial::Ground, bool castShadows = true) {
    geo_.box({.name = name, .center = (lo + hi) * 0.5f, .size = hi - lo, .material = material, .color = color,
              .castShadows = castShadows, .collider = false, .parent = parent});
  }
  // Flat ground (asphalt, grass, pavements, sea floor) only receives shadows: its slab's underside
  // would otherwise fill the whole shadow map for a shadow nobody sees.
  void flatLook(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color, eng::Object* parent) {
    look(name, lo, hi, color, parent, CityMaterial::Ground, false);
  }
  // Drawn, colliding and walkable.
  eng::Object* solid(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color,
                     eng::Object* parent, CityMaterial material = CityMaterial::Ground, bool nav = true, bool castShadows = true) {
    return geo_.box({.name = name, .center = (lo + hi) * 0.5f, .size = hi - lo, .material = material, .color = color,
                     .castShadows = castShadows, .nav = nav, .parent = parent});
  }
  eng::Object* flatSolid(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color, eng::Object* parent) {
    return solid(name, lo, hi, color, parent, CityMaterial::Ground, true, false);
  }

  // Trees and lamp posts are merged with the props of the block they stand in, not into one
  // city-wide mesh: a camera and the shadow map cull the blocks they do not see, and it costs no
  // extra draw. Cells are the blocks between street centre lines, named as the blocks are.
  struct CellProps {
    MergedMesh props;
    // Set by block(). A cell touched only by lamps or trees keeps null, and its mesh is then made
    // without a parent.
    eng::Object* parent = nullptr;
  };
  // Past the outer streets a detail joins the nearest edge block (no mesh of its own to draw).
  std::string cellOf(float x, float z) const {
    auto index = [](const std::vector<float>& lines, float v) {
      int i = int(std::lower_bound(lines.begin(), lines.end(), v) - lines.begin());
      return std::clamp(i, 1, std::max(1, int(lines.size()) - 1)) - 1;  // block i lies between lines i and i + 1
    };
    return std::to_string(index(L_.streetX, x)) + "_" + std::to_string(index(L_.streetZ, z));
  }

  void ground() {
    eng::Object* g = group("Terrain");
    const Rect& land = L_.land;
    const Rect& city = L_.city;
    float q = L_.harbour.quayZ - 0.8f;  // the quay's coping stones run along the water
    // The one piece of land that collides: unseen, 8 m thick, with its top at 0. The slabs below
    // are for looks only and end at the same height.
    geo_.box({.name = "Ground", .center = {land.center().x, -4.0f, land.center().y}, .size = {land.size().x, 8.0f, land.size().y},
              .visible = false, .tag = "Ground"});
    flatLook("Asphalt", {city.min.x, -0.2f, city.min.y}, {city.max.x, 0.0f, city.max.y}, kAsphalt, g);
    flatLook("Grass_West", {land.min.x, -0.2f, land.min.y}, {city.min.x, 0.0f, q}, kGrass, g);
    flatLook("Grass_East", {city.max.x, -0.2f, land.min.y}, {land.max.x, 0.0f, q}, kGrass, g);
    flatLook("Grass_South", {city.min.x, -0.2f, land.min.y}, {city.max.x, 0.0f, city.min.y}, kGrass, g);
    // Rolling hills along the edge of the land hide where the world ends.
    MergedMesh hills = MergedMesh::withLowDetail();
    // The radius runs from 45 to 80 m and the height from 0.35 to 0.55 of it. Adding 7 or 3 to the
    // hill's number draws further values that do not follow the first.
    auto hill = [&](glm::vec2 at, std::uint32_t h) {
      float r = 45.0f + 35.0f * unit(h);
      hills.ellipsoid({at.x, -4.0f, at.y}, {r * 1.3f, r * (0.35f + 0.2f * unit(h + 7u)), r}, shade(kGrass, 0.78f + 0.2f * unit(h + 3u)), 16);
    };
    // Numbers the hills across both loops, so each gets its own shape and keeps it from run to
    // run.
    std::uint32_t n = 1;
    // Rows on the west and east sides, with the south row after them. The harbour side gets none,
    // to leave the water open.
    for (float z = land.min.y; z < q - 20.0f; z += 55.0f) {
      hill({land.min.x - 10.0f, z}, n++);
      hill({land.max.x + 10.0f, z}, n++);
    }
    for (float x = land.min.x + 40.0f; x < land.max.x; x += 55.0f) hill({x, land.min.y - 10.0f}, n++);
    geo_.visual("Hills", hills, CityMaterial::Ground, g);
  }

  void streets() {
    MergedMesh marks;
    // Paint lies 2 cm above the asphalt, whose top is at 0, so the two do not flicker.
    const float half = S_.streetWidth * 0.5f, y = 0.02f;
    auto segment = [&](glm::vec2 a, glm::vec2 b) {  // a to b along the street's centre line
      glm::vec2 d = b - a;
      float len = glm::length(d);
      // Needs two different points, as it divides by their distance. n is u turned a quarter, so a
      // positive side lies on the same hand all along the street.
      glm::vec2 u = d / len, n{-u.y, u.x};
      auto at = [&](float t, float side) { glm::vec2 p = a + u * t + n * side; return glm::vec3(p.x, y, p.y); };
      // The street has to run along x or z, because quads are never rotated: length and width are
      // only swapped. The y of a glm::vec2 holds world z here.
      bool alongZ = std::abs(u.y) > 0.5f;
      auto quadAlong = [&](float t, float side, float length, float width, const glm::vec4& c) {
        glm::vec2 size = alongZ ? glm::vec2(width, length) : glm::vec2(length, width);
        marks.quad(at(t, side), {0, 1, 0}, size, c);
      };
      // Zebra crossings at both ends, a stop line before each, dashes between.
      const float zebra = 3.0f;
      // The crossings are centred 2 m from each end and 3 m deep, so they cover 0.5 to 3.5 m.
      for (float t : {zebra * 0.5f + 0.5f, len - zebra * 0.5f - 0.5f})
        for (float s = -half + 0.9f; s < half - 0.6f; s += 1.0f) {
          glm::vec2 size = alongZ ? glm::vec2(0.5f, zebra) : glm::vec2(zebra, 0.5f);
          marks.quad(at(t, s + 0.25f), {0, 1, 0}, size, kMarking);
        }
      // The two stop lines cover opposite halves of the street, one at each end, for the lane that
      // approaches that crossing.
      quadAlong(zebra + 1.5f, -half * 0.5f, 0.35f, half - 0.3f, kMarking);
      quadAlong(len - zebra - 1.5f, half * 0.5f, 0.35f, half - 0.3f, kMarking);
      // Dashes of 3 m every 6 m, with room kept before the far stop line. A 40 m segment gets
      // five, starting at 6, 12, 18, 24 and 30.
      for (float t = zebra + 3.0f; t + 3.0f < len - zebra - 2.0f; t += 6.0f) quadAlong(t + 1.5f, 0.0f, 3.0f, 0.15f, kMarking);
      // The edge lines leave out 4 m at each end, where the crossings are.
      float edgeLen = len - 2 * (zebra + 1.0f);
      for (float side : {-(half - 0.35f), half - 0.35f}) quadAlong(len * 0.5f, side, edgeLen, 0.12f, kMarking);
    };
    // Segments begin and end half a street width from the centre lines, so the junctions stay free
    // of paint. Writing j + 1 < size, not j < size - 1, keeps an empty list from wrapping round.
    for (float x : L_.streetX)
      for (size_t j = 0; j + 1 < L_.streetZ.size(); ++j) segment({x, L_.streetZ[j] + half}, {x, L_.streetZ[j + 1] - half});
    for (float z : L_.streetZ)
      for (size_t i = 0; i + 1 < L_.streetX.size(); ++i) segment({L_.streetX[i] + half, z}, {L_.streetX[i + 1] - half, z});
    geo_.visual("RoadMarkings", marks, CityMaterial::Markings, nullptr, false);
  }

  void block(const Block& b) {
    std::string id = std::to_string(b.i) + "_" + std::to_string(b.j);
    eng::Object* g = group(("Block_" + id).c_str());
    float k = S_.kerbHeight;
    flatSolid("Pavement_" + id, {b.area.min.x, -0.1f, b.area.min.y}, {b.area.max.x, k, b.area.max.y}, kPavement, g);
    MergedMesh kerbs, windows, trims, bands, props;
    const float w = 0.3f, y = k + 0.02f;
    glm::vec2 c = b.area.center(), sz = b.area.size();
    kerbs.quad({c.x, y, b.area.min.y + w / 2}, {0, 1, 0}, {sz.x, w}, kKerb);
    kerbs.quad({c.x, y, b.area.max.y - w / 2}, {0, 1, 0}, {sz.x, w}, kKerb);
    // Shortened by one kerb width at each end. The strips share one height, and overlapping
    // corners would flicker.
    kerbs.quad({b.area.min.x + w / 2, y, c.y}, {0, 1, 0}, {w, sz.y - 2 * w}, kKerb);
    kerbs.quad({b.area.max.x - w / 2, y, c.y}, {0, 1, 0}, {w, sz.y - 2 * w}, kKerb);
    // A building belongs to the block that holds the centre of its footprint; one whose centre is
    // in no block is not built.
    for (const Building& bd : L_.buildings)
      if (b.area.contains(bd.footprint.center())) building(bd, g, windows, trims, bands, props);
    if (b.use == BlockUse::Tower) towerPlaza(b, g, props);
    geo_.visual("Kerbs_" + id, kerbs, CityMaterial::Props, g, false, kKerbsCull);
    // Panes lie 5 cm off their wall, whose box casts the same shadow.
    geo_.visual("Windows_" + id, windows, CityMaterial::Windows, g, false, kWindowsCull);
    geo_.visual("Trims_" + id, trims, CityMaterial::Buildings, g);
    // Bands stand 6 to 14 cm proud of the wall: no shadow worth its vertices, gone far away.
    geo_.visual("Bands_" + id, bands, CityMaterial::Buildings, g, false, kBandsCull);
    // The props are handed over and not drawn here, since lamps and trees still have to join them.
    // The key comes from the block's centre, through the same function that lamps and trees use.
    CellProps& cell = cellProps_[cellOf(c.x, c.y)];
    cell.props = std::move(props);
    cell.parent = g;
  }

  void building(const Building& b, eng::Object* parent, MergedMesh& windows, MergedMesh& trims, MergedMesh& bands,
                MergedMesh& props) {
    const Rect& f = b.footprint;
    float top = b.base + b.height;
    // The body starts 10 cm below its base, so no gap shows where it meets the ground.
    solid(b.name, {f.min.x, b.base - 0.1f, f.min.y}, {f.max.x, top, f.max.y}, b.color, parent, CityMaterial::Buildings);
    // Everything random about the building follows from its name, so it looks the same in every
    // run.
    std::uint32_t seed = nameHash(b.name);
    bool tower = b.kind == BuildingKind::Tower;
    const float fh = S_.floorHeight;

    // Windows on every facade, floor by floor.
    for (int side = 0; side < 4; ++side) {
      // Sides 0 and 1 face -x and +x and run along z; sides 2 and 3 face -z and +z and run along
      // x. Each size below is swapped to match.
      bool alongX = side >= 2;
      glm::vec3 n = side == 0 ? glm::vec3(-1, 0, 0) : side == 1 ? glm::vec3(1, 0, 0) : side == 2 ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
      float wall = side == 0 ? f.min.x : side == 1 ? f.max.x : side == 2 ? f.min.y : f.max.y;
      float lo = alongX ? f.min.x : f.min.y, hi = alongX ? f.max.x : f.max.y;
      float length = hi - lo;
      float spacing = tower ? 1.6f : b.kind == BuildingKind::Office ? 2.1f : b.kind == BuildingKind::Shop ? 2.6f : 2.8f;
      float paneW = tower ? 1.48f : b.kind == BuildingKind::Office ? 1.8f : 1.25f;
      float paneH = tower ? 2.7f : b.kind == BuildingKind::Office ? 1.8f : 1.5f;
      // Keeps 0.8 m clear at each corner and stretches the spacing to fill the rest. A 20 m office
      // wall has 18.4 m to share: 8 windows at 2.1 m fit, and the step becomes 2.3 m. A very short
      // wall still gets one.
      int count = std::max(1, int((length - 1.6f) / spacing));
      float step = (length - 1.6f) / float(count);
      // Point on the facade: along it, up, and out from the wall. A small out value is what keeps
      // panes and bands from sinking into the wall.
      auto at = [&](float along, float y, float out) {
        return alongX ? glm::vec3(along, y, wall + n.z * out) : glm::vec3(wall + n.x * out, y, along);
      };
      for (int fl = 0; fl < b.floors; ++fl) {
        float y0 = b.base + float(fl) * fh;
        // The ground floor of anything but towers and flats gets tall shop panes and an awning.
        bool shopfront = fl == 0 && !tower && b.kind != BuildingKind::Apartment;
        for (int kx = 0; kx < count; ++kx) {
          // Middle of the pane's share of the wall: with a step of 2.3 m the first pane is centred
          // 1.95 m from the corner.
          float a = lo + 0.8f + (float(kx) + 0.5f) * step;
          // Side, floor and column have different multipliers, so that panes do not repeat in
          // rows. The value decides both the curtains and the night glow.
          std::uint32_t h = seed ^ std::uint32_t(side * 7919 + fl * 104729 + kx * 31);
          glm::vec4 low = kGlassLow, high = kGlassHigh;
          // About 22 panes in 100 have curtains, and towers have none. Only the lower colour
          // changes, so the pane still fades to sky blue at the top.
          if (!tower && unit(h) < 0.22f) low = glm::vec4(0.52f, 0.47f, 0.40f, 1);  // curtains drawn
          // Each pane takes one column of the night glow map, so rooms light up unevenly.
          float col = float(hash32(h * 2654435761u) % kNightWindowColumns);
          // Samples only the middle half of the column, away from its neighbours: column 3 spans
          // 3.25 to 3.75 before the division.
          glm::vec4 uv{(col + 0.25f) / kNightWindowColumns, 0.0f, (col + 0.75f) / kNightWindowColumns, 1.0f};
          if (shopfront) {
            // Reaches from 0.35 to 2.75 m above the floor, just below the awning's underside at
            // 2.86.
            windows.quad(at(a, y0 + 1.55f, 0.05f), n, {step - 0.35f, 2.4f}, low, high, uv);
          } else {
            windows.quad(at(a, y0 + 0.9f + paneH * 0.5f, 0.05f), n, {paneW, paneH}, low, high, uv);
            // Flats alone get window sills, set just under the pane, which begins 0.9 m above the
            // floor.
            if (b.kind == BuildingKind::Apartment)
              bands.box(at(a, y0 + 0.85f, 0.07f), alongX ? glm::vec3(paneW + 0.2f, 0.1f, 0.14f) : glm::vec3(0.14f, 0.1f, paneW + 0.2f), b.trim);
          }
        }
        if (shopfront)  // an awning band over the shop windows
          trims.box(at((lo + hi) * 0.5f, y0 + 2.95f, 0.35f), alongX ? glm::vec3(length, 0.18f, 0.7f) : glm::vec3(0.7f, 0.18f, length),
                    shade(b.color, 0.55f));
        // Marks each floor line above the ground floor; the plinth serves at the foot of the wall.
        if (fl > 0 && !tower)
          bands.box(at((lo + hi) * 0.5f, y0 + 0.02f, 0.03f), alongX ? glm::vec3(length + 0.06f, 0.14f, 0.06f) : glm::vec3(0.06f, 0.14f, length + 0.06f),
                    b.trim);
      }
      if (tower)  // vertical fins between the panes
        for (int kx = 0; kx <= count; kx += 2) {
          // Without the half step used for panes, this falls on the line between two of them. The
          // loop takes every second line and includes the first corner.
          float a = lo + 0.8f + float(kx) * step;
          trims.box(at(a, b.base + b.height * 0.5f, 0.08f), alongX ? glm::vec3(0.12f, b.height, 0.16f) : glm::vec3(0.16f, b.height, 0.12f), b.trim);
        }
      // Plinth along the foot of the wall.
      bands.box(at((lo + hi) * 0.5f, b.base + 0.25f, 0.03f), alongX ? glm::vec3(length + 0.06f, 0.5f, 0.06f) : glm::vec3(0.06f, 0.5f, length + 0.06f),
                shade(b.color, 0.62f));
    }

    // Cornice, parapet and roof covering.
    glm::vec2 c = f.center(), s = f.size();
    // (Surfaces stacked on another keep a few centimetres apart so they never fight in depth.)
    trims.box({c.x, top - 0.3f, c.y}, {s.x + 0.3f, 0.45f, s.y + 0.3f}, b.trim);
    // Lies 4 cm above the slab and stops 25 cm short of each edge, which is exactly the thickness
    // of the parapet.
    props.quad({c.x, top + 0.04f, c.y}, {0, 1, 0}, {s.x - 0.5f, s.y - 0.5f}, kRoof);
    const float ph = 0.7f, pt = 0.25f;
    // Only a roof with a stair can be walked on, so only there is the parapet solid; elsewhere it
    // is merged into the trims without a collider.
    if (b.hasStair) {
      parapetWithGap(b, parent, top, ph, pt);
    } else {
      trims.box({c.x, top + ph / 2, f.min.y + pt / 2}, {s.x, ph, pt}, b.trim);
      trims.box({c.x, top + ph / 2, f.max.y - pt / 2}, {s.x, ph, pt}, b.trim);
      trims.box({f.min.x + pt / 2, top + ph / 2, c.y}, {pt, ph, s.y - 2 * pt}, b.trim);
      trims.box({f.max.x - pt / 2, top + ph / 2, c.y}, {pt, ph, s.y - 2 * pt}, b.trim);
    }

    // Rooftop clutter: plant boxes, a stair housing, a water tank on flats.
    int units = 1 + int(unit(seed * 3u) * 3.0f);
    // One to three boxes, or four in the rare case that unit() returns exactly 1.
    for (int u = 0; u < units; ++u) {
      // Stays 2.5 m from the roof's edges. On a roof narrower than 5 m the range shrinks to 0 and
      // the box stands at the 2.5 m mark.
      float ux = f.min.x + 2.5f + unit(seed + 11u * std::uint32_t(u)) * std::max(0.0f, s.x - 5.0f);
      float uz = f.min.y + 2.5f + unit(seed + 17u * std::uint32_t(u) + 5u) * std::max(0.0f, s.y - 5.0f);
      // The negative inset grows the landing by 3 m, so no box stands in the way of someone coming
      // off the stair.
      if (b.hasStair && b.stair.landing.inset(-3.0f).contains({ux, uz})) continue;
      props.box({ux, top + 0.55f, uz}, {1.6f, 1.1f, 1.2f}, {0.70f, 0.71f, 0.72f, 1});
    }
    if (tower) {
      // The plant room on the roof is solid: a helicopter set down on the tower lands on it or
      // beside it, never inside it.
      solid(b.name + "_PlantRoom", {f.min.x + 3.0f, top, f.min.y + 3.0f}, {f.max.x - 3.0f, top + 6.0f, f.max.y - 3.0f},
            shade(b.color, 0.9f), parent, CityMaterial::Buildings);
      // The mast stands on the plant room, 6 m up, and is 18 m tall, so it ends at 24 m where the
      // red ball sits.
      props.cylinder({c.x, top + 6.0f, c.y}, 0.35f, 18.0f, {0.75f, 0.75f, 0.78f, 1});
      props.sphere({c.x, top + 24.2f, c.y}, 0.5f, {0.9f, 0.2f, 0.15f, 1});
    } else if (b.kind == BuildingKind::Apartment && s.x > 12 && s.y > 12 && !b.hasStair) {
      // The tank stands in the corner with the largest x and z. Its legs are 1.2 m, the barrel 2.2
      // m, and the lid starts at 3.4. Roofs with a stair are left free of it, as it has no
      // collider.
      glm::vec3 t{f.max.x - 3.5f, top, f.max.y - 3.5f};
      for (float dx : {-0.8f, 0.8f})
        for (float dz : {-0.8f, 0.8f}) props.box(t + glm::vec3(dx, 0.6f, dz), {0.12f, 1.2f, 0.12f}, kDarkMetal);
      props.cylinder(t + glm::vec3(0, 1.2f, 0), 1.3f, 2.2f, {0.55f, 0.42f, 0.30f, 1}, 12);
      props.cone(t + glm::vec3(0, 3.4f, 0), 1.4f, 0.8f, {0.45f, 0.33f, 0.24f, 1}, 12);
    }
    if (b.hasStair) stair(b, parent, props);
  }

  // Reachable roofs keep their parapet solid, with a gap where the stair arrives.
  void parapetWithGap(const Building& b, eng::Object* parent, float top, float ph, float pt) {
    const Rect& f = b.footprint;
    const Rect& land = b.stair.landing;
    // Drops slivers under 5 cm, and also the negative lengths that arise when the gap reaches to
    // or past a corner.
    auto wallPiece = [&](glm::vec3 lo, glm::vec3 hi) {
      if (hi.x - lo.x < 0.05f || hi.z - lo.z < 0.05f) return;
      solid(b.name + "_Parapet", lo, hi, b.trim, parent, CityMaterial::Buildings);
    };
    float y0 = top, y1 = top + ph;
    // Which wall has the stair: the one the landing touches.
    bool west = std::abs(land.max.x - f.min.x) < 0.01f, east = std::abs(land.min.x - f.max.x) < 0.01f;
    // Landing and wall should share an edge; 1 cm of play allows for float rounding. If no side
    // matches, the parapet is closed all round.
    bool south = std::abs(land.max.y - f.min.y) < 0.01f, north = std::abs(land.min.y - f.max.y) < 0.01f;
    // Walls running along z stop one thickness short at both ends, because the x walls below take
    // the corners.
    auto zWall = [&](float x0, float x1, bool gap) {
      if (!gap) {
        wallPiece({x0, y0, f.min.y + pt}, {x1, y1, f.max.y - pt});
        return;
      }
      // The gap is the landing's own extent, with one piece of wall before it and one after.
      wallPiece({x0, y0, f.min.y + pt}, {x1, y1, land.min.y});
      wallPiece({x0, y0, land.max.y}, {x1, y1, f.max.y - pt});
    };
    auto xWall = [&](float z0, float z1, bool gap) {
      if (!gap) {
        wallPiece({f.min.x, y0, z0}, {f.max.x, y1, z1});
        return;
      }
      wallPiece({f.min.x, y0, z0}, {land.min.x, y1, z1});
      wallPiece({land.max.x, y0, z0}, {f.max.x, y1, z1});
    };
    xWall(f.min.y, f.min.y + pt, south);
    xWall(f.max.y - pt, f.max.y, north);
    zWall(f.min.x, f.min.x + pt, west);
    zWall(f.max.x - pt, f.max.x, east);
  }

  void stair(const Building& b, eng::Object* parent, MergedMesh& props) {
    const Stair& s = b.stair;
    // People walk on this unseen ramp. The steps drawn over it have no collider, so they cannot
    // catch anyone's feet.
    geo_.ramp({.name = b.name + "_Stair", .from = s.bottom, .to = s.top, .width = s.width, .thickness = 0.3f, .visible = false});
    const Rect& l = s.landing;
    solid(b.name + "_Landing", {l.min.x, s.landingHeight - 0.3f, l.min.y}, {l.max.x, s.landingHeight, l.max.y}, kConcrete, parent,
          CityMaterial::Props);
    // Steps of at most 0.2 m over the ramp, with a rail on the open side.
    glm::vec3 d = s.top - s.bottom;
    // A rise of 3.5 m gives 18 steps of about 0.194 m. There are at least two steps, which also
    // keeps the divisions below from dividing by zero.
    int steps = std::max(2, int(std::ceil(d.y / 0.2f)));
    glm::vec3 run = glm::vec3(d.x, 0, d.z) / float(steps);
    float rise = d.y / float(steps);
    bool alongZ = std::abs(d.z) > std::abs(d.x);
    for (int k = 0; k < steps; ++k) {
      // Each tread is centred on its part of the run and its top is one rise higher than the last,
      // so the first is a step up from the ground and the last is level with the top.
      glm::vec3 p = s.bottom + run * (float(k) + 0.5f);
      float h = rise * float(k + 1);
      glm::vec3 size = alongZ ? glm::vec3(s.width, 0.12f, std::abs(run.z) + 0.02f) : glm::vec3(std::abs(run.x) + 0.02f, 0.12f, s.width);
      props.box({p.x, s.bottom.y + h - 0.06f, p.z}, size, {0.42f, 0.44f, 0.45f, 1});
    }
    // Stringer under the steps and a hand rail.
    glm::vec3 mid = (s.bottom + s.top) * 0.5f;
    float len = glm::length(d);
    float pitch = std::asin(d.y / len);
    // Tilts first, then turns towards the run. The pitch is negated because a positive turn about
    // X would tip the far end down. The tilted boxes have their length along z for this reason.
    glm::quat rot = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)) * glm::angleAxis(-pitch, glm::vec3(1, 0, 0));
    props.box(mid - glm::vec3(0, 0.25f, 0), {s.width * 0.9f, 0.25f, len}, kDarkMetal, rot);
    glm::vec3 across = alongZ ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    glm::vec2 wallSide = b.footprint.center();
    // Puts the rail on the side away from the building, found by comparing the stair's foot with
    // the footprint's centre. wallSide.y is a world z.
    float sign = alongZ ? (s.bottom.x > wallSide.x ? 1.0f : -1.0f) : (s.bottom.z > wallSide.y ? 1.0f : -1.0f);
    glm::vec3 railOff = across * sign * (s.width * 0.5f - 0.05f);
    props.box(mid + railOff + glm::vec3(0, 0.95f, 0), {0.06f, 0.06f, len}, kDarkMetal, rot);
    // Five posts at even quarters of the slope, foot and head included. They follow the slope but
    // stand upright, unlike the rail.
    for (int k = 0; k <= 4; ++k) {
      glm::vec3 p = s.bottom + d * (float(k) / 4.0f) + railOff;
      props.box(p + glm::vec3(0, 0.48f, 0), {0.05f, 0.95f, 0.05f}, kDarkMetal);
    }
    glm::vec2 lc = s.landing.center();
    // A single post under the middle of the landing, from the building's base up to the landing's
    // surface.
    props.box({lc.x, (b.base + s.landingHeight) * 0.5f, lc.y}, {0.25f, s.landingHeight - b.base, 0.25f}, kDarkMetal);
  }

  void towerPlaza(const Block& b, eng::Object* g, MergedMesh& props) {
    // Planters and benches round the tower's forecourt; the camera keeps out of the planters' crowns.
    const Rect& lot = b.lot;
    std::vector<VeltramSystem::Foliage::Crown> crowns;
    for (float t : {0.15f, 0.85f})
      for (float u : {0.15f, 0.85f}) {
        // Four planters, at 15 and 85 per cent of the lot in both directions.
        glm::vec3 p{lot.min.x + lot.size().x * t, S_.kerbHeight, lot.min.y + lot.size().y * u};
        solid("Planter", p + glm::vec3(-2.0f, 0, -2.0f), p + glm::vec3(2.0f, 0.6f, 2.0f), {0.58f, 0.56f, 0.52f, 1}, g,
              CityMaterial::Props);
        props.box(p + glm::vec3(0, 0.62f, 0), {3.6f, 0.05f, 3.6f}, {0.30f, 0.24f, 0.16f, 1});
        props.cylinder(p + glm::vec3(0, 0.6f, 0), 0.15f, 2.2f, kBark, 6);
        props.sphere(p + glm::vec3(0, 3.4f, 0), 1.6f, {0.28f, 0.48f, 0.22f, 1}, 10);
        // The radius is 15 cm more than the drawn crown, so the camera stops just before the
        // leaves.
        crowns.push_back({p + glm::vec3(0, 3.4f, 0), 1.75f});
      }
    if (!crowns.empty()) g->addComponent<VeltramSystem::Foliage>()->crowns = std::move(crowns);
  }

  void park() {
    const Park& p = L_.park;
    // An area without width means the layout has no park.
    if (p.area.size().x <= 0) return;
    eng::Object* g = group("Park");
    float k = S_.kerbHeight;
    // The grass ends 3 cm above kerb height and the paths lie another 3 cm higher, so each layer
    // covers the one below.
    flatSolid("Park_Grass", {p.area.min.x, k - 0.1f, p.area.min.y}, {p.area.max.x, k + 0.03f, p.area.max.y}, kGrass, g);
    MergedMesh paths, props, water;
    for (const Rect& r : p.paths) {
      glm::vec2 c = r.center(), s = r.size();
      paths.quad({c.x, k + 0.06f, c.y}, {0, 1, 0}, s, kPath);
    }
    // The fountain: a stone basin, its water and a bowl on a column.
    glm::vec3 f{p.fountain.x, k + 0.03f, p.fountain.y};
    // What stops people and cars: a block inside the basin, unseen (the basin is drawn below).
    geo_.box({.name = "Fountain",
              .center = f + glm::vec3(0, 0.275f, 0),
              .size = {p.fountainRadius * 1.5f, 0.55f, p.fountainRadius * 1.5f},
              .visible = false,
              .parent = g});
    props.cylinder(f, p.fountainRadius + 0.6f, 0.05f, kPath, 24);
    // An open basin: its floor, and a rim of stones round it, so the water inside shows.
    const glm::vec4 stone{0.72f, 0.70f, 0.66f, 1};
    props.cylinder(f, p.fountainRadius, 0.2f, stone, 24);
    constexpr int kRimStones = 24;
    for (int i = 0; i < kRimStones; ++i) {
      float a = 6.2831853f * float(i) / float(kRimStones);
      // The stones are 0.3 m thick and centred 0.15 m inside the radius, so their outer faces meet
      // it. Sine for x and cosine for z match the turn about Y below, which keeps each stone
      // facing outwards.
      glm::vec3 at = f + glm::vec3(std::sin(a), 0, std::cos(a)) * (p.fountainRadius - 0.15f) + glm::vec3(0, 0.29f, 0);
      // 24 stones of 1.1 m make about 26 m, enough to close a ring of up to about 4.2 m radius. A
      // larger fountain needs more stones.
      props.box(at, {1.1f, 0.58f, 0.3f}, stone, glm::angleAxis(a, glm::vec3(0, 1, 0)));
    }
    props.cylinder(f, 0.35f, 1.8f, stone, 10);
    props.cylinder(f + glm::vec3(0, 1.8f, 0), 1.2f, 0.25f, stone, 16);
    // The water fills the basin from 0.2 to 0.45 m, below the rim's top at 0.58, so it looks
    // contained.
    water.cylinder(f + glm::vec3(0, 0.2f, 0), p.fountainRadius - 0.3f, 0.25f, {0.5f, 0.8f, 0.95f, 1}, 24);
    water.cylinder(f + glm::vec3(0, 2.05f, 0), 1.05f, 0.06f, {0.5f, 0.8f, 0.95f, 1}, 16);  // the bowl's
    // A bench is packed into a vec3: x and y are its place on the ground, with y being world z,
    // and z is its yaw in degrees.
    for (const glm::vec3& bench : p.benches) {
      glm::vec3 at{bench.x, k + 0.03f, bench.y};
      glm::quat rot = glm::angleAxis(glm::radians(bench.z), glm::vec3(0, 1, 0));
      props.box(at + rot * glm::vec3(0, 0.45f, 0), {1.8f, 0.08f, 0.45f}, kWood, rot);
      // The backrest is on the local -z side, so a bench at yaw 0 faces +z.
      props.box(at + rot * glm::vec3(0, 0.75f, -0.22f), {1.8f, 0.4f, 0.06f}, kWood, rot);
      for (float dx : {-0.8f, 0.8f}) props.box(at + rot * glm::vec3(dx, 0.22f, 0), {0.08f, 0.44f, 0.4f}, kDarkMetal, rot);
    }
    geo_.visual("Park_Paths", paths, CityMaterial::Ground, g, false);
    geo_.visual("Park_Props", props, CityMaterial::Props, g);
    geo_.visual("Fountain_Water", water, CityMaterial::Water, g, false);
  }

  void carPark() {
    const CarPark& c = L_.carPark;
    // A lower deck without width means there is no car park, and so no helipad marker either.
    if (c.lower.size().x <= 0) return;
    eng::Object* g = group("CarPark");
    const float slab = 0.5f;
    const glm::vec4 deck{0.58f, 0.58f, 0.57f, 1};
    // Deck heights in the layout are the surfaces driven on; the slab's thickness hangs below
    // them.
    solid("CarPark_Deck1", {c.lower.min.x, c.lowerTop - slab, c.lower.min.y}, {c.lower.max.x, c.lowerTop, c.lower.max.y}, deck, g,
          CityMaterial::Props);
    solid("CarPark_Deck2", {c.upper.min.x, c.upperTop - slab, c.upper.min.y}, {c.upper.max.x, c.upperTop, c.upper.max.y}, deck, g,
          CityMaterial::Props);
    geo_.ramp({.name = "CarPark_Ramp1", .from = c.rampFrom, .to = c.rampTo, .width = c.rampWidth, .thickness = 0.5f,
               .material = CityMaterial::Props, .color = deck});
    geo_.ramp({.name = "CarPark_Ramp2", .from = c.ramp2From, .to = c.ramp2To, .width = c.rampWidth, .thickness = 0.5f,
               .material = CityMaterial::Props, .color = deck});
    // Columns under the decks.
    float k = S_.kerbHeight;
    // Columns stand on an 11 by 10 m grid, starting 1 m in from the edge, from kerb height to the
    // underside of the slab.
    for (float x = c.lower.min.x + 1.0f; x < c.lower.max.x; x += 11.0f)
      for (float z = c.lower.min.y + 1.0f; z < c.lower.max.y; z += 10.0f) {
        solid("CarPark_Column", {x - 0.3f, k, z - 0.3f}, {x + 0.3f, c.lowerTop - slab, z + 0.3f}, kConcrete, g, CityMaterial::Props);
        // The upper columns stand on the same grid, directly over the lower ones, wherever the
        // upper deck covers it.
        if (c.upper.contains({x, z}) && x > c.upper.min.x + 0.5f)
          solid("CarPark_Column", {x - 0.3f, c.lowerTop, z - 0.3f}, {x + 0.3f, c.upperTop - slab, z + 0.3f}, kConcrete, g,
                CityMaterial::Props);
      }
    // Parapets with gaps for the ramps and the two ledges.
    struct Gap { float lo, hi; };
    // Sweeps along the wall and builds the stretches between gaps, which may come in any order and
    // may overlap: a wall from 0 to 40 with gaps 5 to 11 and 9 to 14 becomes 0 to 5 and 14 to 40.
    // Each gap has to start before x1. The list is a copy because it is sorted here.
    auto wallX = [&](float z0, float x0, float x1, float base, std::vector<Gap> gaps) {  // along x at z0..z0+0.3
      std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.lo < b.lo; });
      float from = x0;
      for (const Gap& gp : gaps) {
        if (gp.lo > from) solid("CarPark_Parapet", {from, base, z0}, {gp.lo, base + 1.0f, z0 + 0.3f}, deck, g, CityMaterial::Props);
        from = std::max(from, gp.hi);
      }
      if (x1 > from) solid("CarPark_Parapet", {from, base, z0}, {x1, base + 1.0f, z0 + 0.3f}, deck, g, CityMaterial::Props);
    };
    // The same sweep as wallX, along z.
    auto wallZ = [&](float x0, float z0, float z1, float base, std::vector<Gap> gaps) {
      std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.lo < b.lo; });
      float from = z0;
      for (const Gap& gp : gaps) {
        if (gp.lo > from) solid("CarPark_Parapet", {x0, base, from}, {x0 + 0.3f, base + 1.0f, gp.lo}, deck, g, CityMaterial::Props);
        from = std::max(from, gp.hi);
      }
      if (z1 > from) solid("CarPark_Parapet", {x0, base, from}, {x0 + 0.3f, base + 1.0f, z1}, deck, g, CityMaterial::Props);
    };
    float hw = c.rampWidth * 0.5f;
    // Openings are 0.2 m wider than the ramp on each side, so a car does not catch the parapet's
    // ends.
    Gap ramp1{c.rampTo.x - hw - 0.2f, c.rampTo.x + hw + 0.2f};
    Gap low{c.ledgeLow.x - 2.5f, c.ledgeLow.x + 2.5f}, high{c.ledgeHigh.x - 2.5f, c.ledgeHigh.x + 2.5f};
    // The second ramp arrives through a wall that runs along z, so its gap is measured in z.
    Gap ramp2{c.ramp2To.z - hw - 0.2f, c.ramp2To.z + hw + 0.2f};
    // The lower deck: open over the ramp, at the low ledge and under the high one.
    wallX(c.lower.min.y, c.lower.min.x, c.lower.max.x, c.lowerTop, {ramp1, low, high});
    // Walls grow 0.3 m towards +z or +x from the position given, so those on the far sides start
    // 0.3 m in to stay on the deck.
    wallX(c.lower.max.y - 0.3f, c.lower.min.x, c.lower.max.x, c.lowerTop, {});
    wallZ(c.lower.min.x, c.lower.min.y + 0.3f, c.lower.max.y - 0.3f, c.lowerTop, {});
    wallZ(c.lower.max.x - 0.3f, c.lower.min.y + 0.3f, c.lower.max.y - 0.3f, c.lowerTop, {});
    wallX(c.upper.min.y, c.upper.min.x, c.upper.max.x, c.upperTop, {high});
    wallX(c.upper.max.y - 0.3f, c.upper.min.x, c.upper.max.x, c.upperTop, {});
    wallZ(c.upper.min.x, c.upper.min.y + 0.3f, c.upper.max.y - 0.3f, c.upperTop, {ramp2});
    wallZ(c.upper.max.x - 0.3f, c.upper.min.y + 0.3f, c.upper.max.y - 0.3f, c.upperTop, {});
    // Bay lines, hazard stripes at the ledges and a helipad mark on the top deck.
    MergedMesh paint;
    // The bay lines on the lower deck stop 2 m before the upper deck begins. They are 2.6 m apart
    // and 1 cm above the surface.
    for (float x = c.lower.min.x + 10.0f; x < c.upper.min.x - 2.0f; x += 2.6f)
      paint.quad({x, c.lowerTop + 0.01f, c.lower.min.y + 8.0f}, {0, 1, 0}, {0.12f, 5.0f}, kMarking);
    for (float x = c.upper.min.x + 3.0f; x < c.upper.max.x - 2.0f; x += 2.6f)
      paint.quad({x, c.upperTop + 0.01f, c.upper.max.y - 4.0f}, {0, 1, 0}, {0.12f, 5.0f}, kMarking);
    // Five stripes 0.9 m apart, with yellow at both ends and in the middle. For negative odd s the
    // remainder is -1, which still counts as not 0, so the colours alternate properly.
    for (const glm::vec3& e : {c.ledgeLow, c.ledgeHigh})
      for (int s = -2; s <= 2; ++s)
        paint.quad({e.x + float(s) * 0.9f, e.y + 0.012f, e.z - 0.15f}, {0, 1, 0}, {0.45f, 0.5f}, s % 2 == 0 ? kYellow : kAsphalt);
    // The pad is moved 4 m along x from the deck's middle. As elsewhere, y here is world z.
    glm::vec2 pad{c.upper.center().x + 4.0f, c.upper.center().y};
    paint.cylinder({pad.x, c.upperTop, pad.y}, 6.0f, 0.012f, {0.30f, 0.31f, 0.33f, 1}, 24);
    // Two uprights and a crossbar form the H. They lie 2 cm above the deck, over the disc, which
    // is 1.2 cm thick.
    paint.quad({pad.x - 1.5f, c.upperTop + 0.02f, pad.y}, {0, 1, 0}, {0.5f, 4.0f}, kMarking);
    paint.quad({pad.x + 1.5f, c.upperTop + 0.02f, pad.y}, {0, 1, 0}, {0.5f, 4.0f}, kMarking);
    paint.quad({pad.x, c.upperTop + 0.02f, pad.y}, {0, 1, 0}, {2.5f, 0.5f}, kMarking);
    geo_.visual("CarPark_Paint", paint, CityMaterial::Markings, g, false);
    // AddCityAircraft looks the helicopter's place up by this name.
    geo_.marker("Spot_Helicopter", {pad.x, c.upperTop, pad.y}, 0.0f, g);
  }

  void harbour() {
    const Harbour& h = L_.harbour;
    eng::Object* g = group("Harbour");
    float k = S_.kerbHeight, q = h.quayZ;
    // Stops 0.8 m short of the water, where the quay's stones take over at the same height.
    flatSolid("Promenade", {h.promenade.min.x, -0.1f, h.promenade.min.y}, {h.promenade.max.x, k, q - 0.8f}, kPavement, g);
    // Runs the whole width of the land and from the harbour floor up to kerb height, closing the
    // edge of the land towards the water.
    solid("Quay", {L_.land.min.x, S_.harbourFloor, q - 0.8f}, {L_.land.max.x, k, q}, kQuay, g);
    glm::vec2 wc = h.water.center(), ws = h.water.size();
    float depth = S_.waterLevel - S_.harbourFloor;
    geo_.water({.name = "Harbour_Water", .surfaceCenter = {wc.x, S_.waterLevel, wc.y}, .size = ws, .depth = depth});
    // Centred half its thickness down, so the top of the sea bed lies exactly at harbourFloor.
    geo_.box({.name = "Harbour_Floor", .center = {wc.x, S_.harbourFloor - 0.5f, wc.y}, .size = {ws.x, 1.0f, ws.y},
              .material = CityMaterial::Ground, .color = kSand, .castShadows = false, .nav = false, .parent = g});
    // The far shore closes the bay: a grass bank with low hills and woods.
    const Rect& fs = h.farShore;
    // Fills from the harbour floor up to 0.6 m: with a floor at -5 the box is 5.6 m tall and
    // centred at -2.2.
    geo_.box({.name = "FarShore", .center = {fs.center().x, (S_.harbourFloor + 0.6f) * 0.5f, fs.center().y},
              .size = {fs.size().x, 0.6f - S_.harbourFloor, fs.size().y}, .material = CityMaterial::Ground, .color = kGrass,
              .castShadows = false, .nav = false, .parent = g});
    MergedMesh hills, props;
    for (int i = 0; i < 9; ++i) {
      // Nine even places along the shore, each shifted by up to 20 m either way. The first always
      // shifts the full -20, because unit(0) is 0.
      float x = fs.min.x + fs.size().x * (float(i) + 0.5f) / 9.0f + (unit(std::uint32_t(i) * 13u) - 0.5f) * 40.0f;
      float r = 40.0f + unit(std::uint32_t(i) * 29u + 3u) * 45.0f;
      hills.ellipsoid({x, 0.0f, fs.min.y + 60.0f + unit(std::uint32_t(i) * 7u) * 40.0f}, {r * 1.4f, r * 0.45f, r},
                      shade(kGrass, 0.8f + 0.2f * unit(std::uint32_t(i))), 16);
    }
    geo_.visual("FarShore_Hills", hills, CityMaterial::Ground, g);
    // Piers on posts with bollards, and a slipway to climb out of the water.
    for (size_t i = 0; i < h.piers.size(); ++i) {
      const Rect& p = h.piers[i];
      // The planks are level with the promenade, so people walk onto a pier without a step.
      solid("Pier_" + std::to_string(i), {p.min.x, k - 0.45f, p.min.y}, {p.max.x, k, p.max.y}, kWood, g, CityMaterial::Props);
      // Pairs of posts every 6 m, from the harbour floor to the underside of the planks, each with
      // a bollard above it.
      for (float z = p.min.y + 4.0f; z < p.max.y; z += 6.0f)
        for (float x : {p.min.x + 0.4f, p.max.x - 0.4f}) {
          props.cylinder({x, S_.harbourFloor, z}, 0.22f, k - 0.45f - S_.harbourFloor, kBark, 8);
          props.cylinder({x, k, z}, 0.18f, 0.5f, kDarkMetal, 8);
        }
    }
    // Kept out of the navigation mesh, so walkers are not routed down into the water; the ramp
    // itself still carries whoever climbs out.
    geo_.ramp({.name = "Slipway", .from = h.slipwayTop, .to = h.slipwayBottom, .width = h.slipwayWidth, .thickness = 0.6f,
               .material = CityMaterial::Props, .color = kConcrete, .nav = false});
    for (float x = L_.city.min.x + 4.0f; x < L_.city.max.x; x += 12.0f) {
      // Leaves out bollards within 1 m of the slipway or of any pier, where they would stand in
      // the way.
      bool clear = std::abs(x - h.slipwayTop.x) > h.slipwayWidth * 0.5f + 1.0f;
      for (const Rect& p : h.piers) clear = clear && (x < p.min.x - 1.0f || x > p.max.x + 1.0f);
      if (clear) props.cylinder({x, k, q - 0.4f}, 0.2f, 0.55f, kDarkMetal, 8);
    }
    geo_.visual("Harbour_Props", props, CityMaterial::Props, g);
    // The boat's spot is 5 m off the side of the last pier, at water level. Without piers there is
    // no such marker.
    if (!h.piers.empty()) {
      const Rect& p = h.piers.back();
      geo_.marker("Spot_Boat", {p.max.x + 5.0f, S_.waterLevel, p.center().y}, 0.0f, g);
    }
  }

  // Builds posts, heads and lights for each lamp. The lights are created inactive and listed in
  // the StreetLamps component, which is what lets them be switched together.
  void lamps() {
    eng::Object* root = scene_.createObject("StreetLamps");
    auto* list = root->addComponent<VeltramSystem::StreetLamps>();
    // The heads (their own material, lit at night) go by quarter of the city, like the woods.
    MergedMesh headsByQuarter[4];
    glm::vec2 mid = L_.city.center();
    int n = 0;
    for (const Lamp& l : L_.lamps) {
      glm::vec3 b = l.base;
      // Creates the cell if no block has filled it; build() draws it either way.
      MergedMesh& posts = cellProps_[cellOf(b.x, b.z)].props;
      // Quarter number: 1 is added for the larger x half and 2 for the larger z half, giving 0 to
      // 3. mid.y is compared with world z.
      MergedMesh& heads = headsByQuarter[(b.x > mid.x ? 1 : 0) + (b.z > mid.y ? 2 : 0)];
      glm::vec3 arm(l.arm.x, 0, l.arm.y);
      posts.cylinder(b, 0.16f, 0.6f, kDarkMetal, 8);
      posts.cylinder(b, 0.08f, 6.3f, kDarkMetal, 8);
      glm::vec3 tip = b + glm::vec3(0, 6.2f, 0) + arm * 1.5f;
      // The arm is not rotated, so its long side is chosen by axis; the layout's arm direction has
      // to lie along x or z.
      glm::vec3 armSize = std::abs(arm.x) > 0.5f ? glm::vec3(1.6f, 0.08f, 0.08f) : glm::vec3(0.08f, 0.08f, 1.6f);
      posts.box(b + glm::vec3(0, 6.2f, 0) + arm * 0.75f, armSize, kDarkMetal);
      posts.box(tip + glm::vec3(0, 0.02f, 0), {0.55f, 0.14f, 0.55f}, kDarkMetal);
      heads.box(tip - glm::vec3(0, 0.08f, 0), {0.42f, 0.06f, 0.42f}, glm::vec4(1.0f));
      eng::Object* light = scene_.createObject("Lamp_" + std::to_string(n++), root);
      // Below the head, so the light comes from under the lamp.
      light->transform().setPosition(tip - glm::vec3(0, 0.3f, 0));
      auto* pl = light->addComponent<eng::Light>(eng::Light::Type::Point);
      pl->color = {1.0f, 0.80f, 0.52f, 1.0f};
      pl->intensity = 1.6f;
      pl->range = 17.0f;
      light->setActive(false);  // by day; the clock switches them on at sunset
      list->lamps.emplace_back(light);
    }
    // All the car park's heads go to the quarter that holds the centre of its lower deck, even
    // those standing across the line.
    carParkLamps(*root, *list, headsByQuarter[(L_.carPark.lower.center().x > mid.x ? 1 : 0) + (L_.carPark.lower.center().y > mid.y ? 2 : 0)]);
    for (int q = 0; q < 4; ++q)
      geo_.visual("LampHeads_" + std::to_string(q), headsByQuarter[q], CityMaterial::Lamps, root, false, kLampsCull);
  }

  // The car park's decks are lit at night: lamps hang under the upper deck where it covers the
  // lower one and stand on posts elsewhere, about one per 14 m, so people on a deck are seen.
  void carParkLamps(eng::Object& root, VeltramSystem::StreetLamps& list, MergedMesh& heads) {
    const CarPark& c = L_.carPark;
    if (c.lower.size().x <= 0) return;
    constexpr float kSpacing = 14.0f, kLampHeight = 3.6f;
    int n = 0;
    auto deck = [&](const Rect& r, float top, bool lower) {
      glm::vec2 size = r.size();
      // Rounds to the nearest whole number of lamps: a 50 m side gets 4, spaced 12.5 m apart. A
      // short side still gets one.
      int nx = std::max(1, int(size.x / kSpacing + 0.5f)), nz = std::max(1, int(size.y / kSpacing + 0.5f));
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
          // The middle of each lamp's share of the deck, so on that 50 m side the first stands
          // 6.25 m from the edge.
          glm::vec2 q{r.min.x + size.x * (float(i) + 0.5f) / float(nx), r.min.y + size.y * (float(j) + 0.5f) / float(nz)};
          // Such a lamp gets no post, as it hangs from the deck above.
          bool covered = lower && c.upper.contains(q);
          glm::vec3 head{q.x, top + kLampHeight, q.y};
          if (!covered) {
            MergedMesh& posts = cellProps_[cellOf(q.x, q.y)].props;
            posts.cylinder({q.x, top, q.y}, 0.08f, kLampHeight, kDarkMetal, 8);
          }
          heads.box(head + glm::vec3(0, 0.05f, 0), {0.9f, 0.08f, 0.3f}, glm::vec4(1.0f));
          eng::Object* light = scene_.createObject("CarParkLamp_" + std::to_string(n++), &root);
          light->transform().setPosition(head - glm::vec3(0, 0.2f, 0));
          auto* pl = light->addComponent<eng::Light>(eng::Light::Type::Point);
          pl->color = {0.95f, 0.93f, 0.85f, 1.0f};  // a cooler strip light than the street's
          pl->intensity = 1.3f;
          pl->range = 16.0f;
          light->setActive(false);
          list.lamps.emplace_back(light);
        }
    };
    // The counter lives outside the lambda, so the numbers in the lamps' names run on from one
    // deck to the next.
    deck(c.lower, c.lowerTop, true);
    deck(c.upper, c.upperTop, false);
  }

  void trees() {
    eng::Object* g = group("Trees");
    // City trees with their block's props; the woods in four, one per quarter, so a camera culls those behind it.
    MergedMesh far[4];
    auto* foliage = g->addComponent<VeltramSystem::Foliage>();  // the crowns the camera keeps out of
    glm::vec2 mid = L_.city.center();
    for (const Tree& t : L_.trees) {
      // Trees up to 2 m outside the city count as part of it, and up to 20 m on the harbour side,
      // which takes in those near the promenade.
      bool inCity = Rect{L_.city.min - glm::vec2(2.0f), L_.city.max + glm::vec2(2.0f, 20.0f)}.contains({t.base.x, t.base.z});
      MergedMesh& m = inCity ? cellProps_[cellOf(t.base.x, t.base.z)].props : far[(t.base.x > mid.x ? 1 : 0) + (t.base.z > mid.y ? 2 : 0)];
      // The leaf shade follows from the position, so a tree keeps its colour even if the list is
      // reordered.
      std::uint32_t h = std::uint32_t(std::abs(t.base.x * 131.0f + t.base.z * 71.0f));
      glm::vec4 leaf = shade({0.27f, 0.47f, 0.20f, 1}, 0.8f + 0.35f * unit(h));
      // Woods are seen from afar, so their trees get fewer sides.
      int seg = inCity ? 9 : 5;
      if (t.kind == 1) {
        m.cylinder(t.base, 0.18f, t.height * 0.35f, kBark, 6);
        // The two cones overlap: the lower spans 0.22 to 0.72 of the height and the narrower one
        // 0.5 to 1.
        m.cone(t.base + glm::vec3(0, t.height * 0.22f, 0), t.crown, t.height * 0.5f, shade(leaf, 0.8f), seg);
        m.cone(t.base + glm::vec3(0, t.height * 0.5f, 0), t.crown * 0.72f, t.height * 0.5f, shade(leaf, 0.85f), seg);
      } else {
        float trunk = t.height * 0.45f;
        // The trunk runs half a crown radius up into the leaves, so no gap shows between them.
        m.cylinder(t.base, 0.16f, trunk + t.crown * 0.5f, kBark, 6);
        m.sphere(t.base + glm::vec3(0, trunk + t.crown * 0.8f, 0), t.crown, leaf, seg);
        m.sphere(t.base + glm::vec3(t.crown * 0.45f, trunk + t.crown * 1.25f, t.crown * 0.2f), t.crown * 0.7f, shade(leaf, 1.1f), seg);
        m.sphere(t.base + glm::vec3(-t.crown * 0.4f, trunk + t.crown * 1.1f, -t.crown * 0.3f), t.crown * 0.65f, shade(leaf, 0.92f), seg);
      }
      // Crowns are recorded for city trees alone. A cone is covered by two spheres, the upper one
      // smaller, to follow its taper.
      if (inCity && t.kind == 1) {
        foliage->crowns.push_back({t.base + glm::vec3(0, t.height * 0.45f, 0), t.crown * 0.9f});
        foliage->crowns.push_back({t.base + glm::vec3(0, t.height * 0.75f, 0), t.crown * 0.6f});
      } else if (inCity) {
        // One sphere, larger than the main ball by 30 per cent, because two smaller balls stick
        // out from it on either side.
        foliage->crowns.push_back({t.base + glm::vec3(0, t.height * 0.45f + t.crown, 0), t.crown * 1.3f});
      }
      // The blocking box is 0.4 m wide and 3 m tall whatever the tree's size. Trees in the outer
      // woods get none.
      if (inCity)  // trunks block people and cars
        geo_.box({.name = "TreeTrunk", .center = t.base + glm::vec3(0, 1.5f, 0), .size = {0.4f, 3.0f, 0.4f}, .visible = false,
                  .layer = Layers::Default, .parent = g});
    }
    for (int q = 0; q < 4; ++q) geo_.visual("Trees_Outskirts_" + std::to_string(q), far[q], CityMaterial::Props, g);
  }

  void markers() {
    eng::Object* g = group("Markers");
    geo_.marker("HeroStart", L_.heroStart, L_.heroYaw, g);
    const CarPark& c = L_.carPark;
    // Just above the deck, so a saved position seeded there finds the deck below it.
    geo_.marker("Ledge_High", c.ledgeHigh + glm::vec3(0, 0.05f, 0), c.ledgeYaw, g);
    // The height of the ledge comes from the layout; the parapet gaps and hazard stripes in
    // carPark() use the same point.
    geo_.marker("Ledge_Low", c.ledgeLow + glm::vec3(0, 0.05f, 0), c.ledgeYaw, g);
    // Places kept for the vehicles and people that come later.
    float half = S_.streetWidth * 0.5f;
    // Needs at least three street lines along x. The spot is 1.4 m in from the street's edge, on
    // the side with the smaller x.
    geo_.marker("Spot_Car", {L_.streetX[2] - half + 1.4f, 0.0f, L_.heroStart.z + 12.0f}, 0.0f, g);
    geo_.marker("Spot_Bike", {L_.streetX[2] - half + 1.2f, 0.0f, L_.heroStart.z + 20.0f}, 0.0f, g);
    int k = 0;
    for (const Block& b : L_.blocks) {
      // Takes every second block, in a chequered pattern. k counts only those taken, so the names
      // run from CityPoint_0 without holes.
      if ((b.i + b.j) % 2) continue;
      geo_.marker("CityPoint_" + std::to_string(k++), {b.area.min.x + 1.7f, S_.kerbHeight, b.area.center().y}, 0.0f, g);
    }
  }

  eng::Scene& scene_;
  StaticGeometry& geo_;
  const CityLayout& L_;
  const CitySettings& S_;
  // Keyed by cellOf()'s name. References into a std::map stay valid while other cells are added,
  // and its sorted order makes build() create the meshes in the same order each time.
  std::map<std::string, CellProps> cellProps_;
};

}  // namespace

// Builds the whole playable city. Geometry comes first, because it sets the markers that vehicles
// look for by name.
void BuildCity(eng::Scene& scene) {
  // Made on the first call and kept to the end of the program, so references to it stay valid and
  // a second visit gets the same plan.
  static const CityLayout layout = MakeCityLayout();
  SetUpAtmosphere(scene, 0.0026f);
  CityBuilder(scene, layout).build();
  BuildPlayerAndManagers(scene, layout.heroStart, layout.heroYaw);
  AddCityItems(scene);
  AddCityPeople(scene, layout);
  AddCityAircraft(scene, layout);
  AddCityTraffic(scene, layout);
  // The city's night is moonlit enough to make out people on an unlit pavement or deck.
  AddDayNight(scene, {.nightAmbience = {0.30f, 0.33f, 0.46f, 1.0f}});
  AddTutorial(scene);
  AddCityVehicles(scene);
  AddTargetPointer(scene);
  AddMapAndRadar(scene);
  AddCityLevels(scene, layout);
  // Comes last, since the steps above can still add static geometry, as the runway does.
  StaticGeometry::of(scene).bakeNavMesh();
}

}  // namespace Scenes
