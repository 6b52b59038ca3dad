/*
 * Polls the material every frame and activates the children whose name equals its texture's name;
 * without a texture, every named child is hidden.
 */
#include "Game/Scripts/SkinPreview.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

void SkinPreview::Update() {
  if (!material) return;
  auto t = material->getTexture("_MainTex");
  std::string shown = t ? t->name() : "";
  for (size_t i = 0; i < object().childCount(); ++i)
    if (eng::Object* c = object().child(i)) {
      bool on = c->name() == shown;
      if (c->activeSelf() != on) c->setActive(on);
    }
}
