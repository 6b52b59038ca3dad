/*
 * Gives a game object its visible shape by attaching a renderer with a mesh made from code.
 * AddItemLook asks meshFor for the look's mesh and itemMaterial for the material they share. On
 * the first request for a look, meshFor has build() place scaled, turned and coloured copies of a
 * unit cube, tube and ball in one MeshBuilder, then keeps the result in a static map. Later
 * requests get the same mesh, so changing it in place would change each object that wears that
 * look.
 */
#include "scenes/ItemLooks.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Scenes {

namespace {

const glm::vec4 kMetal{0.22f, 0.23f, 0.25f, 1};
const glm::vec4 kDark{0.08f, 0.08f, 0.09f, 1};
const glm::vec4 kBrass{0.86f, 0.68f, 0.22f, 1};
const glm::vec4 kNote{0.36f, 0.66f, 0.36f, 1};
const glm::vec4 kWhite{0.95f, 0.95f, 0.93f, 1};
const glm::vec4 kRed{0.85f, 0.12f, 0.10f, 1};
const glm::vec4 kWood{0.62f, 0.44f, 0.26f, 1};
const glm::vec4 kOlive{0.33f, 0.38f, 0.22f, 1};

// Side 1, so the scale passed to MeshBuilder::add is the part's full size. The static is made on
// the first call and reused after that.
const eng::Mesh& cube() {
  static auto m = eng::Mesh::box(glm::vec3(1.0f));
  return *m;
}
// Radius 0.5 makes the x and z scales diameters, while y is the length. The scale applies before
// the rotation, so a tube lying along Z still has its length in the y slot.
const eng::Mesh& tube() {
  static auto m = eng::Mesh::cylinder(0.5f, 1.0f, 12);  // along y, unit height
  return *m;
}
const eng::Mesh& ball() {
  static auto m = eng::Mesh::sphere(0.5f, 12, 8);
  return *m;
}

const glm::quat kAlongZ = eng::angleAxis(90.0f, {1, 0, 0});  // a tube lying along +Z
// A quarter turn about z lays the tube's y axis along X.
const glm::quat kAlongX = eng::angleAxis(90.0f, {0, 0, 1});

// Positions are part centres in the object's own space, and the rotation {1, 0, 0, 0} has w first,
// meaning no turn. A new ItemLook value needs its own case, or the builder stays empty for it.
void build(eng::MeshBuilder& b, ItemLook look) {
  switch (look) {
    case ItemLook::Key:
      // A short tube turned on its side makes a disc, 0.11 across and 0.03 thick. It ends at z =
      // -0.035, past the shaft's start at -0.07, so the two overlap.
      b.add(tube(), {0, 0, -0.09f}, kAlongX, {0.11f, 0.03f, 0.11f}, kBrass);  // bow
      b.add(cube(), {0, 0, 0.03f}, {1, 0, 0, 0}, {0.025f, 0.025f, 0.2f}, kBrass);
      b.add(cube(), {0, -0.025f, 0.1f}, {1, 0, 0, 0}, {0.02f, 0.04f, 0.025f}, kBrass);
      b.add(cube(), {0, -0.02f, 0.06f}, {1, 0, 0, 0}, {0.02f, 0.03f, 0.02f}, kBrass);
      break;
    case ItemLook::Cash:  // a bundle of notes lying flat; it spins about its local z
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.32f, 0.16f, 0.06f}, kNote);
      // The band is 0.005 larger than the bundle in y and z, so it stands out 0.0025 on each side.
      // With equal sizes the faces would coincide and flicker.
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.06f, 0.165f, 0.065f}, kWhite);  // paper band
      break;
    case ItemLook::Medkit:
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.4f, 0.28f, 0.18f}, kWhite);
      // Both bars of the cross are 0.185 deep against the case's 0.18, which lifts them clear of
      // the white front and back.
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.26f, 0.08f, 0.185f}, kRed);
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.08f, 0.2f, 0.185f}, kRed);
      b.add(cube(), {0, 0.17f, 0}, {1, 0, 0, 0}, {0.14f, 0.04f, 0.04f}, kMetal);  // handle
      break;
    case ItemLook::AmmoPistol:
    case ItemLook::AmmoUzi: {
      // The two ammunition boxes differ in this colour alone.
      glm::vec4 box = look == ItemLook::AmmoPistol ? kOlive : glm::vec4(0.25f, 0.30f, 0.38f, 1);
      b.add(cube(), {0, 0, 0}, {1, 0, 0, 0}, {0.34f, 0.2f, 0.22f}, box);
      // The rounds stand at x = -0.12, -0.04, 0.04 and 0.12. Each spans y 0.09 to 0.19, so its
      // foot is sunk 0.01 into the box, whose top is at 0.1.
      for (int i = 0; i < 4; ++i) b.add(tube(), {-0.12f + i * 0.08f, 0.14f, 0}, {1, 0, 0, 0}, {0.035f, 0.1f, 0.035f}, kBrass);
      break;
    }
    case ItemLook::Pistol:
      b.add(cube(), {0, 0.03f, 0.05f}, {1, 0, 0, 0}, {0.04f, 0.05f, 0.2f}, kMetal);   // slide
      b.add(cube(), {0, -0.05f, -0.02f}, eng::angleAxis(-15.0f, {1, 0, 0}), {0.035f, 0.11f, 0.05f}, kDark);  // grip
      break;
    case ItemLook::Uzi:
      b.add(cube(), {0, 0.02f, 0.04f}, {1, 0, 0, 0}, {0.05f, 0.07f, 0.26f}, kMetal);
      b.add(tube(), {0, 0.03f, 0.2f}, kAlongZ, {0.025f, 0.08f, 0.025f}, kDark);        // barrel
      b.add(cube(), {0, -0.08f, 0.04f}, {1, 0, 0, 0}, {0.035f, 0.16f, 0.04f}, kDark);  // magazine in the grip
      break;
    case ItemLook::Bat:
      b.add(tube(), {0, 0, 0.12f}, kAlongZ, {0.035f, 0.45f, 0.035f}, kWood);  // handle
      // Runs from z = 0.275 to 0.725, overlapping the handle, which ends at 0.345. The ball at
      // 0.72 rounds off the flat end.
      b.add(tube(), {0, 0, 0.5f}, kAlongZ, {0.07f, 0.45f, 0.07f}, kWood);     // barrel
      b.add(ball(), {0, 0, 0.72f}, {1, 0, 0, 0}, {0.07f, 0.07f, 0.07f}, kWood);
      break;
    case ItemLook::Bed:
      // The bed stands on y = 0 instead of being centred on it: the frame is 0.4 high with its
      // centre at 0.2. The blanket's top at 0.56 clears the mattress's at 0.545.
      b.add(cube(), {0, 0.2f, 0}, {1, 0, 0, 0}, {1.0f, 0.4f, 2.0f}, {0.45f, 0.30f, 0.18f, 1});      // frame
      b.add(cube(), {0, 0.47f, 0.05f}, {1, 0, 0, 0}, {0.94f, 0.15f, 1.85f}, {0.86f, 0.86f, 0.9f, 1});  // mattress
      b.add(cube(), {0, 0.5f, 0.35f}, {1, 0, 0, 0}, {0.96f, 0.12f, 1.3f}, {0.25f, 0.36f, 0.62f, 1});  // blanket
      b.add(cube(), {0, 0.6f, -0.7f}, {1, 0, 0, 0}, {0.6f, 0.12f, 0.3f}, kWhite);                    // pillow
      b.add(cube(), {0, 0.5f, -0.98f}, {1, 0, 0, 0}, {1.0f, 1.0f, 0.06f}, {0.45f, 0.30f, 0.18f, 1});  // headboard
      break;
    case ItemLook::DoorLeaf:  // hinged at x = 0, 1 m wide along +x
      // Centred at x = 0.5, so one edge lies on the object's y axis and turning the object swings
      // the leaf about that edge.
      b.add(cube(), {0.5f, 1.05f, 0}, {1, 0, 0, 0}, {1.0f, 2.1f, 0.06f}, {0.55f, 0.38f, 0.24f, 1});
      b.add(ball(), {0.88f, 1.0f, 0.06f}, {1, 0, 0, 0}, {0.06f, 0.06f, 0.06f}, kBrass);
      b.add(ball(), {0.88f, 1.0f, -0.06f}, {1, 0, 0, 0}, {0.06f, 0.06f, 0.06f}, kBrass);
      break;
    case ItemLook::Bullet:
      // A tracer streak ahead of the bullet, long enough to be seen at 150 m/s (2.5 m a frame);
      // ahead, so the first frame does not streak back past the shooter.
      b.add(tube(), {0, 0, 0.6f}, kAlongZ, {0.035f, 1.2f, 0.035f}, {1.0f, 0.9f, 0.5f, 1});
      break;
  }
}

std::shared_ptr<eng::Mesh> meshFor(ItemLook look) {
  static std::map<int, std::shared_ptr<eng::Mesh>> cache;
  // operator[] adds an empty pointer for a new look, and the reference lets the assignment below
  // fill that same entry. The map holds its share for the rest of the run, so a mesh outlives the
  // objects using it.
  auto& slot = cache[int(look)];
  if (!slot) {
    eng::MeshBuilder b;
    build(b, look);
    slot = b.build("ItemLook_" + std::to_string(int(look)));
  }
  return slot;
}

std::shared_ptr<eng::Material> itemMaterial() {
  // Looking it up first means the glossiness is set only when the material is not there yet.
  if (auto m = eng::Material::findShared("ItemProps")) return m;
  auto m = eng::Material::shared("ItemProps");
  m->setFloat("_Glossiness", 0.45f);
  return m;
}

}  // namespace

eng::Object* AddItemLook(eng::Object& o, ItemLook look) {
  auto* r = o.addComponent<eng::MeshRenderer>(meshFor(look), itemMaterial());
  r->castShadows = look != ItemLook::Bullet;
  // Pick-ups are half a metre across: a few pixels at this distance.
  r->cullDistance = 120.0f;
  return &o;
}

}  // namespace Scenes
