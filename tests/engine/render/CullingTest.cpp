// Frustum tests and what the renderer keeps for a camera (headless: culling and batching only).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace {

eng::Bounds box(glm::vec3 c, float h) {
  eng::Bounds b;
  b.encapsulate(c - glm::vec3(h));
  b.encapsulate(c + glm::vec3(h));
  return b;
}

TEST(Frustum, KeepsWhatTouchesTheViewVolume) {
  // Looking down +Z from the origin, 90° vertical field of view, square, near 1, far 100.
  glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  eng::Frustum f(vp);
  struct Row {
    const char* what;
    glm::vec3 c;
    float h;
    bool in;
  } rows[] = {
      {"ahead", {0, 0, 50}, 1, true},
      {"behind", {0, 0, -10}, 1, false},
      {"beyond far", {0, 0, 105}, 1, false},
      {"straddling far", {0, 0, 100}, 2, true},
      {"left of the view", {-70, 0, 50}, 5, false},
      {"straddling the left side", {-50, 0, 50}, 2, true},
      {"above", {0, 80, 50}, 5, false},
      {"around the camera", {0, 0, 0}, 5, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(f.intersects(box(r.c, r.h)), r.in);
  }
  EXPECT_FALSE(f.intersects(eng::Bounds{}));  // an empty box is never drawn
  EXPECT_TRUE(f.intersectsSphere({-52, 0, 50}, 3));
  EXPECT_FALSE(f.intersectsSphere({0, 0, -5}, 3));
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
  eng::Bounds b = box({0, 0, 0}, 1);
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)) *
                glm::rotate(glm::mat4(1), glm::radians(45.0f), glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), glm::vec3(2));
  eng::Bounds t = b.transformed(m);
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c{i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
    glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
    EXPECT_TRUE(t.contains(w + (t.center() - w) * 1e-4f));
  }
  EXPECT_NEAR(t.extents().x, 2 * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(t.extents().y, 2.0f, 1e-4f);
}

struct CullingTest : ::testing::Test {
  CullingTest() {
    eng::Log::setEcho(false);
    app.scenes().add("S", [](eng::Scene&) {});
    app.scenes().loadNow("S");
    scene = app.scenes().active();
    eng::Object* c = scene->createObject("Cam");
    cam = c->addComponent<eng::Camera>();
    cam->farClipPlane = 500;
  }
  eng::MeshRenderer* add(glm::vec3 pos, std::shared_ptr<eng::Material> m = nullptr) {
    eng::Object* o = scene->createObject("Box");
    o->transform().setPosition(pos);
    return o->addComponent<eng::MeshRenderer>(mesh, m ? m : mat);
  }
  const eng::RenderStats& frame() {
    renderer.render(app, 1920, 1080);
    return renderer.stats();
  }
  eng::App app;
  eng::Scene* scene = nullptr;
  eng::Camera* cam = nullptr;
  eng::Renderer renderer;
  std::shared_ptr<eng::Mesh> mesh = eng::Mesh::box();
  std::shared_ptr<eng::Material> mat = eng::Material::create();
};

TEST_F(CullingTest, OnlyRenderersInViewAndReachAreDrawn) {
  app.qualityLevel = 2;
  eng::MeshRenderer* ahead = add({0, 0, 10});
  eng::MeshRenderer* behind = add({0, 0, -10});
  add({500, 0, 10});                                   // far off to the side
  add({0, 0, eng::Quality::current().drawDistance + 50});  // beyond the draw distance
  eng::MeshRenderer* small = add({0, 0, 60});
  small->cullDistance = 40;                            // a prop not drawn that far away
  const eng::RenderStats& s = frame();
  EXPECT_EQ(s.renderers, 5);
  EXPECT_EQ(s.renderersVisible, 1);
  EXPECT_EQ(s.renderersCulled, 4);
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(small->isVisible());

  // Turning round swaps them.
  cam->transform().setEulerAngles({0, 180, 0});
  frame();
  EXPECT_FALSE(ahead->isVisible());
  EXPECT_TRUE(behind->isVisible());
}

TEST_F(CullingTest, WorldBoxFollowsParentsAndMeshChanges) {
  // The world box is kept between frames; every kind of change must still reach it.
  eng::Object* parent = scene->createObject("Parent");
  eng::MeshRenderer* r = add({0, 0, 10});
  r->object().transform().setParent(&parent->transform(), true);
  EXPECT_EQ(frame().renderersVisible, 1);
  EXPECT_NEAR(r->worldBounds().center().z, 10, 1e-5f);

  parent->transform().setPosition({0, 0, -40});  // the parent carries it behind the camera
  EXPECT_EQ(frame().renderersVisible, 0);
  EXPECT_NEAR(r->worldBounds().center().z, -30, 1e-5f);

  parent->transform().setPosition({0, 0, 0});
  r->mesh = eng::Mesh::box(glm::vec3(1, 1, 100));  // another mesh: 100 m long, it reaches into view again
  r->object().transform().setLocalPosition({0, 0, -30});
  EXPECT_EQ(frame().renderersVisible, 1);
  EXPECT_NEAR(r->worldBounds().extents().z, 50, 1e-4f);

  r->mesh->vertices.resize(3);  // edited in place: one triangle 1 m across
  r->mesh->vertices[0].position = {0, 0, 0};
  r->mesh->vertices[1].position = {1, 0, 0};
  r->mesh->vertices[2].position = {0, 0, 1};
  r->mesh->indices = {0, 1, 2};
  r->mesh->changed();
  EXPECT_NEAR(r->worldBounds().extents().z, 0.5f, 1e-5f);
  // A rotated parent turns the normals too (the normal matrix is kept with the box).
  parent->transform().setEulerAngles({0, 90, 0});
  EXPECT_NEAR(r->world().normal[0].z, -1, 1e-5f);
}

TEST_F(CullingTest, LowerQualityDrawsLessFarAndDropsDetailsSooner) {
  eng::MeshRenderer* far = add({0, 0, 350});
  eng::MeshRenderer* detail = add({0, 0, 60});
  detail->cullDistance = 100;  // scaled by the level
  eng::MeshRenderer* nearDetail = add({0, 0, 40});
  nearDetail->cullDistance = 100;
  struct Row {
    int level;
    bool far, detail, nearDetail;
  } rows[] = {{2, true, true, true}, {1, false, false, true}, {0, false, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    app.qualityLevel = r.level;
    frame();
    EXPECT_EQ(far->isVisible(), r.far);
    EXPECT_EQ(detail->isVisible(), r.detail);
    EXPECT_EQ(nearDetail->isVisible(), r.nearDetail);
  }
  // Each level below High does less: fewer renderers or no shadows.
  const auto& l = eng::Quality::levels();
  for (size_t i = 1; i < l.size(); ++i) {
    EXPECT_LT(l[i - 1].drawDistance, l[i].drawDistance);
    EXPECT_LT(l[i - 1].detailDistanceScale, l[i].detailDistanceScale);
    EXPECT_LE(l[i - 1].shadowDistance, l[i].shadowDistance);
  }
}

TEST_F(CullingTest, HiddenDisabledAndMaskedRenderersAreSkipped) {
  eng::MeshRenderer* a = add({0, 0, 10});
  eng::MeshRenderer* b = add({1, 0, 10});
  eng::MeshRenderer* c = add({2, 0, 10});
  add({3, 0, 10})->mesh = nullptr;  // nothing to draw
  a->setEnabled(false);
  b->object().setActive(false);
  c->object().setLayer(5);
  cam->cullingMask = ~(1u << 5);
  EXPECT_EQ(frame().renderersVisible, 0);
  a->setEnabled(true);
  b->object().setActive(true);
  cam->cullingMask = ~0u;
  EXPECT_EQ(frame().renderersVisible, 3);
}

TEST_F(CullingTest, SharedMeshAndMaterialDrawInOneCall) {
  // A street of 300 buildings in many colours is one instanced draw.
  for (int i = 0; i < 300; ++i) add({float(i % 20) * 1.5f - 15, 0, 40 + float(i / 20) * 2})->tint = {float(i % 7) / 7, 0.5f, 0.5f, 1};
  const eng::RenderStats& s = frame();
  EXPECT_EQ(s.renderersVisible, 300);
  EXPECT_EQ(s.drawCalls3D, 1);
  EXPECT_EQ(s.instances, 300);
  EXPECT_EQ(s.triangles, 300 * 12);

  // A second material and a second mesh make two more batches, whatever the order they come in.
  auto red = eng::Material::create();
  for (int i = 0; i < 10; ++i) add({float(i), 5, 30}, red);
  auto sphere = eng::Mesh::sphere();
  for (int i = 0; i < 10; ++i) add({float(i), -5, 30})->mesh = sphere;
  EXPECT_EQ(frame().drawCalls3D, 3);
}

TEST_F(CullingTest, PalettedRenderersShareOneDrawAndLeaveItWhenHiddenOrMoved) {
  // People: one mesh with two coloured regions, each renderer its own colours.
  eng::MeshBuilder b;
  b.setPaletteSlot(0);
  b.add(*eng::Mesh::box(), glm::vec3(0, 0.5f, 0));
  b.setPaletteSlot(1);
  b.add(*eng::Mesh::box(), glm::vec3(0, -0.5f, 0));
  mesh = b.build("Person");
  std::vector<eng::MeshRenderer*> people;
  for (int i = 0; i < 20; ++i) {
    people.push_back(add({float(i) - 10, 0, 30}));
    people.back()->setPaletteColor(0, {float(i) / 20, 0.2f, 0.3f, 1});
    people.back()->setPaletteColor(1, {0.1f, float(i) / 20, 0.9f, 1});
  }
  const eng::RenderStats& s = frame();
  EXPECT_EQ(s.drawCalls3D, 1);
  EXPECT_EQ(s.instances, 20);

  // Whatever leaves the picture leaves the batch, and comes back into it.
  people[0]->object().setActive(false);
  people[1]->setEnabled(false);
  people[2]->object().transform().setPosition({0, 0, -30});  // behind the camera
  people[3]->mesh = eng::Mesh::sphere();                      // another mesh: its own batch
  frame();
  EXPECT_EQ(s.drawCalls3D, 2);
  EXPECT_EQ(s.instances, 17);
  EXPECT_FALSE(people[0]->isVisible());
  EXPECT_FALSE(people[2]->isVisible());
  EXPECT_TRUE(people[4]->isVisible());
  people[0]->object().setActive(true);
  people[2]->object().transform().setPosition({0, 0, 30});
  frame();
  EXPECT_EQ(s.drawCalls3D, 2);
  EXPECT_EQ(s.instances, 19);
  people[5]->object().destroy();  // removed at the end of the frame
  app.frame(1.0 / 60.0);
  frame();
  EXPECT_EQ(s.instances, 18);
}

TEST_F(CullingTest, LowerLevelsDrawTheLighterMeshFarAway) {
  // A ball with a lighter version; High always draws the full one.
  mesh = eng::Mesh::sphere(0.5f, 24, 16);
  mesh->lowDetail = eng::Mesh::sphere(0.5f, 8, 6);
  const long long full = (long long)mesh->triangleCount(), light = (long long)mesh->lowDetail->triangleCount();
  add({0, 0, 10});
  add({0.5f, 0, 10});
  add({0, 0, 100});
  struct Row {
    int level;
    long long triangles;
    int draws;
  } rows[] = {{2, 3 * full, 1}, {1, 2 * full + light, 2}, {0, 3 * light, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    app.qualityLevel = r.level;
    const eng::RenderStats& s = frame();
    EXPECT_EQ(s.triangles, r.triangles);
    EXPECT_EQ(s.drawCalls3D, r.draws);  // renderers sharing a mesh share its lighter version too
  }
  // An empty lighter version is never drawn in place of the real one.
  mesh->lowDetail = std::make_shared<eng::Mesh>();
  EXPECT_EQ(frame().triangles, 3 * full);
}

TEST(MeshRendererPalette, ColoursKeepEightBitsAndBadInputIsHarmless) {
  eng::MeshRenderer r;
  struct Row {
    int slot;
    glm::vec4 set, read;
  } rows[] = {
      {0, {0.2f, 0.4f, 0.6f, 1}, {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1}},
      {1, {1, 0, 0.5f, 0.3f}, {1, 0, 128 / 255.0f, 1}},  // alpha stays with the vertex and tint
      {2, {-1, 2, 0, 1}, {0, 1, 0, 1}},                  // clamped
      {3, {NAN, 0, INFINITY, 1}, {1, 0, 1, 1}},          // not a number: white
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slot);
    r.setPaletteColor(row.slot, row.set);
    glm::vec4 got = r.paletteColor(row.slot);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], row.read[k], 1e-6f);
  }
  // Slots past the palette change nothing and read white.
  glm::vec4 before = r.packedPalette();
  r.setPaletteColor(4, glm::vec4(0));
  r.setPaletteColor(-1, glm::vec4(0));
  EXPECT_EQ(r.packedPalette(), before);
  EXPECT_EQ(r.paletteColor(7), glm::vec4(1));
  EXPECT_EQ(eng::MeshRenderer().paletteColor(0), glm::vec4(1));
}

TEST_F(CullingTest, TransparentSurfacesAreDrawnOneByOne) {
  auto glass = eng::Material::create();
  glass->setBlendMode(eng::Material::BlendMode::Transparent);
  for (int i = 0; i < 4; ++i) add({float(i), 0, 10}, glass);
  add({0, 0, 12});
  const eng::RenderStats& s = frame();
  EXPECT_EQ(s.drawCalls3D, 1 + 4);  // sorted back to front, so not batched
  EXPECT_EQ(s.skyDrawCalls, 1);
}

}  // namespace
