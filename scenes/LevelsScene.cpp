// The levels screen: ten missions with one playable, then the time of day and the weather.
#include <string>

#include "Game/Scripts/Levels.h"
#include "Game/Scripts/Loading.h"
#include "Game/Scripts/PulseAnimation.h"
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
using eng::Object;
using eng::TextAnchor;
using eng::UiFactory;

// Builds the whole screen in one pass and gives the Levels component pointers to the parts it
// works with. The buttons reach it through handler names given as strings, so renaming a handler
// in Levels means changing the string here too.
void BuildLevels(eng::Scene& scene) {
  MenuCanvasParts ui = BuildMenuCanvas(scene, "LevelsCanvas");
  Object* root = ui.root;
  auto* levels = root->addComponent<Levels>();
  TopBar(root, "SELECT LEVEL", "Back", "");
  // Comes after TopBar, which makes the "Back" child looked up here by name.
  root->find("Back")->getComponent<Button>()->onClick.addCall(levels, "Back");
  levels->green = eng::Sprite(MenuPicture("tileGreen"));
  levels->grey = eng::Sprite(MenuPicture("tileGrey"));

  // Two rows of five: 930 units wide, so a tall phone shows them all.
  for (int i = 0; i < 10; ++i) {
    // Built without a caption child: the state image must be the button's first child.
    Image* face = UiFactory::image(root, "LevelButton_" + std::to_string(i), {1, 1, 1, 0.0f});
    // The face image has zero alpha: it is there to take the press, while the pictures are its
    // children.
    Button* b = face->object().addComponent<Button>();
    // Button 7 is in column 2 of row 1, so x = (2 - 2) * 190 = 0 and y = 110 - 200 = -90.
    pin(b, kCentre, {(i % 5 - 2) * 190.0f, 110.0f - (i / 5) * 200.0f}, {170, 170});
    b->onClick.addCall(levels, "SelectLevel", i);
    Object* o = &b->object();
    // First child: the state image; second: the lock mark (TESTING names them by position).
    Image* state = box(o, "State", kWhite);
    rt(state)->stretch();
    state->sprite = levels->grey;
    // The pictures ignore the pointer, so the press lands on the button's own face.
    state->raycastTarget = false;
    Image* lock = centreAt(box(o, "Lock", {1, 1, 1, 0.9f}), kCentre, {0, 10}, {70, 70});
    lock->sprite = eng::Sprite(MenuPicture("lock"));
    lock->raycastTarget = false;
    // The player sees i + 1 while the click passes i, so the button marked 1 selects level 0.
    pin(label(o, "Number", std::to_string(i + 1), 40, kWhite, TextAnchor::MiddleCenter, true), kBottom, {0, 10}, {170, 50});
    // Pushed in loop order, so LevelButton[i] is the button that calls SelectLevel(i).
    levels->LevelButton.push_back(o);
  }

  // The weather choice over the levels.
  Overlay weather = overlay(root, "weatherPanel", {940, 640}, "TIME AND WEATHER");
  struct Choice {
    const char* caption;
    const char* icon;
  };
  // The position in this table is the number handed to SelectWeather, so reordering the rows
  // changes what each tile selects.
  const Choice choices[] = {{"SUNRISE", "sun"}, {"SUNSET", "moon"}, {"RAIN", "rain"}, {"DAY & NIGHT", "cloud"}};
  for (int w = 0; w < 4; ++w) {
    Button* b = UiFactory::button(weather.card, "SelectWeather_" + std::to_string(w), "");
    b->getComponent<Image>()->color = {0.16f, 0.19f, 0.25f, 1};
    // Centres fall at x = -330, -110, 110 and 330. Tiles 200 wide then leave gaps of 20 and stay
    // within the 940 card.
    pin(b, kTop, {(w - 1.5f) * 220.0f, -150}, {200, 240});
    b->onClick.addCall(levels, "SelectWeather", w);
    Object* o = &b->object();
    Image* icon = pin(box(o, "Icon", kWhite), kTop, {0, -20}, {150, 150});
    icon->sprite = eng::Sprite(MenuPicture(choices[w].icon));
    icon->raycastTarget = false;
    eng::Text* t = label(o, "Caption", choices[w].caption, 24, kWhite, TextAnchor::MiddleCenter, true);
    pin(t, kBottom, {0, 14}, {190, 40});
    auto* pulse = o->addComponent<PulseAnimation>();
    // Switched off from the start, so no tile pulses until something enables it.
    pulse->setEnabled(false);
    levels->WeatherButton.push_back(o);
  }
  Button* next = IconButton(weather.card, "Next", "PLAY", "play", {360, 96});
  pin(next, kBottomRight, {-40, 36}, {360, 96});
  next->onClick.addCall(levels, "Next");
  Button* back = menuButton(weather.card, "BackToLevel", "BACK", {260, 88}, {0.25f, 0.3f, 0.38f, 1}, kWhite);
  pin(back, kBottomLeft, {40, 40}, {260, 88});
  back->onClick.addCall(levels, "BackToLevel");
  // Hidden at the start, so the level grid is what the player meets first.
  weather.panel->object().setActive(false);

  eng::Text* message = CountdownPanel(root, "adLoading");
  levels->weatherPanel = &weather.panel->object();
  // CountdownPanel returns its text, not the panel, so the panel is reached as the text's parent.
  // The text has to stay a direct child of it.
  levels->adLoading = message->object().parent();
  levels->message = message;
  levels->loading = &LoadingPanel(root, "loading", "City", "ENTERING THE CITY")->object();
  levels->loadingGarage = &LoadingPanel(root, "loadingGarage", "Garage", "OPENING THE GARAGE")->object();
}

}  // namespace Scenes
