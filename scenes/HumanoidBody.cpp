/*
 * Gives a character a body of simple shapes: a tree of joint objects, each with one mesh, placed
 * so that turning a joint carries everything below it. AttachHumanoidBody finds or creates the
 * Body child, replaces any earlier rig, builds the joints from the hips outwards and makes sure a
 * HumanoidPose is present. Meshes are built once per part name and shared, while the colours of a
 * HumanoidLook are set on each renderer.
 */
#include "scenes/HumanoidBody.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Game/VeltramSystem/Scripts/HumanoidPose.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Scenes {

namespace {

// Joint positions (metres) relative to their parent joint; the feet are at the body's origin.
constexpr float kHipsY = VeltramSystem::kHumanoidHipsHeight;
const glm::vec3 kSpine{0.0f, 0.06f, 0.0f};
const glm::vec3 kHead{0.0f, 0.52f, 0.0f};
// Given for the positive x side; the rig builder multiplies x by -1 for the other. Elbow and knee
// have x = 0 and need no mirroring.
const glm::vec3 kShoulder{0.225f, 0.46f, 0.0f};
const glm::vec3 kElbow{0.0f, -0.30f, 0.0f};
const glm::vec3 kHip{0.095f, -0.06f, 0.0f};
// The sole lies 0.06 + 0.42 + 0.46 = 0.94 below the hips joint, the last part being the shoe's
// centre at 0.425 plus half its height. The hips height must agree with that sum for the feet to
// stand on the origin.
const glm::vec3 kKnee{0.0f, -0.42f, 0.0f};

// The primitives a body is made of, at full detail and lighter (drawn far away and on lower
// quality levels: fewer segments round the head, limbs and joints).
struct Shapes {
  std::shared_ptr<eng::Mesh> cube, ball, tube;
};
const Shapes& shapes(bool light) {
  // All shapes are one unit across, so the scale given to MeshBuilder::add is the size in metres.
  // They are made on first use and kept; the lighter set reuses the cube, which has no segments to
  // save.
  static const Shapes full{eng::Mesh::box(glm::vec3(1.0f)), eng::Mesh::sphere(0.5f, 14, 10), eng::Mesh::cylinder(0.5f, 1.0f, 10)};
  static const Shapes lighter{full.cube, eng::Mesh::sphere(0.5f, 7, 5), eng::Mesh::cylinder(0.5f, 1.0f, 6)};
  return light ? lighter : full;
}

// Every person shares one mesh per part; the part's regions take their colours from the
// renderer's palette (slot 0 its main colour, 1 the second), so a crowd draws instanced.
using Build = void (*)(eng::MeshBuilder&, const Shapes&);
const glm::vec4 kWhite{1.0f};

// Each add takes a centre, a rotation, a size and a tint. {1, 0, 0, 0} is the identity quaternion,
// w first. White keeps the palette colour as it is; the belt's grey darkens the trousers' colour.
void hipsPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: trousers
  b.setPaletteSlot(0);
  b.add(*s.cube, {0, -0.03f, 0}, {1, 0, 0, 0}, {0.32f, 0.20f, 0.20f}, kWhite);
  b.add(*s.cube, {0, 0.06f, 0}, {1, 0, 0, 0}, {0.33f, 0.05f, 0.21f}, {0.45f, 0.45f, 0.45f, 1});  // belt
}

void torsoPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: shirt
  b.setPaletteSlot(0);
  b.add(*s.cube, {0, 0.11f, 0}, {1, 0, 0, 0}, {0.30f, 0.22f, 0.19f}, kWhite);
  b.add(*s.cube, {0, 0.35f, 0.005f}, {1, 0, 0, 0}, {0.38f, 0.28f, 0.22f}, kWhite);
  b.add(*s.ball, {0.17f, 0.45f, 0}, {1, 0, 0, 0}, {0.13f, 0.12f, 0.13f}, kWhite);  // shoulders
  b.add(*s.ball, {-0.17f, 0.45f, 0}, {1, 0, 0, 0}, {0.13f, 0.12f, 0.13f}, kWhite);
  b.add(*s.cube, {0, 0.48f, 0}, {1, 0, 0, 0}, {0.30f, 0.06f, 0.19f}, kWhite);
  b.add(*s.cube, {0, 0.49f, 0.095f}, {1, 0, 0, 0}, {0.12f, 0.04f, 0.03f}, {0.85f, 0.85f, 0.85f, 1});  // collar
}

void headPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: skin, hair
  b.setPaletteSlot(0);
  b.add(*s.tube, {0, 0.03f, 0}, {1, 0, 0, 0}, {0.10f, 0.08f, 0.10f}, kWhite);                  // neck
  b.add(*s.ball, {0, 0.16f, 0.01f}, {1, 0, 0, 0}, {0.19f, 0.23f, 0.21f}, kWhite);              // head
  // The face looks along +z: the head's surface reaches 0.01 + 0.105 = 0.115 and the nose sticks
  // out to about 0.13.
  b.add(*s.cube, {0, 0.14f, 0.118f}, {1, 0, 0, 0}, {0.025f, 0.04f, 0.025f}, glm::vec4(0.95f)); // nose
  b.add(*s.ball, {0.098f, 0.16f, 0.0f}, {1, 0, 0, 0}, {0.03f, 0.05f, 0.04f}, kWhite);          // ears
  b.add(*s.ball, {-0.098f, 0.16f, 0.0f}, {1, 0, 0, 0}, {0.03f, 0.05f, 0.04f}, kWhite);
  b.setPaletteSlot(1);
  // Slightly larger than the head but set back, so its front ends near 0.096 and leaves the face
  // showing.
  b.add(*s.ball, {0, 0.195f, -0.012f}, {1, 0, 0, 0}, {0.205f, 0.19f, 0.215f}, kWhite);         // hair
  // joint colours slots 0 and 1 only; extending that loop to a third slot would tint the eyes.
  b.setPaletteSlot(2);  // never coloured: the eyes stay dark
  glm::vec4 dark{0.08f, 0.07f, 0.07f, 1};
  b.add(*s.cube, {0.038f, 0.17f, 0.108f}, {1, 0, 0, 0}, {0.028f, 0.022f, 0.015f}, dark);
  b.add(*s.cube, {-0.038f, 0.17f, 0.108f}, {1, 0, 0, 0}, {0.028f, 0.022f, 0.015f}, dark);
}

void upperArmPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: shirt
  b.setPaletteSlot(0);
  // The tube spans 0 to -0.30, exactly to kElbow, as the thigh spans 0 to -0.42 to kKnee. Change a
  // limb's length and its joint offset together.
  b.add(*s.tube, {0, -0.15f, 0}, {1, 0, 0, 0}, {0.105f, 0.30f, 0.105f}, kWhite);
  b.add(*s.ball, {0, -0.01f, 0}, {1, 0, 0, 0}, {0.11f, 0.10f, 0.11f}, kWhite);
}

void lowerArmPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: shirt, skin
  b.setPaletteSlot(0);
  b.add(*s.tube, {0, -0.05f, 0}, {1, 0, 0, 0}, {0.10f, 0.10f, 0.10f}, kWhite);  // rolled sleeve
  b.setPaletteSlot(1);
  // Runs from -0.07 to -0.23, overlapping both sleeve and hand so that no gap shows between them.
  b.add(*s.tube, {0, -0.15f, 0}, {1, 0, 0, 0}, {0.08f, 0.16f, 0.08f}, kWhite);
  b.add(*s.cube, {0, -0.27f, 0.005f}, {1, 0, 0, 0}, {0.06f, 0.09f, 0.09f}, kWhite);  // hand
}

void upperLegPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: trousers
  b.setPaletteSlot(0);
  b.add(*s.tube, {0, -0.21f, 0}, {1, 0, 0, 0}, {0.16f, 0.42f, 0.16f}, kWhite);
}

void lowerLegPart(eng::MeshBuilder& b, const Shapes& s) {  // palette: trousers, shoes
  b.setPaletteSlot(0);
  b.add(*s.tube, {0, -0.19f, 0}, {1, 0, 0, 0}, {0.13f, 0.40f, 0.13f}, kWhite);
  b.setPaletteSlot(1);
  b.add(*s.cube, {0, -0.425f, 0.045f}, {1, 0, 0, 0}, {0.11f, 0.07f, 0.26f}, kWhite);
}

struct Part {
  std::shared_ptr<eng::Mesh> mesh;
  glm::vec4 colors[2];
};

// The cache key is the name alone, and build is ignored once the mesh exists, so a name must
// always come with the same builder. Colours stay out of the cache and are returned afresh each
// time.
Part part(const char* name, Build build, const glm::vec4& first, const glm::vec4& second = glm::vec4(1.0f)) {
  static std::map<std::string, std::shared_ptr<eng::Mesh>> cache;
  auto& slot = cache[name];
  if (!slot) {
    eng::MeshBuilder b, light;
    build(b, shapes(false));
    build(light, shapes(true));
    slot = b.build(std::string("Humanoid") + name);
    // The light version hangs on the full mesh, so renderers need to refer to one mesh only.
    slot->lowDetail = light.build(std::string("Humanoid") + name + "_Light");
  }
  return {slot, {first, second}};
}

std::shared_ptr<eng::Material> bodyMaterial() {
  // The glossiness is set only when the material is first made; later calls return the shared one
  // untouched.
  if (auto m = eng::Material::findShared("HumanoidBody")) return m;
  auto m = eng::Material::shared("HumanoidBody");
  m->setFloat("_Glossiness", 0.25f);
  return m;
}

eng::Object* joint(eng::Scene& scene, const char* name, eng::Object* parent, const glm::vec3& at, const Part& part) {
  eng::Object* o = scene.createObject(name, parent);
  // The layer is copied at creation, so the parent's must be set first, as the rig's is before the
  // hips are built.
  o->setLayer(parent->layer());
  o->transform().setLocalPosition(at);
  // A person 250 m away is a dozen pixels tall and mostly fog; the hero's own camera is never that
  // far, so his body (and its shadow) always draws.
  auto* r = o->addComponent<eng::MeshRenderer>(part.mesh, bodyMaterial());
  r->cullDistance = 250.0f;
  for (int i = 0; i < 2; ++i) r->setPaletteColor(i, part.colors[i]);
  return o;
}

}  // namespace

eng::Object* AttachHumanoidBody(eng::Object& character, const HumanoidLook& look) {
  eng::Scene& scene = character.scene();
  eng::Object* body = character.find("Body");
  if (!body) body = scene.createObject("Body", &character);
  if (eng::Object* old = body->find("Rig")) {
    // Renamed before it is destroyed, so a search for Rig finds the new one even if the old object
    // lingers for a while.
    old->setName("Rig_Old");
    old->destroy();
  }
  eng::Object* rig = scene.createObject("Rig", body);
  rig->setLayer(character.layer());
  eng::Object* hips = joint(scene, "Hips", rig, {0, kHipsY, 0}, part("Hips", hipsPart, look.trousers));
  eng::Object* spine = joint(scene, "Spine", hips, kSpine, part("Torso", torsoPart, look.shirt));
  joint(scene, "Head", spine, kHead, part("Head", headPart, look.skin, look.hair));
  for (int side = 0; side < 2; ++side) {
    // Side 0 gives x = -0.225 for the shoulder and the suffix _L, side 1 gives +0.225 and _R.
    float sx = side == 0 ? -1.0f : 1.0f;
    const char* suffix = side == 0 ? "_L" : "_R";
    eng::Object* upper = joint(scene, (std::string("UpperArm") + suffix).c_str(), spine, kShoulder * glm::vec3(sx, 1, 1),
                               part("UpperArm", upperArmPart, look.shirt));
    joint(scene, (std::string("LowerArm") + suffix).c_str(), upper, kElbow, part("LowerArm", lowerArmPart, look.shirt, look.skin));
    eng::Object* thigh = joint(scene, (std::string("UpperLeg") + suffix).c_str(), hips, kHip * glm::vec3(sx, 1, 1),
                               part("UpperLeg", upperLegPart, look.trousers));
    joint(scene, (std::string("LowerLeg") + suffix).c_str(), thigh, kKnee, part("LowerLeg", lowerLegPart, look.trousers, look.shoes));
  }
  // The pose component sits on the body and not on the rig, so it survives a change of rig, and
  // the check keeps repeated calls from adding a second one.
  if (!body->getComponent<VeltramSystem::HumanoidPose>()) body->addComponent<VeltramSystem::HumanoidPose>();
  return body;
}

// Colours not passed in keep the defaults of HumanoidLook. Like the full version, calling it again
// replaces the whole rig, so pointers to old joints must not be kept.
eng::Object* AttachHumanoidBody(eng::Object& character, const glm::vec4& shirtColour) {
  HumanoidLook look;
  look.shirt = shirtColour;
  return AttachHumanoidBody(character, look);
}

eng::Object* AttachHumanoidBody(eng::Object& character, const glm::vec4& shirtColour, const glm::vec4& trouserColour) {
  HumanoidLook look;
  look.shirt = shirtColour;
  look.trousers = trouserColour;
  return AttachHumanoidBody(character, look);
}

}  // namespace Scenes
