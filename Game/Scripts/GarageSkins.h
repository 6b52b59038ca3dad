#pragma once
// The hero's skins: name, price and colours of each, the texture that stands for it, and the
// hero's shared material "GangsterMat" that carries the chosen skin from the garage to the city.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Material;
class Texture;
}  // namespace eng

namespace GarageSkins {

struct Skin {
  std::string name;  // also the name of its texture
  int price;
  glm::vec4 shirt, trousers, hair;
};

const std::vector<Skin>& All();
int Count();
std::shared_ptr<eng::Texture> Texture(int index);
std::vector<std::shared_ptr<eng::Texture>> Textures();
// The hero's shared material, made on first use with skin 0's texture.
std::shared_ptr<eng::Material> GangsterMat();
// The skin index the material shows now (0 when its texture is none of the skins).
int Shown();
// At the start of a game scene: puts the selected skin ("MySkin") on the material when it is
// owned, so a hero who skipped the garage (Continue) still wears what was bought. Returns the
// index shown afterwards.
int ApplyStoredSkin();

}  // namespace GarageSkins
