// The demo city drawn headless on SDL's offscreen GL: the screenshot must be a real picture.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include <stb_image.h>

#include "app/demo/DemoCity.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/platform/HeadlessHost.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  glm::vec3 at(int x, int y) const {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f};
  }
  glm::vec3 mean(int x0, int y0, int x1, int y1) const {
    glm::vec3 s{0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) s += at(x, y);
    return s / float((x1 - x0) * (y1 - y0));
  }
  // The colour where `cam` shows the world point (read-back rows run bottom-up).
  glm::vec3 seenAt(const eng::Camera& cam, glm::vec3 world) const {
    glm::vec3 sp = cam.worldToScreenPoint(world);
    return at(int(sp.x), h - 1 - int(sp.y));
  }
};

Picture load(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
  if (d) {
    p.px.assign(d, d + size_t(p.w) * size_t(p.h) * 4);
    stbi_image_free(d);
  }
  return p;
}

TEST(OffscreenRender, DemoCityScreenshotIsARealPicture) {
  eng::Log::setEcho(false);
  eng::App app;
  demo::registerDemoScenes(app.scenes());
  ASSERT_TRUE(app.scenes().loadNow("Demo"));
  eng::HeadlessHostOptions o;
  o.gl = true;
  o.width = 480;
  o.height = 270;
  eng::HeadlessHost host(app, o);
  if (!host.hasGL()) GTEST_SKIP() << "no offscreen GL context";
  host.run(30);
  std::string path = ::testing::TempDir() + "veltram_demo_offscreen.png";
  ASSERT_TRUE(host.screenshot(path));
  Picture p = load(path);
  std::remove(path.c_str());
  ASSERT_EQ(p.w, 480);
  ASSERT_EQ(p.h, 270);

  // Many colours and real contrast: not blank, not one colour.
  std::set<unsigned> colours;
  float lo = 1, hi = 0;
  for (int y = 0; y < p.h; y += 2)
    for (int x = 0; x < p.w; x += 2) {
      glm::vec3 c = p.at(x, y);
      colours.insert(unsigned(c.r * 31) << 10 | unsigned(c.g * 31) << 5 | unsigned(c.b * 31));
      float l = (c.r + c.g + c.b) / 3;
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(hi - lo, 0.4f);

  // Rows are the right way up: sky (blue, bright) along the top, the city below it.
  glm::vec3 top = p.mean(p.w / 2, 0, p.w, 12);
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(top.b, 0.5f);
  glm::vec3 low = p.mean(p.w / 3, p.h - 40, p.w, p.h - 1);
  EXPECT_GT(glm::length(top - low), 0.1f);

  // The radar picture drawn by the second camera into a texture shows in the bottom-left corner.
  float s = float(p.h) / 1080.0f;
  int r0 = int(std::ceil(30 * s)), r1 = int(std::floor(240 * s));
  std::set<unsigned> radar;
  for (int y = p.h - r1; y < p.h - r0; ++y)
    for (int x = r0; x < r1; ++x) {
      glm::vec3 c = p.at(x, y);
      radar.insert(unsigned(c.r * 15) << 8 | unsigned(c.g * 15) << 4 | unsigned(c.b * 15));
    }
  EXPECT_GT(radar.size(), 8u);

  const eng::RenderStats& st = host.renderer().stats();
  EXPECT_EQ(st.cameras, 2);
  EXPECT_TRUE(st.shadows);
  EXPECT_LT(st.drawCalls, 200);  // a few hundred buildings, cars and people in few calls
  EXPECT_GT(st.particles, 0);
}

TEST(OffscreenRender, PaletteColoursReachThePixelsOfOneInstancedDraw) {
  // Two renderers share a two-region mesh (top: slot 0, bottom: slot 1), unlit so the colours
  // come out as set; each shows its own palette although both are one draw.
  eng::Log::setEcho(false);
  eng::App app;
  app.qualityLevel = 2;
  eng::Camera* cam = nullptr;
  app.scenes().add("Palette", [&](eng::Scene& s) {
    cam = s.createObject("Cam")->addComponent<eng::Camera>();
    cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    eng::MeshBuilder b;
    b.setPaletteSlot(0);
    b.add(*eng::Mesh::quad({1, 0.5f}), glm::vec3(0, 0.25f, 0));
    b.setPaletteSlot(1);
    b.add(*eng::Mesh::quad({1, 0.5f}), glm::vec3(0, -0.25f, 0));
    auto mesh = b.build("TwoTone");
    auto unlit = eng::Material::create(eng::Material::Shader::Unlit);
    const glm::vec4 colours[2][2] = {{{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 1, 1}, {1, 1, 0, 1}}};
    for (int i = 0; i < 2; ++i) {
      eng::Object* o = s.createObject("Person");
      o->transform().setPosition({i == 0 ? -0.8f : 0.8f, 0, 4});
      auto* r = o->addComponent<eng::MeshRenderer>(mesh, unlit);
      r->castShadows = false;
      for (int k = 0; k < 2; ++k) r->setPaletteColor(k, colours[i][k]);
    }
  });
  ASSERT_TRUE(app.scenes().loadNow("Palette"));
  eng::HeadlessHostOptions o;
  o.gl = true;
  o.width = 320;
  o.height = 180;
  eng::HeadlessHost host(app, o);
  if (!host.hasGL()) GTEST_SKIP() << "no offscreen GL context";
  host.run(2);
  EXPECT_EQ(host.renderer().stats().drawCalls3D, 1);
  Picture shot;
  ASSERT_TRUE(host.renderer().readPixels(shot.px, shot.w, shot.h));
  auto colourAt = [&](glm::vec3 world) { return shot.seenAt(*cam, world); };
  struct Row {
    const char* what;
    glm::vec3 at, colour;
  } rows[] = {
      {"left top", {-0.8f, 0.25f, 4}, {1, 0, 0}},
      {"left bottom", {-0.8f, -0.25f, 4}, {0, 1, 0}},
      {"right top", {0.8f, 0.25f, 4}, {0, 0, 1}},
      {"right bottom", {0.8f, -0.25f, 4}, {1, 1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_LT(glm::length(colourAt(r.at) - r.colour), 0.02f);
  }
}

TEST(OffscreenRender, CompactMeshesDrawAsTheirOpenForm) {
  // The same four-region mesh (palette slots 0..3) open on the left, compact on the right, and a
  // compact floor of more vertices than 16-bit indices reach behind them: unlit, so the colours
  // come out as set.
  eng::Log::setEcho(false);
  eng::App app;
  app.qualityLevel = 2;
  eng::Camera* cam = nullptr;
  const glm::vec4 colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  const float rowY[4] = {0.6f, 0.2f, -0.2f, -0.6f};
  std::shared_ptr<eng::Mesh> compact;
  app.scenes().add("Compact", [&](eng::Scene& s) {
    cam = s.createObject("Cam")->addComponent<eng::Camera>();
    cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    auto unlit = eng::Material::create(eng::Material::Shader::Unlit);
    eng::MeshBuilder b;
    for (int k = 0; k < 4; ++k) {
      b.setPaletteSlot(k);
      b.add(*eng::Mesh::quad({1, 0.4f}), glm::vec3(0, rowY[k], 0));
    }
    auto open = b.build("Open");
    compact = b.buildCompact("Compact");
    compact->releaseAfterUpload();
    auto floor = eng::Mesh::plane({40, 40}, 256);
    floor->tint({0.5f, 0.25f, 0.75f, 1});
    floor->compact();
    for (int i = 0; i < 2; ++i) {
      eng::Object* o = s.createObject(i == 0 ? "Open" : "Compact");
      o->transform().setPosition({i == 0 ? -0.8f : 0.8f, 0, 4});
      auto* r = o->addComponent<eng::MeshRenderer>(i == 0 ? open : compact, unlit);
      for (int k = 0; k < 4; ++k) r->setPaletteColor(k, colours[k]);
    }
    eng::Object* f = s.createObject("Floor");
    f->transform().setPosition({0, -1.5f, 10});
    f->addComponent<eng::MeshRenderer>(floor, unlit);
  });
  ASSERT_TRUE(app.scenes().loadNow("Compact"));
  eng::HeadlessHostOptions o;
  o.gl = true;
  o.width = 320;
  o.height = 180;
  Picture shot;
  auto colourAt = [&](glm::vec3 world) { return shot.seenAt(*cam, world); };
  {
    eng::HeadlessHost host(app, o);
    if (!host.hasGL()) GTEST_SKIP() << "no offscreen GL context";
    host.run(2);
    // The compact mesh let its CPU copy go after the first frame and is drawn from the GL's.
    EXPECT_TRUE(compact->cpuCopyReleased());
    EXPECT_EQ(compact->cpuBytes(), 0u);
    EXPECT_EQ(compact->vertexCount(), 16u);
    EXPECT_EQ(compact->triangleCount(), 8u);
    ASSERT_TRUE(host.renderer().readPixels(shot.px, shot.w, shot.h));
    for (int side = 0; side < 2; ++side)
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(std::string(side == 0 ? "open" : "compact") + " slot " + std::to_string(k));
        EXPECT_LT(glm::length(colourAt({side == 0 ? -0.8f : 0.8f, rowY[k], 4}) - glm::vec3(colours[k])), 0.02f);
      }
    EXPECT_LT(glm::length(colourAt({0, -1.5f, 12}) - glm::vec3(0.5f, 0.25f, 0.75f)), 0.02f);
  }
  // Under a second context the released mesh has nothing to upload: it is left out with a
  // warning, and the rest draws as before.
  eng::Log::clear();
  eng::HeadlessHost second(app, o);
  ASSERT_TRUE(second.hasGL());
  second.run(2);
  EXPECT_TRUE(eng::Log::contains("no CPU copy left"));
  ASSERT_TRUE(second.renderer().readPixels(shot.px, shot.w, shot.h));
  EXPECT_LT(glm::length(colourAt({-0.8f, rowY[0], 4}) - glm::vec3(colours[0])), 0.02f);
  EXPECT_LT(glm::length(colourAt({0.8f, rowY[0], 4})), 0.02f);  // the black background
}

TEST(OffscreenRender, EachPointLightLightsItsOwnPool) {
  // Four lit floor tiles, each reached by its own coloured lamp only (no sun, no ambient): the
  // pixel under each lamp takes that lamp's colour, so the list of lights each tile's pixels
  // walk names the right one (not just the first of the frame's lights).
  eng::Log::setEcho(false);
  eng::App app;
  app.qualityLevel = 2;
  eng::Camera* cam = nullptr;
  const glm::vec3 at[4] = {{-6, 0, -6}, {6, 0, -6}, {-6, 0, 6}, {6, 0, 6}};
  const glm::vec3 colour[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  app.scenes().add("Lamps", [&](eng::Scene& s) {
    eng::Object* c = s.createObject("Cam");
    c->transform().setPosition({0, 24, 0});
    c->transform().setEulerAngles({90, 0, 0});  // looking straight down
    cam = c->addComponent<eng::Camera>();
    cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    auto& rs = eng::RenderSettings::of(s);
    rs.ambientLight = {0, 0, 0, 1};
    rs.fog = false;
    auto tile = eng::Mesh::plane({8, 8}, 2);
    auto lit = eng::Material::create();
    for (int i = 0; i < 4; ++i) {
      eng::Object* f = s.createObject("Tile");
      f->transform().setPosition(at[i]);
      f->addComponent<eng::MeshRenderer>(tile, lit)->castShadows = false;
    }
    for (int i = 0; i < 4; ++i) {
      eng::Object* o = s.createObject("Lamp");
      o->transform().setPosition(at[i] + glm::vec3(0, 1.5f, 0));
      auto* l = o->addComponent<eng::Light>(eng::Light::Type::Point);
      l->color = glm::vec4(colour[i], 1);
      l->intensity = 1.0f;
      l->range = 5.0f;
    }
  });
  ASSERT_TRUE(app.scenes().loadNow("Lamps"));
  eng::HeadlessHostOptions o;
  o.gl = true;
  o.width = 240;
  o.height = 240;
  eng::HeadlessHost host(app, o);
  if (!host.hasGL()) GTEST_SKIP() << "no offscreen GL context";
  host.run(2);
  EXPECT_EQ(host.renderer().stats().pointLights, 4);
  Picture shot;
  ASSERT_TRUE(host.renderer().readPixels(shot.px, shot.w, shot.h));
  auto colourAt = [&](glm::vec3 world) { return shot.seenAt(*cam, world); };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("lamp " + std::to_string(i));
    glm::vec3 c = colourAt(at[i]);
    EXPECT_GT(glm::dot(c, colour[i]), 0.3f);
    EXPECT_LT(glm::length(c - colour[i] * glm::dot(c, colour[i]) / glm::dot(colour[i], colour[i])), 0.05f);  // only its colour
  }
  EXPECT_LT(glm::length(colourAt(at[0] + glm::vec3(3.8f, 0, 3.8f))), 0.02f);  // a tile corner out of its lamp's reach
}

TEST(OffscreenRender, ContextComesAndGoesWithHosts) {
  eng::Log::setEcho(false);
  for (int i = 0; i < 2; ++i) {
    eng::App app;
    demo::registerDemoScenes(app.scenes());
    app.scenes().loadNow("DemoNight");
    eng::HeadlessHostOptions o;
    o.gl = true;
    o.width = 160;
    o.height = 90;
    eng::HeadlessHost host(app, o);
    if (!host.hasGL()) GTEST_SKIP() << "no offscreen GL context";
    host.run(3);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host.renderer().readPixels(px, w, h));
    EXPECT_EQ(w, 160);
  }
}

}  // namespace
