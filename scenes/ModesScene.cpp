// The modes screen: three ways to play the city (the number is stored for later use).
#include <string>

#include "Game/Scripts/Loading.h"
#include "Game/Scripts/Modes.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuScenes.h"

namespace Scenes {

using namespace UiKit;
using eng::Button;
using eng::Image;
using eng::TextAnchor;
using eng::UiFactory;

// Builds a title bar, three mode cards and a hidden loading panel on one canvas, all serving the
// Modes component on its root. Each card is a button that calls the same handler with its own
// index, so the order of the cards table decides the number Modes receives. The back button is
// made by TopBar and then looked up by the name passed to it.
void BuildModes(eng::Scene& scene) {
  MenuCanvasParts ui = BuildMenuCanvas(scene, "ModesCanvas");
  eng::Object* root = ui.root;
  auto* modes = root->addComponent<Modes>();
  TopBar(root, "SELECT MODE", "Back", "");
  root->find("Back")->getComponent<Button>()->onClick.addCall(modes, "Back");
  struct Card {
    const char* title;
    const char* text;
    const char* icon;
    glm::vec4 color;
  };
  const Card cards[] = {{"STORY", "Ten missions across the city.", "trophy", {0.95f, 0.62f, 0.15f, 1}},
                        {"FREE ROAM", "No clock, no orders. Just the city.", "star", {0.25f, 0.55f, 0.9f, 1}},
                        {"CHAOS", "Every street fights back.", "gear", {0.85f, 0.25f, 0.25f, 1}}};
  // Card centres fall at x -300, 0 and 300; at 280 wide the cards leave gaps of 20 and cover -440
  // to 440.
  for (int m = 0; m < 3; ++m) {
    Button* b = UiFactory::button(root, "Mode_" + std::to_string(m), "");
    b->getComponent<Image>()->color = {0.10f, 0.12f, 0.16f, 0.96f};
    // Side by side they need 900 units: a tall phone's canvas still holds them.
    pin(b, kCentre, {(m - 1) * 300.0f, -40}, {280, 420});
    b->onClick.addCall(modes, "Mode", m);
    eng::Object* o = &b->object();
    pin(box(o, "Stripe", cards[m].color), kTop, {0, 0}, {280, 10});
    Image* icon = pin(box(o, "Icon", cards[m].color), kTop, {0, -50}, {130, 130});
    icon->sprite = eng::Sprite(MenuPicture(cards[m].icon));
    // The icon lies over the button, so it gives up pointer hits to let a press reach the card.
    icon->raycastTarget = false;
    pin(label(o, "Title", cards[m].title, 36, kWhite, TextAnchor::MiddleCenter, true), kTop, {0, -200}, {260, 50});
    eng::Text* t = label(o, "Caption", cards[m].text, 24, kDim, TextAnchor::UpperCenter);
    t->horizontalOverflow = eng::HorizontalOverflow::Wrap;
    pin(t, kTop, {0, -262}, {240, 120});
  }
  modes->loading = &LoadingPanel(root, "loading", "MainMenu", "BACK TO THE MENU")->object();
}

}  // namespace Scenes
