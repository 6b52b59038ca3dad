/*
 * Offsets the renderer's shared material from the running clock, so objects using that material
 * scroll in step and no offset accumulates.
 */
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterEffect.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace VeltramSystem {

void WaterEffect::Update() {
  auto* r = getComponent<eng::MeshRenderer>();
  if (!r || !r->sharedMaterial()) return;
  r->sharedMaterial()->setMainTextureOffset({eng::Time::time() * scrollSpeed, 0.0f});
}

}  // namespace VeltramSystem
