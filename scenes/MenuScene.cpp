// The panel menu ("Menu"): play, music and click volumes, rate us, quit, and the garage panel.
#include "Game/Scripts/Loading.h"
#include "Game/Scripts/Menu.h"
#include "_Ads/AdsSetup.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuScenes.h"

namespace Scenes {

using namespace UiKit;
using eng::Button;
using eng::TextAnchor;
using eng::UiFactory;

// Builds one canvas holding a Menu component and four panels, of which the main one starts shown
// and the other three hidden. Most buttons and both sliders reach Menu through handler names given
// as strings, so each name used here has to match an operation of Menu. The panels and sliders are
// made first and handed to the component near the end, and the slider handlers are connected last.
// The garage's open button goes another way: it shows a loading panel directly.
void BuildMenu(eng::Scene& scene) {
  Ads::AddAppOpen(scene);
  MenuCanvasParts ui = BuildMenuCanvas(scene, "MenuCanvas");
  eng::Object* root = ui.root;
  auto* menu = root->addComponent<Menu>();
  auto wire = [menu](Button* b, const std::string& handler) { b->onClick.addCall(menu, handler); };

  // 0: main panel.
  eng::Object* main = UiFactory::group(root, "Panel_0");
  rt(main)->stretch();
  TitleArt(main, {0, 330}, 0.8f);
  // The first string of a row is both the object's name and the handler wired to it; the second is
  // the caption. The icons below run in the same order, so a new row needs an icon at its index
  // and a higher loop limit.
  const std::pair<const char*, const char*> rows[] = {{"Play", "PLAY"},      {"Garage", "GARAGE"}, {"Settings", "SOUND"},
                                                      {"RateUs", "RATE US"}, {"Exit", "QUIT"}};
  const char* icons[] = {"play", "star", "gear", "star", "back"};
  for (int i = 0; i < 5; ++i) {
    Button* b = IconButton(main, rows[i].first, rows[i].second, icons[i], {560, 96}, i == 0 ? kAccent : glm::vec4(0.2f, 0.24f, 0.32f, 0.95f),
                           i == 0 ? kInk : kWhite);
    // Rows step down 116 units at a height of 96, leaving gaps of 20: y is 90, -26, -142, -258 and
    // -374.
    pin(b, kCentre, {0, 90.0f - i * 116.0f}, {560, 96});
    wire(b, rows[i].first);
  }

  // 1: sound settings.
  Overlay settings = overlay(root, "Panel_1", {820, 560}, "SOUND");
  eng::Slider* music = settingSlider(settings.card, "musicSlider", "Music volume", 0, 1, 0, -130, 700);
  eng::Slider* sound = settingSlider(settings.card, "soundSlider", "Button sound volume", 0, 1, 0, -260, 700);
  Button* back = menuButton(settings.card, "SettingsBack", "BACK", {320, 84});
  pin(back, kBottom, {0, 32}, {320, 84});
  wire(back, "SettingsBack");
  settings.panel->object().setActive(false);

  // 2: quit confirmation.
  Overlay quit = Dialog(root, "Panel_2", {700, 380}, "QUIT?");
  pin(label(quit.card, "Caption", "Leave the city for now?", 30, kDim), kTop, {0, -120}, {620, 60});
  Button* yes = menuButton(quit.card, "Yes", "YES", {280, 84});
  pin(yes, kBottom, {-150, 32}, {280, 84});
  wire(yes, "Yes");
  Button* no = menuButton(quit.card, "No", "NO", {280, 84}, {0.25f, 0.3f, 0.38f, 1}, kWhite);
  pin(no, kBottom, {150, 32}, {280, 84});
  wire(no, "No");
  quit.panel->object().setActive(false);

  // 3: the garage panel: into the skin shop, or back.
  Overlay garage = overlay(root, "Panel_3", {760, 440}, "GARAGE");
  pin(label(garage.card, "Caption", "Pick a look for the streets. New skins cost coins.", 28, kDim), kTop, {0, -120},
      {680, 80})->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  eng::Object* loadGarage = &LoadingPanel(root, "loadingGarage", "Garage", "OPENING THE GARAGE")->object();
  Button* open = menuButton(garage.card, "OpenGarage", "OPEN", {300, 84});
  pin(open, kBottom, {-160, 32}, {300, 84});
  open->onClick.add([loadGarage] { loadGarage->setActive(true); });
  // Shares its object name and handler with the sound panel's button, so one operation of Menu
  // serves both.
  Button* close = menuButton(garage.card, "SettingsBack", "BACK", {300, 84}, {0.25f, 0.3f, 0.38f, 1}, kWhite);
  pin(close, kBottom, {160, 32}, {300, 84});
  wire(close, "SettingsBack");
  garage.panel->object().setActive(false);

  // The index in this list follows the number in each panel's name: 0 main, 1 sound, 2 quit, 3
  // garage.
  menu->Panel = {main, &settings.panel->object(), &quit.panel->object(), &garage.panel->object()};
  menu->musicSlider = music;
  menu->soundSlider = sound;
  // Wired after the values are set, so building stores nothing.
  music->onValueChanged.addCall(menu, "MusicVolume");
  sound->onValueChanged.addCall(menu, "SoundVolume");
}

}  // namespace Scenes
