#pragma once
// Draws a mesh with one material (or several, each drawn over the whole mesh) at its object's
// transform. Renderers sharing a mesh and material are drawn together in one instanced call.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace eng {

class Material;
class Mesh;
class Transform;

// World matrices of transforms, each made once until clear(); the renderer fills it while it
// collects a frame and clears it before the next, when transforms may have moved. An open
// table kept from frame to frame: clearing is a generation bump, so a frame allocates nothing.
class SharedWorldMatrices {
public:
  glm::mat4 of(const Transform& t);
  void clear() {
    if (++generation_ == 0) {  // wrapped: empty slots would read as this frame's
      slots_.clear();
      generation_ = 1;
    }
  }

private:
  struct Slot {
    const Transform* key = nullptr;
    std::uint32_t generation = 0;
    glm::mat4 matrix{1.0f};
  };
  const Slot* find(const Transform* t) const;
  void insert(const Transform* t, const glm::mat4& m);
  void place(const Transform* t, const glm::mat4& m);
  std::vector<Slot> slots_;
  std::uint32_t generation_ = 1;
  size_t used_ = 0;           // slots of this generation
  std::uint32_t usedGeneration_ = 0;
};

class MeshRenderer : public Component {
public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;
  // Not drawn beyond this distance from the camera (0: only the quality level's draw distance),
  // so small props far away cost nothing.
  float cullDistance = 0.0f;
  // Per-renderer colour multiplier (keeps instancing: a street of buildings in many colours with
  // one material).
  glm::vec4 tint{1.0f};
  // Colours for the mesh's palette slots (MeshBuilder::setPaletteSlot), white until set: the
  // parts of a person share one mesh with everyone and take their shirt, skin and hair from
  // here, so a crowd draws in a few instanced calls. Kept to 8 bits a channel.
  static constexpr int kPaletteSlots = 4;
  void setPaletteColor(int slot, const glm::vec4& color);
  glm::vec4 paletteColor(int slot) const;
  // The four colours packed for the GPU (each channel 0..255 in 8 bits of an exact float).
  const glm::vec4& packedPalette() const { return palette_; }

  // The material asset as set (shared with every renderer that uses it).
  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made from the shared material on first use; changes to it touch
  // only this renderer.
  const std::shared_ptr<Material>& material();
  void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);

  // World-space box of the mesh (empty without a mesh).
  Bounds worldBounds() const;
  // Where the renderer draws: the model matrix, the columns of its inverse-transpose 3×3 (for
  // normals) and the mesh's world box. Remade only when the transform or one of its parents was
  // written, or the mesh changed, since the last call; so a city that stands still costs nothing
  // here, however many cameras and passes ask.
  struct World {
    glm::mat4 model{1.0f};
    glm::vec3 normal[3]{};
    Bounds bounds;
  };
  // With `shared`, the world matrices of parents that several renderers hang from (the bones of
  // a person) are made once for all of them.
  const World& world(SharedWorldMatrices* shared = nullptr) const;
  // Whether any camera drew it in the last rendered frame.
  bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastRenderedFrame(); }
  // The game frame (Time::frameCount) the app last rendered, -1 before it ever did; and whether
  // that render drew this renderer anywhere a player could see it: in a camera's picture or in
  // the sun's shadow map. Game code that only changes how a thing looks (a person's pose) can
  // leave alone what was not drawn, as long as rendering goes on every frame.
  static std::int64_t renderedGameFrame();
  bool drawnIn(std::int64_t gameFrame) const { return gameFrame >= 0 && drawnGameFrame_ == gameFrame; }

  // Every enabled renderer on an active object.
  static const std::vector<MeshRenderer*>& all();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Renderer side.
  void markVisible(long long frame) { visibleFrame_ = frame; }
  static long long lastRenderedFrame();
  static void setLastRenderedFrame(long long f);
  // The game frame (Time::frameCount) being rendered, and this renderer drawn in it.
  static void setRenderedGameFrame(std::int64_t gameFrame);
  void markDrawn(std::int64_t gameFrame) { drawnGameFrame_ = gameFrame; }

private:
  std::vector<std::shared_ptr<Material>> materials_;
  glm::vec4 palette_{16777215.0f};
  bool instanced_ = false;
  long long visibleFrame_ = -2;
  std::int64_t drawnGameFrame_ = -2;
  mutable World world_;
  mutable std::uint64_t worldStamp_ = ~std::uint64_t(0), worldMeshVersion_ = 0;
};

}  // namespace eng
