/*
 * Draws the canvases of one scene into a 2D batch and passes pointer questions on to Ui. An
 * overlay draw sets the screen size first; each enabled canvas of the scene is then synced and its
 * object tree walked, parents before children.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace detail {
void startUiRouting();
}

UiSystem::UiSystem(Scene& scene) : scene_(scene) { detail::startUiRouting(); }

bool UiSystem::isPointerOverUi(int pointerId) const { return Ui::isPointerOverUi(pointerId); }
bool UiSystem::pressStartedOnUi(int pointerId) const { return Ui::pressStartedOnUi(pointerId); }

void UiSystem::drawOverlay(Batch2D& batch, int screenWidth, int screenHeight) {
  Screen::setSize(screenWidth, screenHeight);
  draw(batch);
}

void UiSystem::draw(Batch2D& batch) {
  for (Canvas* c : Canvas::all()) {
    // Canvases of other scenes can be in this list, so the owning scene is compared by address.
    if (&c->object().scene() != &scene_ || !c->isActiveAndEnabled()) continue;
    drawCanvas(batch, *c);
  }
  // Glyphs rasterised while drawing reach their textures before the renderer uses them.
  Font::commitAll();
}

void UiSystem::drawCanvas(Batch2D& batch, Canvas& c) {
  c.sync();
  UiDrawContext ctx{batch, c, c.scaleFactor()};
  drawTree(c.object(), c.object(), ctx);
}

void UiSystem::drawTree(Object& o, const Object& root, UiDrawContext& ctx) {
  // An inactive object ends its whole branch, whereas a disabled graphic is skipped alone and its
  // children still draw.
  if (!o.activeInHierarchy()) return;
  if (&o != &root && o.getComponent<Canvas>()) return;  // drawn as a canvas of its own
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->draw(ctx);
  for (Transform* t : o.transform().children()) drawTree(t->object(), root, ctx);
}

}  // namespace eng
