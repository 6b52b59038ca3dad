#pragma once
// A picture for an image: a texture (or a region of one) and the name the game and the state dump
// know it by.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace eng {

struct Sprite {
  std::shared_ptr<Texture> texture;
  std::string name;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // (u0, v0, u1, v1), v0 at the bottom edge

  Sprite() = default;
  Sprite(std::shared_ptr<Texture> t, std::string n = "", glm::vec4 region = {0, 0, 1, 1})
      : texture(std::move(t)), name(std::move(n)), uv(region) {
    if (name.empty() && texture) name = texture->name();
  }
  explicit operator bool() const { return texture != nullptr; }
};

}  // namespace eng
