// The renderer without GL: overlays, quality levels, render settings and the frame's figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

// Log of the overlay calls in the order they happened. It is global and outlives a test, so the
// fixture empties it before each one.
std::vector<std::string> g_calls;

// N is both the draw order and the label in the log. Each N makes a type of its own, so several
// layers can be added side by side.
template <int N>
struct Layer : eng::SceneSystem, eng::Overlay2D {
  explicit Layer(eng::Scene&) {}
  void drawOverlay(eng::Batch2D& b, int w, int h) override {
    g_calls.push_back(std::to_string(N) + ":" + std::to_string(w) + "x" + std::to_string(h));
    b.quad({0, 0, 10, 10}, {1, 1, 1, 1});
  }
  int overlayOrder() const override { return N; }
};

// GoogleTest builds a new fixture for each test, so each starts with its own app and renderer and
// with the empty scene "A" loaded. "B" is there for the test that changes scenes.
struct RendererTest : ::testing::Test {
  RendererTest() {
    eng::Log::setEcho(false);
    g_calls.clear();
    app.scenes().add("A", [](eng::Scene&) {});
    app.scenes().add("B", [](eng::Scene&) {});
    app.scenes().loadNow("A");
  }
  eng::Scene& scene() { return *app.scenes().active(); }
  // Stays at the origin looking along +Z, so the tests put what should be seen at positive z. The
  // tag lets a test reach it through Camera::main().
  eng::Camera* camera() {
    auto* c = scene().createObject("Cam")->addComponent<eng::Camera>();
    c->object().setTag("MainCamera");
    return c;
  }
  eng::Light* sun(eng::Scene& s) {
    eng::Object* o = s.createObject("Sun");
    o->transform().setEulerAngles({50, 30, 0});
    auto* l = o->addComponent<eng::Light>(eng::Light::Type::Directional);
    l->shadows = true;
    return l;
  }
  // Declared before the renderer, so the app is built first and destroyed last.
  eng::App app;
  eng::Renderer renderer;
};

// The layer of order 5 is added first, and to the persistent scene, yet draws last: the order
// counts across both scenes, not within each. No camera is made, so overlays do not depend on one.
TEST_F(RendererTest, OverlaysOfBothScenesDrawLowestOrderFirst) {
  app.scenes().persistent().system<Layer<5>>();
  scene().system<Layer<-3>>();
  scene().system<Layer<1>>();
  renderer.render(app, 800, 600);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"-3:800x600", "1:800x600", "5:800x600"}));
  // Three layers draw one quad each, and a quad is two triangles of 6 vertices in all: 3 * 6 = 18.
  EXPECT_EQ(renderer.overlay().vertices().size(), 18u);
  EXPECT_EQ(renderer.stats().drawCalls2D, 1);  // three plain quads: one run
  renderer.render(app, 800, 600);
  EXPECT_EQ(renderer.overlay().vertices().size(), 18u);  // cleared each frame
}

TEST_F(RendererTest, ShadowsOnMediumAndHigh) {
  EXPECT_EQ(eng::Quality::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  camera();
  sun(scene());
  auto* caster = scene().createObject("Box")->addComponent<eng::MeshRenderer>(eng::Mesh::box(), eng::Material::create());
  caster->transform().setPosition({0, 0, 10});
  struct Row {
    int level;
    bool shadows;
  } rows[] = {{0, false}, {1, true}, {2, true}, {7, true}, {-4, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    // The level is stored as given, even 7 or -4, and held to the range 0 to 2 when used: 7
    // behaves as High and -4 as Low.
    app.qualityLevel = r.level;
    renderer.render(app, 640, 360);
    EXPECT_EQ(renderer.stats().shadows, r.shadows);
    EXPECT_EQ(renderer.stats().shadowDrawCalls, r.shadows ? 1 : 0);
  }
  EXPECT_EQ(eng::Quality::clampIndex(7), 2);
  // In the shadow map a caster draws its lighter mesh, even on High; the picture keeps the full one.
  app.qualityLevel = 2;
  caster->mesh->lowDetail = eng::Mesh::quad();
  renderer.render(app, 640, 360);
  // 24 vertices of the full box in the picture and 4 of the quad in the shadow map. The triangle
  // figure counts the picture alone: 12, without the quad's 2.
  EXPECT_EQ(renderer.stats().vertices, 24 + 4);
  EXPECT_EQ(renderer.stats().triangles, 12);
  caster->castShadows = false;
  renderer.render(app, 640, 360);
  EXPECT_EQ(renderer.stats().shadowDrawCalls, 0);
}

TEST_F(RendererTest, ShadowCastersWhoseShadowCannotReachTheViewAreLeftOut) {
  // The sun shines down and back toward a camera looking along +Z.
  camera();
  // With this turn the light moves about 0.8 back for each unit it falls. The shadow of the box at
  // (0, 30, 30) thus crosses the view and is near z = 6 at ground height, while that of the box at
  // z = -20 moves further away from it.
  sun(scene())->transform().setEulerAngles({50, 200, 0});
  auto add = [&](glm::vec3 at) {
    auto* r = scene().createObject("Box")->addComponent<eng::MeshRenderer>(eng::Mesh::box(), eng::Material::create());
    r->transform().setPosition(at);
    return r;
  };
  add({0, 0, 10});                              // in view
  eng::MeshRenderer* above = add({0, 30, 30});  // out of view, its shadow falls into it
  eng::MeshRenderer* behind = add({0, 0, -20}); // out of view, its shadow falls further behind
  app.qualityLevel = 2;
  renderer.render(app, 640, 360);
  // A reference to the renderer's own figures, so after the second render() below it shows the new
  // frame without being fetched again.
  const eng::RenderStats& s = renderer.stats();
  EXPECT_EQ(s.renderersVisible, 1);
  EXPECT_EQ(s.vertices, 24 + 2 * 24);  // the picture's box; the shadow map's two casters
  // Being drawn into the shadow map alone counts as drawn: this box is outside the picture, where
  // one renderer is visible.
  EXPECT_TRUE(above->drawnIn(eng::MeshRenderer::renderedGameFrame()));
  EXPECT_FALSE(behind->drawnIn(eng::MeshRenderer::renderedGameFrame()));

  // A second camera on the screen samples the same map: every caster in the light's box draws.
  scene().createObject("Cam2")->addComponent<eng::Camera>()->depth = 1;
  renderer.render(app, 640, 360);
  EXPECT_EQ(s.renderersVisible, 2);
  // Both cameras see the one box in front, 2 * 24, and the shared shadow map is drawn once with
  // all three casters, 3 * 24, which makes 120.
  EXPECT_EQ(s.vertices, 2 * 24 + 3 * 24);
}

TEST_F(RendererTest, EachSceneHasItsOwnSettingsAndSun) {
  eng::RenderSettings& a = eng::RenderSettings::active();
  EXPECT_EQ(&a, &eng::RenderSettings::of(scene()));
  // An ASSERT, because the skybox is dereferenced further down.
  ASSERT_NE(a.skybox, nullptr);
  EXPECT_EQ(a.sunLight(), nullptr);
  a.fog = true;
  a.ambientIntensity = -3;  // never negative light
  EXPECT_EQ(a.ambient(), glm::vec3(0));
  eng::Light* first = sun(scene());
  EXPECT_EQ(a.sunLight(), first);
  eng::Light* chosen = sun(scene());
  // A sun set by hand goes before the first directional light, which is what sunLight() falls back
  // on while none is set.
  a.sun = chosen;
  EXPECT_EQ(a.sunLight(), chosen);
  chosen->object().destroy();
  // One frame passes between destroy() and the check, so the test says nothing about sunLight() in
  // the time between.
  app.frame(1.0 / 60.0);
  EXPECT_EQ(a.sunLight(), first);  // the set sun is gone: the first directional light again

  // The sky's exposure tints the fog when the fog follows the sky.
  a.fogFromSky = true;
  a.skybox->setFloat("_Exposure", 0.5f);
  glm::vec3 half = a.effectiveFogColor();
  a.skybox->setFloat("_Exposure", 1.0f);
  // The fog colour grows in proportion to the exposure, so twice the colour at 0.5 must equal the
  // one at 1. Half was copied before the exposure changed.
  EXPECT_NEAR(half.r * 2, a.effectiveFogColor().r, 1e-5f);

  app.scenes().loadNow("B");
  // Asked for anew, since the reference a still means the settings of scene "A".
  EXPECT_FALSE(eng::RenderSettings::active().fog);  // a new scene starts from defaults
}

TEST_F(RendererTest, PointLightsAreTheNearestUpToTheLevelsLimit) {
  camera();
  for (int i = 0; i < 12; ++i) {
    eng::Object* o = scene().createObject("Lamp");
    // The lamps run from (-6, 0, 10) to (5, 0, 21), each further ahead than the last. Twelve are
    // more than any level tested here takes.
    o->transform().setPosition({float(i) - 6, 0, 10 + float(i)});
    o->addComponent<eng::Light>(eng::Light::Type::Point)->range = 5;
  }
  eng::Object* dark = scene().createObject("Off");
  dark->transform().setPosition({0, 0, 5});
  // At z = 5 it is nearer than each of the lamps, but a light of negative intensity must not use
  // up one of the level's places.
  dark->addComponent<eng::Light>(eng::Light::Type::Point)->intensity = -1;  // lights nothing
  app.qualityLevel = 2;
  renderer.render(app, 640, 360);
  // No mesh is in the scene: lights are counted even with nothing to shine on. High takes 8 of the
  // twelve and Low, below, takes 2.
  EXPECT_EQ(renderer.stats().pointLights, 8);
  app.qualityLevel = 0;
  renderer.render(app, 640, 360);
  EXPECT_EQ(renderer.stats().pointLights, 2);
}

TEST_F(RendererTest, ParticlesDrawOneCallPerSystemWithParticles) {
  camera();
  app.world().beginBatch();
  for (int i = 0; i < 3; ++i) {
    eng::Object* o = scene().createObject("Smoke");
    o->transform().setPosition({0, 0, 10});
    auto* p = o->addComponent<eng::ParticleSystem>();
    // The first system never emits, so it has no particles and must cost no draw call.
    p->rateOverTime = i == 0 ? 0 : 50;
  }
  app.world().endBatch();
  // Six frames of 1/30 s are 0.2 s, and at 50 a second that is 10 particles per system, 20 for the
  // two. Each frame is due 1.67, so the fraction has to carry over; dropping it would give only 6
  // each.
  for (int i = 0; i < 6; ++i) app.frame(1.0 / 30.0);
  renderer.render(app, 640, 360);
  EXPECT_EQ(renderer.stats().particleDrawCalls, 2);
  EXPECT_EQ(renderer.stats().particles, 20);
  // Turned away, the smoke is culled as a whole.
  eng::Camera::main()->transform().setEulerAngles({0, 180, 0});
  renderer.render(app, 640, 360);
  EXPECT_EQ(renderer.stats().particleDrawCalls, 0);
  eng::Camera::main()->transform().setEulerAngles({0, 0, 0});
  // Turning the camera back draws nothing, so this figure is still from the frame that looked
  // away: the sky is drawn there even though the smoke is not.
  EXPECT_EQ(renderer.stats().skyDrawCalls, 1);
  EXPECT_FALSE(renderer.hasGL());
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // Without GL the figures above are still counted, but there are no pixels to read, so both calls
  // report failure.
  EXPECT_FALSE(renderer.readPixels(px, w, h));
  EXPECT_FALSE(renderer.screenshot("/tmp/never-written.png"));
}

TEST_F(RendererTest, FogModesReachTheShadersUnderTheirOwnNumbers) {
  eng::RenderSettings& rs = eng::RenderSettings::active();
  using M = eng::RenderSettings::FogMode;
  // Ties each setting to the number sent to the shader and to the name of the GLSL constant that
  // must hold the same number.
  struct Row {
    bool on;
    M mode;
    int uniform;
    const char* glslConstant;
  } rows[] = {{false, M::Linear, eng::fog::Off, "FOG_OFF"},
              {true, M::Linear, eng::fog::Linear, "FOG_LINEAR"},
              {true, M::Exponential, eng::fog::Exponential, "FOG_EXP"},
              {true, M::ExponentialSquared, eng::fog::ExponentialSquared, "FOG_EXP2"}};
  rs.fogDensity = -1;  // never a negative density
  rs.fogStartDistance = 10;
  rs.fogEndDistance = 90;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.glslConstant);
    rs.fog = r.on;
    rs.fogMode = r.mode;
    eng::fog::Uniforms u = eng::fog::from(rs);
    EXPECT_EQ(u.mode, r.uniform);
    if (r.on) {
      // The params are density, start and end in that order; the density of -1 arrives as 0. They
      // are checked only while fog is on.
      EXPECT_EQ(u.params, glm::vec3(0, 10, 90));
    }
    // The search is for the exact text, spaces and semicolon included, so both the numbers and the
    // layout of the declarations in the GLSL are held fast.
    std::string decl = std::string("const int ") + r.glslConstant + " = " + std::to_string(r.uniform) + ";";
    EXPECT_NE(eng::fog::glsl().find(decl), std::string::npos) << eng::fog::glsl();
  }
  // Both shaders that fog get the one definition in place of their marker.
  std::string lit = eng::fog::withFog("#version 300 es\nprecision highp float;\n#pragma fog\nvoid main() {}\n");
  // The marker has to be gone from the result and the fog function present, so it was replaced and
  // not merely added to.
  EXPECT_EQ(lit.find("#pragma fog"), std::string::npos);
  EXPECT_NE(lit.find("float fogFactor(float d)"), std::string::npos);
}

}  // namespace
