/*
 * Builds the demo city's meshes, textures and materials in code, with no files to load. The
 * helpers compute pixels or merge primitives into one mesh each; art() calls them on first use and
 * keeps the result for the life of the process. Merged models stand with their base at y = 0,
 * while single boxes and capsules are centred, which decides the heights buildCity has to add. The
 * returned struct is const, but its materials can still be changed through their pointers and are
 * shared by every scene.
 */
#include "app/demo/DemoArt.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace demo {

namespace {

// Four storeys by four windows of wall, 256 × 256 texels. The lit version lights a random
// half of the windows, so a tower at night is not a uniform grid of light.
std::shared_ptr<eng::Texture> windowTexture(bool lit) {
  const int n = 256, cell = 64;
  std::vector<std::uint8_t> px(size_t(n) * n * 4);
  // A private generator with a fixed seed lights the same windows in every run and leaves the
  // eng::Random sequence untouched.
  std::uint32_t seed = 12345;
  bool on[4][4];
  for (auto& row : on)
    for (bool& w : row) {
      seed = seed * 1664525u + 1013904223u;
      // Two of the five remainders light a window, so about 40% are lit. The first step gives
      // 87628868, whose top byte is 5; 5 % 5 is 0, so window [0][0] is lit.
      w = (seed >> 24) % 5 < 2;
    }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int cx = x % cell, cy = y % cell;
      bool glass = cx >= 12 && cx < 52 && cy >= 14 && cy < 48;
      bool frame = !glass && cx >= 10 && cx < 54 && cy >= 12 && cy < 50;
      glm::vec3 c = glass ? glm::vec3(0.28f, 0.36f, 0.46f) + glm::vec3(0.10f) * float(cy - 14) / 34.0f
                  : frame ? glm::vec3(0.55f)
                          : glm::vec3(0.86f, 0.84f, 0.80f);
      if (lit) {
        bool bright = on[y / cell][x / cell];
        // All but the lit glass is black, so as an emission map only those windows glow.
        // Neighbours differ in brightness: an even sum of row and column gives 0.75, an odd one
        // 1.0.
        c = glass && bright ? glm::vec3(1.0f, 0.82f, 0.5f) * (0.75f + 0.25f * float((x / cell + y / cell) % 2))
                            : glm::vec3(0.0f);
      }
      size_t i = (size_t(y) * n + size_t(x)) * 4;
      // Channels have to stay within 0 to 1 for the cast; it drops the fraction, so 0.55 becomes
      // 140.
      px[i] = std::uint8_t(c.r * 255);
      px[i + 1] = std::uint8_t(c.g * 255);
      px[i + 2] = std::uint8_t(c.b * 255);
      px[i + 3] = 255;
    }
  auto t = eng::Texture::fromRGBA(n, n, std::move(px), lit ? "WindowsLit" : "Windows");
  t->setWrap(eng::Texture::Wrap::Repeat);
  t->setFilter(eng::Texture::Filter::Mipmapped);
  return t;
}

// Asphalt across a 12 m road (u) with a dashed centre line along it (v: one dash per tile).
std::shared_ptr<eng::Texture> roadTexture() {
  const int n = 64;
  std::vector<std::uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float grain = float((x * 37 + y * 61) % 17) / 17.0f * 0.04f;
      glm::vec3 c = glm::vec3(0.25f + grain);
      // Two of 64 texels on a 12 m road make a line about 0.38 m wide; half the tile's length is
      // painted, the other half is the gap.
      if (x >= 31 && x <= 32 && y < n / 2) c = glm::vec3(0.92f, 0.9f, 0.82f);  // centre dash
      if (x <= 1 || x >= n - 2) c = glm::vec3(0.85f);                          // kerb lines
      size_t i = (size_t(y) * n + size_t(x)) * 4;
      px[i] = std::uint8_t(c.r * 255);
      px[i + 1] = std::uint8_t(c.g * 255);
      px[i + 2] = std::uint8_t(c.b * 255);
      px[i + 3] = 255;
    }
  auto t = eng::Texture::fromRGBA(n, n, std::move(px), "Road");
  t->setWrap(eng::Texture::Wrap::Repeat);
  t->setFilter(eng::Texture::Filter::Mipmapped);
  return t;
}

std::shared_ptr<eng::Mesh> buildingMesh(float footprint, int floors) {
  // One texture tile covers 14 m, four storeys of 3.5 m, so each floor gets one row of windows.
  float h = float(floors) * DemoArt::kFloor;
  auto box = eng::Mesh::box({footprint, h, footprint}, 0.25f / DemoArt::kFloor);  // 4 × 4 windows a tile
  for (auto& v : box->vertices) {
    v.position.y += h * 0.5f;  // stands on its base
    if (std::fabs(v.normal.y) > 0.5f) {
      // 0.005 × 256 falls in texel 1, in the wall margin before the frame starts at 10. In the lit
      // texture that spot is black, so roofs stay dark at night.
      v.uv = {0.005f, 0.005f};  // a plain wall texel: roofs show no windows
      v.color = glm::vec4(0.62f, 0.62f, 0.64f, 1.0f);
    }
  }
  eng::MeshBuilder b;
  b.add(*box, glm::mat4(1.0f));
  // A parapet around the roof.
  auto rim = eng::Mesh::box({footprint + 0.4f, 0.6f, 0.4f});
  for (auto& v : rim->vertices) v.uv = {0.005f, 0.005f};
  for (int i = 0; i < 4; ++i) {
    // One strip is turned in quarter steps and its offset with it, so the four land on the four
    // roof edges. It is 0.4 m longer than the footprint, which closes the corners, and h + 0.3
    // rests its 0.6 m height on the roof.
    glm::quat q = eng::angleAxis(90.0f * float(i), {0, 1, 0});
    b.add(*rim, glm::vec3(q * glm::vec3(0, h + 0.3f, footprint * 0.5f)), q, glm::vec3(1), glm::vec4(0.7f, 0.7f, 0.72f, 1));
  }
  return b.build("Building_" + std::to_string(int(footprint)) + "x" + std::to_string(floors));
}

// The front is at +Z: pale lamps at 2.11 and red ones at -2.11, just past the ends of the 4.2 m
// body. The paint is white so that the renderer's tint can colour each car. The wheels have radius
// 0.36 and sit at y = 0.36, touching the ground.
std::shared_ptr<eng::Mesh> carMesh() {
  eng::MeshBuilder b;
  glm::vec4 paint{1, 1, 1, 1}, glass{0.25f, 0.3f, 0.36f, 1}, tyre{0.08f, 0.08f, 0.08f, 1};
  b.add(eng::Mesh::box({1.8f, 0.7f, 4.2f}), {0, 0.65f, 0}, paint);
  b.add(eng::Mesh::box({1.6f, 0.62f, 2.2f}), {0, 1.3f, -0.2f}, glass);
  b.add(eng::Mesh::box({1.5f, 0.08f, 1.9f}), {0, 1.64f, -0.2f}, paint);
  auto wheel = eng::Mesh::cylinder(0.36f, 0.28f, 10);
  glm::quat side = eng::angleAxis(90.0f, {0, 0, 1});
  for (float x : {-0.86f, 0.86f})
    for (float z : {-1.35f, 1.35f}) b.add(wheel, {x, 0.36f, z}, tyre, side);
  for (float x : {-0.6f, 0.6f}) {
    b.add(eng::Mesh::box({0.35f, 0.16f, 0.05f}), {x, 0.75f, 2.11f}, glm::vec4(1.4f, 1.35f, 1.1f, 1));
    b.add(eng::Mesh::box({0.35f, 0.14f, 0.05f}), {x, 0.78f, -2.11f}, glm::vec4(1.2f, 0.1f, 0.08f, 1));
  }
  return b.build("Car");
}

// The trunk ends at 2.6 m and the lower crown begins at 1.8 m, so no gap shows. With the base at y
// = 0, scaling keeps the tree on the ground.
std::shared_ptr<eng::Mesh> treeMesh() {
  eng::MeshBuilder b;
  b.add(eng::Mesh::cylinder(0.18f, 2.6f, 6), {0, 1.3f, 0}, glm::vec4(0.42f, 0.30f, 0.2f, 1));
  b.add(eng::Mesh::sphere(1.6f, 9, 6), {0, 3.4f, 0}, glm::vec4(0.30f, 0.52f, 0.24f, 1));
  b.add(eng::Mesh::sphere(1.1f, 8, 5), {0.7f, 4.3f, 0.3f}, glm::vec4(0.36f, 0.58f, 0.27f, 1));
  return b.build("Tree");
}

}  // namespace

const DemoArt& art() {
  static const DemoArt a = [] {
    DemoArt d;
    for (int f = 0; f < 2; ++f)
      for (int h = 0; h < 5; ++h) d.building[f][h] = buildingMesh(DemoArt::kFootprint[f], DemoArt::kFloors[h]);
    d.roofTop = eng::Mesh::box({2.5f, 1.6f, 2.5f});
    d.ground = eng::Mesh::plane({100, 100}, 1);
    d.sidewalk = eng::Mesh::box({30.0f, 0.2f, 30.0f});

    d.tree = treeMesh();
    d.car = carMesh();
    d.personBody = eng::Mesh::capsule(0.24f, 1.45f, 10, 4);
    d.personHead = eng::Mesh::sphere(0.15f, 8, 6);
    {
      eng::MeshBuilder b;
      b.add(eng::Mesh::cylinder(0.09f, 6.0f, 8), {0, 3.0f, 0}, glm::vec4(0.3f, 0.31f, 0.33f, 1));
      b.add(eng::Mesh::box({0.12f, 0.12f, 1.6f}), {0, 5.95f, 0.75f}, glm::vec4(0.3f, 0.31f, 0.33f, 1));
      d.lampPole = b.build("LampPole");
      d.lampBulb = eng::Mesh::box({0.45f, 0.14f, 0.6f});
    }
    {
      eng::MeshBuilder b;
      b.add(eng::Mesh::cylinder(3.2f, 0.7f, 24), {0, 0.35f, 0}, glm::vec4(0.7f, 0.7f, 0.72f, 1));
      b.add(eng::Mesh::cylinder(0.35f, 1.6f, 10), {0, 0.8f, 0}, glm::vec4(0.7f, 0.7f, 0.72f, 1));
      d.fountain = b.build("Fountain");
    }

    d.windows = windowTexture(false);
    // Not bound to a material here; buildCity sets it as the emission map at night.
    d.windowsLit = windowTexture(true);
    d.buildingMat = eng::Material::create(eng::Material::Shader::Standard, "Building");
    d.buildingMat->setMainTexture(d.windows);
    d.buildingMat->setFloat("_Glossiness", 0.35f);
    d.plainMat = eng::Material::create(eng::Material::Shader::Standard, "Plain");
    d.plainMat->setFloat("_Glossiness", 0.15f);
    d.groundMat = eng::Material::create(eng::Material::Shader::Standard, "Ground");
    d.groundMat->setColor({0.36f, 0.46f, 0.30f, 1});
    d.groundMat->setFloat("_Glossiness", 0.0f);
    d.roadMat = eng::Material::create(eng::Material::Shader::Standard, "Road");
    d.roadMat->setMainTexture(roadTexture());
    d.roadMat->setFloat("_Glossiness", 0.25f);
    d.glowMat = eng::Material::create(eng::Material::Shader::Unlit, "LampGlow");
    d.glowMat->setColor({1.0f, 0.92f, 0.7f, 1});
    d.waterMat = eng::Material::create(eng::Material::Shader::Standard, "Water");
    d.waterMat->setColor({0.25f, 0.45f, 0.6f, 0.7f});
    d.waterMat->setBlendMode(eng::Material::BlendMode::Transparent);
    d.waterMat->setFloat("_Glossiness", 0.9f);
    return d;
  }();
  return a;
}

}  // namespace demo
