// Named material properties, keywords, blend modes and renderer instance materials (no GL).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace {

// Values are written by one route and read by another, so the shorthand calls and the named ones
// must reach the same slot: setMainTexture() and setMainTextureOffset() fill "_MainTex", while
// mainTextureScale() reads what setTextureScale("_MainTex") stored.
TEST(Material, PropertiesReadBackAndDefaultPerShader) {
  auto m = eng::Material::create(eng::Material::Shader::Standard, "Building");
  EXPECT_EQ(m->getColor("_Color"), glm::vec4(1));
  EXPECT_EQ(m->getColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(m->getTexture("_MainTex"), nullptr);
  EXPECT_EQ(m->getColor("_NoSuchThing"), glm::vec4(0));  // never set: zero
  EXPECT_FALSE(m->hasProperty("_NoSuchThing"));

  // A 2 x 2 RGBA image takes 2 * 2 * 4 = 16 bytes, hence the vector's length.
  auto tex = eng::Texture::fromRGBA(2, 2, std::vector<std::uint8_t>(16, 128), "Skin_2");
  m->setColor("_EmissionColor", {1, 1, 1, 1});
  m->setTexture("_EmissionMap", tex);
  m->setMainTexture(tex);
  m->setMainTextureOffset({0.25f, 0});
  m->setTextureScale("_MainTex", {1, 4});
  m->setFloat("_Cutoff", 0.3f);
  EXPECT_EQ(m->getColor("_EmissionColor"), glm::vec4(1));
  EXPECT_EQ(m->getTexture("_EmissionMap"), tex);
  EXPECT_EQ(m->mainTexture()->name(), "Skin_2");
  EXPECT_EQ(m->getTextureOffset("_MainTex"), glm::vec2(0.25f, 0));
  EXPECT_EQ(m->mainTextureScale(), glm::vec2(1, 4));
  EXPECT_FLOAT_EQ(m->getFloat("_Cutoff"), 0.3f);
  // mainST packs the scale into xy and the offset into zw, so scale (1, 4) and offset (0.25, 0)
  // become (1, 4, 0.25, 0).
  EXPECT_EQ(m->resolved().mainST, glm::vec4(1, 4, 0.25f, 0));
  m->setTexture("_EmissionMap", nullptr);
  EXPECT_EQ(m->getTexture("_EmissionMap"), nullptr);

  auto sky = eng::Material::createSky();
  EXPECT_FLOAT_EQ(sky->getFloat("_Exposure"), 1.0f);
  // One step of easing toward 0.3 at 2 percent: 1 + (0.3 - 1) * 0.02 = 0.986. The sum starts from
  // the value read back, so it needs the sky's default exposure of 1.
  sky->setFloat("_Exposure", sky->getFloat("_Exposure") + (0.3f - sky->getFloat("_Exposure")) * 0.02f);
  EXPECT_NEAR(sky->getFloat("_Exposure"), 0.986f, 1e-6f);
  sky->setFloat("_Rotation", sky->getFloat("_Rotation") + 0.5f);
  EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 0.5f);
}

// A value with one bad component is refused whole. The infinite red leaves the colour white, where
// taking the other three components would have given green and blue 0.
TEST(Material, NonFiniteValuesAreIgnored) {
  auto m = eng::Material::create();
  m->setFloat("_Glossiness", std::nanf(""));
  m->setColor("_Color", {INFINITY, 0, 0, 1});
  m->setTextureOffset("_MainTex", {NAN, 0});
  EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(m->color(), glm::vec4(1));
  EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0));
}

TEST(Material, KeywordsAndModesSetHowItBlends) {
  auto m = eng::Material::create();
  EXPECT_EQ(m->blendMode(), eng::Material::BlendMode::Opaque);
  EXPECT_EQ(m->renderQueue(), eng::Material::Geometry);
  EXPECT_TRUE(m->castsShadows());
  // The cut-out set-up a guide ribbon uses: mode 1, the alpha-test keyword, queue 2450.
  m->setFloat("_Mode", 1);
  m->enableKeyword("_ALPHATEST_ON");
  m->setRenderQueue(2450);
  // Mode, keyword and queue have all been set by now, and together they must still read as plain
  // Cutout with the queue exactly as given.
  EXPECT_EQ(m->blendMode(), eng::Material::BlendMode::Cutout);
  EXPECT_EQ(m->renderQueue(), 2450);
  EXPECT_TRUE(m->isKeywordEnabled("_ALPHATEST_ON"));
  // A queue of -1 gives up the explicit 2450, so the queue follows the blend mode again. Without
  // this step renderQueue() could not be expected to turn into Transparent below.
  m->setRenderQueue(-1);
  m->setBlendMode(eng::Material::BlendMode::Transparent);
  EXPECT_EQ(m->renderQueue(), eng::Material::Transparent);
  EXPECT_FALSE(m->isKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FALSE(m->castsShadows());
  // Glow on and off by keyword, as a day-night cycle switches it.
  m->enableKeyword("_EMISSION");
  m->enableKeyword("_EMISSION");
  // Enabling a keyword twice stores it once. The two entries are _EMISSION and one that was
  // already there, which is not _ALPHATEST_ON, as that was found off above.
  EXPECT_EQ(m->keywords().size(), 2u);
  EXPECT_TRUE(m->resolved().emissionOn);
  m->disableKeyword("_EMISSION");
  EXPECT_FALSE(m->resolved().emissionOn);
}

TEST(Material, SharedAssetsAreOnePerNameAndClonesAreApart) {
  eng::App app;  // shared materials belong to the app
  auto a = eng::Material::shared("GangsterMat");
  auto b = eng::Material::shared("GangsterMat");
  // This compares pointers: asking twice for a name hands out the same object, so a change made
  // through a shows through b too.
  EXPECT_EQ(a, b);
  EXPECT_EQ(eng::Material::findShared("GangsterMat"), a);
  EXPECT_EQ(eng::Material::findShared("Nope"), nullptr);
  auto c = a->clone();
  c->setColor({0, 1, 0, 1});
  EXPECT_EQ(a->color(), glm::vec4(1));
  EXPECT_EQ(c->name(), "GangsterMat (Instance)");
}

// A look given to a shared material in one app (the night's colours) is not the next app's.
TEST(Material, ANewAppStartsWithoutTheLastOnesSharedMaterials) {
  // The app dies at the end of each pass, after its "Street" was darkened. If shared materials
  // outlived it, round 1 would read (0.1, 0.1, 0.2) in place of white.
  for (int round = 0; round < 2; ++round) {
    eng::App app;
    auto m = eng::Material::shared("Street");
    EXPECT_EQ(m->color(), glm::vec4(1.0f)) << "round " << round;
    m->setColor("_Color", {0.1f, 0.1f, 0.2f, 1.0f});
  }
}

TEST(MeshRendererMaterial, InstanceMaterialLeavesTheSharedOneAlone) {
  eng::Log::setEcho(false);
  eng::App app;
  // The scene has to be added and loaded before active() can give one to create objects in.
  app.scenes().add("S", [](eng::Scene&) {});
  app.scenes().loadNow("S");
  auto water = eng::Material::create(eng::Material::Shader::Standard, "Water");
  auto* r1 = app.scenes().active()->createObject("A")->addComponent<eng::MeshRenderer>(eng::Mesh::plane(), water);
  auto* r2 = app.scenes().active()->createObject("B")->addComponent<eng::MeshRenderer>(eng::Mesh::plane(), water);
  // Scrolling one renderer's texture touches only that renderer.
  r1->material()->setMainTextureOffset({0.1f, 0});
  EXPECT_EQ(r1->material(), r1->sharedMaterial());  // the copy is made once
  // material() put the copy in the place of the renderer's shared material, so sharedMaterial()
  // now gives the copy too and no longer water.
  EXPECT_NE(r1->sharedMaterial(), water);
  EXPECT_EQ(r2->sharedMaterial(), water);
  EXPECT_EQ(water->mainTextureOffset(), glm::vec2(0));
  EXPECT_EQ(r1->material()->mainTextureOffset(), glm::vec2(0.1f, 0));
  // A renderer without a material gets a default one on request.
  auto* r3 = app.scenes().active()->createObject("C")->addComponent<eng::MeshRenderer>();
  EXPECT_NE(r3->material(), nullptr);
}

}  // namespace
