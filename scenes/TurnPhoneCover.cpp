/*
 * Builds the cover's canvas once, then keeps its active flag equal to the screen's shape. The
 * constructor, the update hook and the overlay draw all go through the same check, so presses and
 * drawing depend on one flag, held by the canvas itself.
 */
#include "scenes/TurnPhoneCover.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "scenes/UiKit.h"

namespace Scenes {

using namespace UiKit;

TurnPhoneCover::TurnPhoneCover(eng::Scene& persistentScene) {
  // A portrait reference, so the message reads at the same size on any tall screen.
  eng::Canvas* c = eng::UiFactory::canvas(persistentScene, "TurnPhoneCover", {1080, 1920}, 0.5f, kSortOrder);
  c->honoursSafeArea = false;  // it covers the banners too
  eng::Object* root = &c->object();
  eng::Image* back = eng::UiFactory::panel(root, "Backdrop", {0.04f, 0.05f, 0.08f, 1.0f});
  eng::Object* b = &back->object();
  eng::Image* phone = centreAt(box(b, "Phone", kAccent), kCentre, {0, 220}, {360, 200});
  phone->raycastTarget = false;
  // Centred in the 360 by 200 phone, this 320 by 160 box leaves a 20-unit accent rim on each side.
  centreAt(box(&phone->object(), "Screen", {0.04f, 0.05f, 0.08f, 1.0f}), kCentre, {0, 0}, {320, 160})->raycastTarget =
      false;
  pin(label(b, "Text_TurnPhone", "TURN YOUR PHONE", 72, kWhite, eng::TextAnchor::MiddleCenter, true), kCentre, {0, -20},
      {1000, 110});
  eng::Text* hint = label(b, "Text_TurnPhoneHint", "Veltram plays in landscape. Hold your phone sideways to go on.", 40,
                          kDim, eng::TextAnchor::MiddleCenter);
  pin(hint, kCentre, {0, -160}, {900, 140});
  hint->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  canvas_ = c;
  // Needs canvas_ set first; a cover built in landscape is switched off here, before any update
  // runs.
  follow();
}

TurnPhoneCover& TurnPhoneCover::install() {
  return eng::App::current().scenes().persistent().system<TurnPhoneCover>();
}

// Strict comparison: a square screen, say 1080 by 1080, counts as landscape and stays uncovered.
bool TurnPhoneCover::portrait() { return eng::Screen::height() > eng::Screen::width(); }

bool TurnPhoneCover::shown() const { return canvas_ && canvas_->object().activeSelf(); }

void TurnPhoneCover::follow() {
  // Calls setActive only when the shape has changed, not on every frame.
  if (eng::Canvas* c = canvas_.get(); c && c->object().activeSelf() != portrait()) c->object().setActive(portrait());
}

void TurnPhoneCover::preLateUpdate(float) { follow(); }

void TurnPhoneCover::drawOverlay(eng::Batch2D& batch, int, int) {
  // Checked again because the screen size may have changed since preLateUpdate.
  follow();
  if (eng::Canvas* c = canvas_.get(); c && c->isActiveAndEnabled()) eng::UiSystem::drawCanvas(batch, *c);
}

}  // namespace Scenes
