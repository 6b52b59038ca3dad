// The main menu: new game, Continue, settings, coins and the rewarded bonus, sharing, the panel
// menu and the profile card, and the seven-day reward calendar over it.
#include <string>

#include "Game/DailyReward/Script/DailyRewardManager.h"
#include "Game/Scripts/ExtraSettings.h"
#include "Game/Scripts/Loading.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/ProfileGate.h"
#include "Game/Scripts/PulseAnimation.h"
#include "Game/Scripts/ShowProfile.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/VeltramSystem/Scripts/MainMenuCanvas.h"
#include "Game/VeltramSystem/Scripts/SettingsScript.h"
#include "_Ads/AdsManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/LaunchSettings.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuScenes.h"

namespace Scenes {

using namespace UiKit;
using eng::Button;
using eng::Image;
using eng::Object;
using eng::Text;
using eng::TextAnchor;
using eng::UiFactory;
using VeltramSystem::MainMenuCanvas;

namespace {

const glm::vec4 kMenuSlate{0.2f, 0.24f, 0.32f, 0.95f};  // the main menu's darker, see-through buttons

// The profile card at the top left: avatar, name, age, gender mark and flag.
void profileCard(Object* root) {
  // Offsets count from the anchor corner with y pointing up, so {24, -24} lies 24 units in from
  // the left and 24 down from the top. The children below use the same scheme inside the card.
  Image* card = pin(box(root, "Card_Profile", {0.10f, 0.12f, 0.16f, 0.95f}), kTopLeft, {24, -24}, {440, 120});
  Object* c = &card->object();
  // The component sits on the card itself and gets its parts through the fields filled below. The
  // name and age labels are made empty, since their content depends on the stored profile and not
  // on this builder.
  auto* show = c->addComponent<ShowProfile>();
  Image* avatar = pin(box(c, "Card_Avatar", kWhite), kTopLeft, {12, -12}, {96, 96});
  Text* name = label(c, "Card_name", "", 32, kWhite, TextAnchor::MiddleLeft, true);
  pin(name, kTopLeft, {122, -10}, {250, 50});
  Text* age = label(c, "Card_age", "", 24, kDim, TextAnchor::MiddleLeft);
  pin(age, kTopLeft, {168, -64}, {60, 44});
  pin(label(c, "Card_ageCaption", "AGE", 18, kDim, TextAnchor::MiddleLeft), kTopLeft, {122, -64}, {44, 44});
  Image* flagBox = pin(box(c, "Card_Flag", kWhite), kTopLeft, {232, -70}, {56, 36});
  // The index is the meaning here: 0 is the blue M and 1 the pink F. The marks go into
  // show->gender in this order, so swapping them would swap the icons the card shows.
  const char* marks[] = {"M", "F"};
  for (int g = 0; g < 2; ++g) {
    Image* m = pin(box(c, "Card_gender_" + std::to_string(g), g ? glm::vec4(0.85f, 0.4f, 0.6f, 1) : glm::vec4(0.3f, 0.5f, 0.9f, 1)),
                   kTopLeft, {300, -70}, {36, 36});
    m->sprite = eng::Sprite(HudPicture("disc"));
    pin(label(&m->object(), "Mark", marks[g], 20, kWhite, TextAnchor::MiddleCenter, true), kCentre, {0, 0}, {36, 36});
    // Both marks share one spot and start hidden, so that they never lie on top of each other
    // before one of them is chosen.
    m->object().setActive(false);
    show->gender.push_back(&m->object());
  }
  // Position i of the list has to hold picture avatar_i, because a profile picks its avatar by
  // index. The flags on the next line follow the same rule.
  for (int i = 0; i < kAvatarCount; ++i) show->Avatar.emplace_back(MenuPicture("avatar_" + std::to_string(i)));
  for (int i = 0; i < kFlagCount; ++i) show->Country.emplace_back(MenuPicture("flag_" + std::to_string(i)));
  show->AvatarBox = avatar;
  show->_name = name;
  show->age = age;
  show->CountryBox = flagBox;
  // Editing the profile: the wizard again.
  Button* edit = menuButton(c, "EditProfile", "EDIT", {80, 44}, kMenuSlate, kWhite);
  // The caption of a menu button is its child named "Text", and the result of find is used
  // unchecked, so that child name must stay. The size goes down to 18 to suit a button of only 80
  // by 44.
  edit->object().find("Text")->getComponent<Text>()->fontSize = 18;
  pin(edit, kTopRight, {-10, -10}, {80, 44});
  // The panel comes back switched off with its scene name already set, so the click handler has
  // nothing to do but switch it on.
  Object* load = &LoadingPanel(root, "loadingProfile", "Profile", "OPENING YOUR PROFILE")->object();
  // The pointer is captured by value because the handler is kept by the button and runs long after
  // this function has returned.
  edit->onClick.add([load] {
    PlayMenuClick();
    load->setActive(true);
  });
}

// The calendar, the choice between the plain and the doubled claim, and the failure notice.
DailyRewardManager* dailyReward(eng::Scene& scene, Object* root, MainMenuCanvas* menu, Button* openButton, Text* extraTimer) {
  Object* o = scene.createObject("DailyReward", root);
  o->addComponent<eng::RectTransform>();
  auto* daily = o->addComponent<DailyRewardManager>();
  // The rect added two lines above is what gets stretched here, so that the popups below are laid
  // out against the whole canvas.
  rt(o)->stretch();
  daily->menu = menu;
  daily->openPopupButton = openButton;
  daily->rewardButtonAnimator = openButton->object().addComponent<PulseAnimation>();
  daily->rewardButtonAnimator->amplitude = 0.05f;
  // The pulse is attached but switched off; the manager holds the pointer and can turn it on when
  // there is something to collect.
  daily->rewardButtonAnimator->setEnabled(false);
  daily->extraTimer = extraTimer;
  // The order is claimed, today, other, giving indices 0, 1 and 2. The manager gets a bare list,
  // so a picture moved here changes which state it stands for.
  daily->ButtonBg = {eng::Sprite(MenuPicture("dayClaimed")), eng::Sprite(MenuPicture("dayToday")),
                     eng::Sprite(MenuPicture("dayOther"))};

  Overlay cal = overlay(o, "popupPanel", {920, 880}, "DAILY REWARD");
    for (int i = 0; i < 7; ++i) {
    // Four tiles on the first row, three on the second, the seventh day's the big one.
    int row = i < 4 ? 0 : 1, col = i < 4 ? i : i - 4;
    float w = i == 6 ? 416.0f : 200.0f;
    // Small tiles are 200 wide with a gap of 16, hence the step of 216: the first row has its
    // centres at -324, -108, 108 and 324. The seventh tile takes the place of two columns and the
    // gap between them, from 8 to 424, which gives centre 216 and width 416.
    float x = i == 6 ? 216.0f : -324.0f + col * 216.0f;
    // The second row starts at -410 and is 260 tall, so it ends at -670. The countdown begins 208
    // above the bottom of the 880 card, at -672, which leaves no room for taller tiles.
    Image* tile = pin(box(cal.card, "dayButtons_" + std::to_string(i), kWhite), kTop, {x, -130.0f - row * 280.0f}, {w, 260});
    tile->sprite = eng::Sprite(MenuPicture("dayOther"));
    // One pulse per tile, off from the start, so that a single day can be made to beat without the
    // others.
    tile->object().addComponent<PulseAnimation>()->setEnabled(false);
    Object* t = &tile->object();
    pin(label(t, "DayCaption", "DAY " + std::to_string(i + 1), 28, kWhite, TextAnchor::MiddleCenter, true), kTop, {0, -14}, {w, 40});
    pin(box(t, "Coin", kWhite), kCentre, {0, 14}, {70, 70})->sprite = eng::Sprite(HudPicture("coin"));
    Text* value = label(t, "rewardValue_" + std::to_string(i), "", 34, kWhite, TextAnchor::MiddleCenter, true);
    pin(value, kBottom, {0, 58}, {w, 44});
    Text* status = label(t, "statusTexts_" + std::to_string(i), "", 20, kWhite, TextAnchor::MiddleCenter, true);
    pin(status, kBottom, {0, 16}, {w - 12, 36});
    // The tile is narrow and the status can be a longer phrase, so the text shrinks from 20 down
    // to 12 to fit its box.
    status->bestFit = true;
    status->minSize = 12;
    status->maxSize = 20;
    // The three lists are filled in the same pass, so entry i of each belongs to day i + 1.
    // Anything that adds or skips a tile has to touch all three together.
    daily->dayButtons.push_back(tile);
    daily->rewardValue.push_back(value);
    daily->statusTexts.push_back(status);
  }
  Text* countdown = label(cal.card, "countdownText", "", 30, kDim, TextAnchor::MiddleCenter, true);
  pin(countdown, kBottom, {0, 136}, {860, 72});
  daily->countdownText = countdown;
  Button* toClaim = IconButton(cal.card, "toClaimBtn", "CLAIM", "gift", {380, 96});
  pin(toClaim, kBottom, {0, 36}, {380, 96});
  // The handler is looked up by its name as a string, so renaming the method in the manager means
  // changing this text too; the compiler will not notice a mismatch.
  toClaim->onClick.addCall(daily, "ClaimNow");
  daily->toClaimBtn = toClaim;
  Button* close = roundButton(cal.card, "closeButton", "disc", "X", kTopRight, {-52, -52}, 80, {0.8f, 0.25f, 0.25f, 0.95f});
  // No call is added to this button here, unlike toClaim; it is only handed to the manager. The
  // same goes for claimNowButton in the next dialog.
  daily->closeButton = close;
  daily->popupPanel = &cal.panel->object();
  cal.panel->object().setActive(false);

  Overlay choice = Dialog(o, "rewardDoublePanel", {760, 480}, "YOUR REWARD");
  pin(label(choice.card, "Caption", "Take it now, or watch a short video to double your coins.", 28, kDim), kTop, {0, -118},
      {680, 80})->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  Button* plain = menuButton(choice.card, "claimNowButton", "CLAIM", {300, 96}, kMenuSlate, kWhite);
  pin(plain, kBottom, {-170, 40}, {300, 96});
  daily->claimNowButton = plain;
  Button* twice = IconButton(choice.card, "Claim2xReward", "CLAIM x2", "film", {330, 96});
  pin(twice, kBottom, {170, 40}, {330, 96});
  twice->onClick.addCall(daily, "Claim2xReward");
  daily->rewardDoublePanel = &choice.panel->object();
  // Switched off on its own: the calendar, this choice and the failure notice are siblings under
  // the same object, so each can be shown without the other two.
  choice.panel->object().setActive(false);

  Overlay error = Dialog(o, "errorPanel", {700, 380}, "NO VIDEO");
  pin(label(error.card, "Caption", "No video is available right now. Try again later.", 28, kDim), kTop, {0, -118}, {620, 80})
      ->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  Button* ok = menuButton(error.card, "Ok", "OK", {280, 84});
  pin(ok, kBottom, {0, 32}, {280, 84});
  ok->onClick.addCall(daily, "Ok");
  daily->errorPanel = &error.panel->object();
  error.panel->object().setActive(false);
  return daily;
}

// Keys, gamepad and render scale: a page of its own over the settings.
Object* moreSettings(Object* root) {
  Overlay page = Dialog(root, "Panel_MoreSettings", {900, 950}, "CONTROLS");
  auto* panel = page.panel->object().addComponent<ExtraSettingsPanel>();
  const auto& actions = ExtraSettings::Actions();
  // The captions pair with the actions purely by position, so a reordered action list needs the
  // same order here. An action past the seventh is labelled with its own name instead of reading
  // beyond the array.
  const char* captions[] = {"Interact", "Draw weapon", "Sprint", "Jump", "Inventory", "Horn", "Map"};
  for (int i = 0; i < int(actions.size()); ++i) {
    float y = -110.0f - i * 56.0f;
    pin(label(page.card, "KeyLabel_" + actions[size_t(i)], i < 7 ? captions[i] : actions[size_t(i)], 28, kDim,
              TextAnchor::MiddleLeft),
        kTop, {-200, y}, {380, 50});
    Button* key = menuButton(page.card, "Listen_" + std::to_string(i), "", {300, 50}, kMenuSlate, kWhite);
    pin(key, kTop, {220, y}, {300, 50});
    // The row number travels with the call, so one handler serves all the keys. It has to equal
    // the position of the entry pushed into panel->rows just below.
    key->onClick.addCall(panel, "Listen", i);
    // The button was made with an empty caption; its Text goes into the row beside the action name
    // so the panel can write the bound key there.
    panel->rows.push_back({actions[size_t(i)], key->object().find("Text")->getComponent<Text>()});
  }
  // The rest of the page hangs below the last key row. With seven actions top is -110 - 392 - 6 =
  // -508, the sliders start at -508, -590 and -672, and the camera row at -774 ends at -824. The
  // bottom buttons reach up to -838, so an eighth action, 56 units more, needs a taller card.
  float top = -110.0f - float(actions.size()) * 56.0f - 6.0f;
  panel->Slider_PadLook = settingSlider(page.card, "Slider_PadLook", "Gamepad look sensitivity", 0.2f, 3.0f, 1.0f, top, 780);
  panel->Slider_DeadZone = settingSlider(page.card, "Slider_DeadZone", "Stick dead zone", 0.0f, 0.5f, 0.15f, top - 82, 780);
  panel->Slider_RenderScale = settingSlider(page.card, "Slider_RenderScale", "Render scale", 0.5f, 1.0f, 1.0f, top - 164, 780);
  pin(label(page.card, "CameraFollow_Label", "Camera follows vehicles", 28, kDim, TextAnchor::MiddleLeft), kTop,
      {-200, top - 266}, {380, 50});
  Button* follow = menuButton(page.card, "Toggle_CameraFollow", "", {300, 50}, kMenuSlate, kWhite);
  pin(follow, kTop, {220, top - 266}, {300, 50});
  follow->onClick.addCall(panel, "ToggleCameraFollow");
  panel->cameraFollowText = follow->object().find("Text")->getComponent<Text>();
  Button* reset = menuButton(page.card, "ResetKeys", "RESET KEYS", {320, 84}, kMenuSlate, kWhite);
  pin(reset, kBottom, {-170, 28}, {320, 84});
  reset->onClick.addCall(panel, "ResetKeys");
  Object* p = &page.panel->object();
  Button* back = menuButton(page.card, "Close_MoreSettings", "BACK", {320, 84});
  pin(back, kBottom, {170, 28}, {320, 84});
  // BACK undoes both halves of what the CONTROLS button did: it hides the page and brings the
  // rectangle ad back for the settings, which are still open underneath.
  back->onClick.add([p] {
    PlayMenuClick();
    p->setActive(false);
    AdsManager::Instance()->ShowBannerRectangle();
  });
  p->setActive(false);
  return p;
}

// The settings: the panel shared with the pause menu.
Object* settingsDialog(Object* root, MainMenuCanvas* menu) {
  // Short, with each label beside its control, so the card stays under the medium rectangle that
  // opening the settings brings up on a wide screen.
  Overlay set = Dialog(root, "Panel_Settings", {880, 440}, "SETTINGS");
  auto row = [&](const std::string& name, const std::string& caption, float top) {
    // The caption fills 40 to 330 from the left, the value 330 to 414, and the control the last
    // 400 units before a margin of 40, so it starts at 440 on the 880 card.
    pin(label(set.card, name + "_Label", caption, 26, kDim, TextAnchor::MiddleLeft), kTopLeft, {40, top}, {290, 60});
  };
  // A slider's value between its caption and its track.
  auto valueOf = [&](eng::Slider* s, float top) {
    // The name is taken from the slider's object, so each value text can be found as the slider's
    // name with "_Value" added.
    Text* t = fitNumber(label(set.card, s->object().name() + "_Value", "", 26, kAccent, TextAnchor::MiddleRight, true));
    pin(t, kTopLeft, {330, top}, {84, 60});
    showValue(s, t);
  };
  row("Slider_Mouse", "Camera sensitivity", -110);
  eng::Slider* mouse = UiFactory::slider(set.card, "Slider_Mouse", 0.1f, 5.0f, 2.0f);
  // The coloured part is reached by its path inside the slider and used unchecked, so this relies
  // on the child names that the factory gives.
  mouse->object().find("Fill Area/Fill")->getComponent<Image>()->color = kAccent;
  pin(mouse, kTopRight, {-40, -114}, {400, 52});
  valueOf(mouse, -110);
  row("DropDown_Quality", "Graphics quality", -184);
  // The launch variant decides whether the dropdown starts with two entries of its own or with
  // none. The empty start is the normal case; the filled one lets a run begin with options already
  // present.
  const bool prefilled = LaunchSettings::current().variant == "Quality_Prefilled";
  eng::Dropdown* quality = UiFactory::dropdown(set.card, "DropDown_Quality",
                                               prefilled ? std::vector<std::string>{"Custom A", "Custom B"} : std::vector<std::string>{});
  pin(quality, kTopRight, {-40, -184}, {400, 60});
  row("Slider_SoundFX", "Volume", -258);
  eng::Slider* volume = UiFactory::slider(set.card, "Slider_SoundFX", 0.0f, 1.0f, 0.5f);
  volume->object().find("Fill Area/Fill")->getComponent<Image>()->color = kAccent;
  pin(volume, kTopRight, {-40, -262}, {400, 52});
  valueOf(volume, -258);
  auto* settingsScript = set.panel->object().addComponent<VeltramSystem::SettingsScript>();
  settingsScript->Slider_Mouse = mouse;
  settingsScript->DropDown_Quality = quality;
  settingsScript->Slider_SoundFX = volume;
  Button* closeSettings = menuButton(set.card, "Click_Close_Settings", "BACK", {320, 84});
  pin(closeSettings, kBottom, {-170, 28}, {320, 84});
  // Closing the settings goes through the menu, while the controls page opens and closes with the
  // small handlers made here.
  closeSettings->onClick.addCall(menu, "Click_Close_Settings");
  // The page is a child of root and not of the settings panel, so its visibility is its own: it
  // stays hidden when the settings are shown, and the settings stay active behind it.
  Object* controls = moreSettings(root);
  Button* openMore = menuButton(set.card, "Open_MoreSettings", "CONTROLS", {320, 84}, kMenuSlate, kWhite);
  pin(openMore, kBottom, {170, 28}, {320, 84});
  // The controls page is tall: the medium rectangle steps aside while it is open.
  openMore->onClick.add([controls] {
    PlayMenuClick();
    controls->setActive(true);
    // Every opening has to be matched by the show call in the page's BACK handler, or the settings
    // would be left without the rectangle.
    AdsManager::Instance()->HideQuendoBannerRectangle();
  });
  set.panel->object().setActive(false);
  return &set.panel->object();
}

}  // namespace

// The menu component is added early because the buttons and dialogs need it as the target of their
// calls, but its fields are filled only in the last block, once the objects exist. Nothing in
// between may rely on those fields.
void BuildMainMenu(eng::Scene& scene) {
  scene.createObject("ProfileGate")->addComponent<ProfileGate>();
  MenuCanvasParts ui = BuildMenuCanvas(scene, "MainMenuCanvas");
  Object* root = ui.root;
  auto* menu = root->addComponent<MainMenuCanvas>();
  menu->SceneName_GamePlay = "City";
  // The handler is the second argument and not the object's name, though the two often match:
  // ButtonContinue calls Click_Continue. Renaming an object therefore leaves its wiring intact.
  auto wire = [menu](Button* b, const std::string& handler) { b->onClick.addCall(menu, handler); };

  // --- The main panel.
  Object* main = UiFactory::group(root, "Panel_MainMenu");
  rt(main)->stretch();
  TitleArt(main, {0, 290}, 0.7f);
  Object* column = UiFactory::group(main, "Buttons");
  // Rows are 100 tall with a step of 118, which leaves gaps of 18. The last row starts at -354 and
  // is 90 tall, so it ends at -444, within the column's 470.
  pin(rt(column), kCentre, {0, -120}, {560, 470});
  Button* cont = IconButton(column, "ButtonContinue", "CONTINUE", "play", {560, 100});
  pin(cont, kTop, {0, 0}, {560, 100});
  wire(cont, "Click_Continue");
  cont->object().setActive(false);  // shown by the menu when a saved position exists
  Button* play = IconButton(column, "Click_PlayGame", "NEW GAME", "star", {560, 100}, kMenuSlate, kWhite);
  // Positions are fixed and not flowed: while Continue is hidden its place at the top stays empty,
  // and the buttons below do not move up.
  pin(play, kTop, {0, -118}, {560, 100});
  wire(play, "Click_PlayGame");
  Button* settings = IconButton(column, "Click_Settings", "SETTINGS", "gear", {560, 100}, kMenuSlate, kWhite);
  pin(settings, kTop, {0, -236}, {560, 100});
  wire(settings, "Click_Settings");
  Button* more = IconButton(column, "Open_Menu", "MORE", "play", {272, 90}, kMenuSlate, kWhite);
  // Two half-width buttons share this row: centres at -144 and 144 with a width of 272 cover -280
  // to -8 and 8 to 280, which lines up with the 560 wide buttons above.
  pin(more, kTop, {-144, -354}, {272, 90});
  Object* loadMenu = &LoadingPanel(root, "loadingMenu", "Menu", "OPENING THE MENU")->object();
  more->onClick.add([loadMenu] {
    PlayMenuClick();
    loadMenu->setActive(true);
  });
  Button* exit = IconButton(column, "Click_Exit", "QUIT", "back", {272, 90}, kMenuSlate, kWhite);
  pin(exit, kTop, {144, -354}, {272, 90});
  wire(exit, "Click_Exit");

  // Round buttons in a column at the left: daily reward, free coins, share. Beside the menu's
  // column rather than under it, so a wide phone under a banner (a canvas under 900 units tall)
  // has room for both; on the left, clear of the rectangle ad at the right.
  // An icon over a caption, both inside the disc.
  auto bigRound = [&](const std::string& name, const std::string& icon, const std::string& caption, float y, glm::vec4 tint) {
    // The disc gets no caption of its own, because the icon and the smaller caption below take its
    // place. With y at 180, 0 and -180 and a diameter of 132, 48 units stay free between
    // neighbours.
    Button* b = roundButton(main, name, "disc", "", kLeft, {140, y}, 132, tint);
    Image* i = centreAt(box(&b->object(), "Icon", kWhite), kCentre, {0, 14}, {62, 62});
    i->sprite = eng::Sprite(MenuPicture(icon));
    // Without this the icon would catch the press meant for the button under it.
    i->raycastTarget = false;
    pin(label(&b->object(), "Caption", caption, 19, kWhite, TextAnchor::MiddleCenter, true), kBottom, {0, 16}, {120, 26});
    return b;
  };
  // This button gets no wire call; it is handed to dailyReward further down, which passes it to
  // the manager.
  Button* dailyButton = bigRound("openPopupButton", "gift", "DAILY", 180, {0.95f, 0.55f, 0.15f, 1});
  Text* extraTimer = label(main, "extraTimer", "", 24, kAccent, TextAnchor::MiddleCenter, true);
  // The timer sits in the gap between the first two discs: it covers 73 to 107, the daily disc
  // ends at 114 and the next one begins at 66.
  centreAt(extraTimer, kLeft, {140, 90}, {220, 34});
  wire(bigRound("WatchRewardedVideo", "film", "+500", 0, {0.2f, 0.6f, 0.35f, 1}), "WatchRewardedVideo");
  wire(bigRound("ShareGame", "share", "SHARE", -180, {0.25f, 0.45f, 0.85f, 1}), "ShareGame");

  // The main panel is passed as root here, so the card and also its loading panel are children of
  // it and are only visible while it is active.
  profileCard(main);
  Image* coins = pin(box(main, "Panel_Coin", {0.10f, 0.12f, 0.16f, 0.95f}), kTopRight, {-24, -24}, {260, 80});
  pin(box(&coins->object(), "Image_Coin", kWhite), {0, 0.5f}, {12, 0}, {56, 56})->sprite = eng::Sprite(HudPicture("coin"));
  Text* total = label(&coins->object(), "totalCoins", "0", 40, kAccent, TextAnchor::MiddleRight, true);
  // The left inset of 76 clears the coin, which ends at 12 + 56 = 68, so a long total grows
  // towards the icon without starting under it.
  rt(total)->stretch(76, 0, 16, 0);

  Object* settingsPanel = settingsDialog(root, menu);

  // --- Quit and the failed bonus.
  Overlay quit = Dialog(root, "Panel_Exit", {700, 380}, "QUIT?");
  pin(label(quit.card, "Caption", "Leave the city for now?", 30, kDim), kTop, {0, -120}, {620, 60});
  Button* yes = menuButton(quit.card, "Click_Yes", "YES", {280, 84});
  pin(yes, kBottom, {-150, 32}, {280, 84});
  wire(yes, "Click_Yes");
  Button* no = menuButton(quit.card, "Click_No", "NO", {280, 84}, kSlate, kWhite);
  pin(no, kBottom, {150, 32}, {280, 84});
  wire(no, "Click_No");
  quit.panel->object().setActive(false);

  // Same words as the daily reward's notice but a separate panel: this one closes through the
  // menu's Click_Ok, the other through the manager's Ok.
  Overlay error = Dialog(root, "Panel_Error", {700, 380}, "NO VIDEO");
  pin(label(error.card, "Caption", "No video is available right now. Try again later.", 28, kDim), kTop, {0, -118}, {620, 80})
      ->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  Button* ok = menuButton(error.card, "Click_Ok", "OK", {280, 84});
  pin(ok, kBottom, {0, 32}, {280, 84});
  wire(ok, "Click_Ok");
  error.panel->object().setActive(false);

  // --- Loading.
  Image* loadingPanel = UiFactory::panel(root, "Panel_Loading", {0.02f, 0.03f, 0.06f, 0.96f});
  Object* lp = &loadingPanel->object();
  TitleArt(lp, {0, 150}, 0.7f);
  // FillBar returns the moving fill and not its track, which is what the menu needs to show
  // progress.
  Image* bar = FillBar(lp, "image_Progress", kCentre, {0, -110}, {840, 40});
  Image* percentBox = pin(box(lp, "Panel_Percent", {0.10f, 0.12f, 0.16f, 0.95f}), kCentre, {0, -200}, {200, 70});
  Text* percent = label(&percentBox->object(), "text_Progress", "%0", 36, kAccent, TextAnchor::MiddleCenter, true);
  rt(percent)->stretch();
  lp->setActive(false);

  // Built after the round buttons, since it needs the opening button and the timer text to exist,
  // and after menu for the manager's link back to it.
  DailyRewardManager* daily = dailyReward(scene, root, menu, dailyButton, extraTimer);
  (void)daily;

  // The panel fields take whole panels and not their cards, so switching one off also removes its
  // background.
  menu->Panel_MainMenu = main;
  menu->Panel_Settings = settingsPanel;
  menu->Panel_Exit = &quit.panel->object();
  menu->Panel_Error = &error.panel->object();
  menu->Panel_Loading = lp;
  menu->image_Progress = bar;
  menu->text_Progress = percent;
  menu->ButtonContinue = &cont->object();
  menu->totalCoins = total;
}

}  // namespace Scenes
