/*
 * Supplies the skin list, builds a small texture for each skin and manages the one material the
 * hero wears. Textures are made on first request and then reused. The material itself records
 * which skin is worn: Shown finds it by comparing texture names, so each skin needs its own name.
 */
#include "Game/Scripts/GarageSkins.h"

#include <map>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/MenuScreen.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"

namespace GarageSkins {

// The position in this list is the number used in the store for selection and ownership, so
// reordering entries would change which skins a player owns.
const std::vector<Skin>& All() {
  static const std::vector<Skin> skins = {
      {"Skin_Street", 0, {0.72f, 0.20f, 0.15f, 1}, {0.17f, 0.23f, 0.36f, 1}, {0.18f, 0.12f, 0.08f, 1}},
      {"Skin_Biker", 500, {0.12f, 0.12f, 0.13f, 1}, {0.30f, 0.22f, 0.15f, 1}, {0.05f, 0.05f, 0.05f, 1}},
      {"Skin_Boss", 1000, {0.90f, 0.90f, 0.86f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.40f, 0.30f, 0.20f, 1}},
      {"Skin_Neon", 2000, {0.15f, 0.85f, 0.55f, 1}, {0.20f, 0.12f, 0.45f, 1}, {0.95f, 0.80f, 0.20f, 1}},
      {"Skin_Gold", 5000, {0.95f, 0.72f, 0.18f, 1}, {0.55f, 0.12f, 0.12f, 1}, {0.10f, 0.08f, 0.06f, 1}},
  };
  return skins;
}

int Count() { return int(All().size()); }

std::shared_ptr<eng::Texture> Texture(int index) {
  static std::map<int, std::shared_ptr<eng::Texture>> made;
  index = MenuScreen::ClampIndex(index, Count());
  auto& t = made[index];
  if (!t) {
    // A two-by-two swatch: shirt over trousers, the skin's colours as its pictures show them.
    const Skin& s = All()[size_t(index)];
    std::vector<std::uint8_t> px;
    for (glm::vec4 c : {s.shirt, s.shirt, s.trousers, s.trousers})
      for (int k = 0; k < 4; ++k) px.push_back(std::uint8_t(c[k] * 255.0f + 0.5f));
    t = eng::Texture::fromRGBA(2, 2, std::move(px), s.name);
  }
  return t;
}

std::vector<std::shared_ptr<eng::Texture>> Textures() {
  std::vector<std::shared_ptr<eng::Texture>> all;
  for (int i = 0; i < Count(); ++i) all.push_back(Texture(i));
  return all;
}

std::shared_ptr<eng::Material> GangsterMat() {
  // An existing material is returned untouched; setting the texture again would put the hero back
  // in skin 0.
  if (auto m = eng::Material::findShared("GangsterMat")) return m;
  auto m = eng::Material::shared("GangsterMat");
  m->setTexture("_MainTex", Texture(0));
  return m;
}

int Shown() {
  auto t = GangsterMat()->getTexture("_MainTex");
  for (int i = 0; i < Count(); ++i)
    if (t && t->name() == All()[size_t(i)].name) return i;
  return 0;
}

int ApplyStoredSkin() {
  auto& store = eng::Store::global();
  int s = store.getInt(SaveKeys::MySkin, 0);
  // A selection that is out of range or not owned is ignored, and the material keeps its present
  // texture.
  if (s >= 0 && s < Count() && store.getInt(SaveKeys::Skin(s), 0) == 1) GangsterMat()->setTexture("_MainTex", Texture(s));
  return Shown();
}

}  // namespace GarageSkins
