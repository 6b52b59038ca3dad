/*
 * Builds the whole in-game HUD as one canvas hierarchy. BuildHud creates the canvas and its
 * controller, packs them with the touch flag into a HudBuild, and hands that to one builder after
 * another. Builders create widgets under the canvas root, bind button clicks to controller methods
 * by name, and store what the controller needs in its public fields. Call order matters twice: it
 * sets which panel covers which, and the TouchPanels list at the end reads fields the builders
 * have filled. Widgets for both control schemes are mostly created either way and then hidden, so
 * the controller's fields stay filled.
 */
#include "scenes/Hud.h"

#include <string>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/SettingsScript.h"
#include "Game/VeltramSystem/Scripts/TouchPanels.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeepClear.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/TurnPhoneCover.h"
#include "scenes/UiKit.h"

namespace Scenes {

using eng::Button;
using eng::Image;
using eng::Object;
using eng::RectTransform;
using eng::Slider;
using eng::Text;
using eng::TextAnchor;
using eng::UiFactory;
using VeltramSystem::ControllerType;
using VeltramSystem::GameCanvas_Controller;

using namespace UiKit;

namespace {

// An aircraft's power slider on the right, above the fire button, on a backdrop with its caption
// and its value.
Slider* powerSlider(Object* panel, const std::string& name, const std::string& caption, float max) {
  // From the top of the 476-unit backdrop the caption takes 6 to 38, the value 38 to 70, and the
  // slider starts at 476 - 12 - 380 = 84, so a taller slider would run into the value.
  Image* back = pin(box(panel, "Panel_" + caption, kPanel), kBottomRight, {-36, 290}, {108, 476});
  pin(label(&back->object(), "Caption", caption, 20, kWhite, TextAnchor::MiddleCenter, true), kTop, {0, -6}, {108, 32});
  Slider* s = verticalSlider(&back->object(), name, 0, max, kBottom, {0, 12}, {84, 380});
  // The value's object is named after the slider with _Value added, so renaming a slider renames
  // its readout too.
  Text* value = fitNumber(label(&back->object(), name + "_Value", "", 24, kAccent, TextAnchor::MiddleCenter, true));
  pin(value, kTop, {0, -38}, {100, 32});
  // The text starts empty and is tied to the slider here, after the slider has its range.
  showValue(s, value);
  return s;
}


// Keeps its widget at the middle of the screen, where the camera looks and the shots go, rather than
// at the middle of the safe area a banner leaves.
class AtScreenCentre : public eng::Component {
public:
  // Placing the widget on enabling as well as every frame puts it right when it is shown; the
  // repeat in LateUpdate picks up a screen size that changes meanwhile.
  void OnEnable() override { follow(); }
  void LateUpdate() override { follow(); }
  void follow() {
    // Without a RectTransform this does nothing. On a 1920 x 1080 screen it sets (960, 540), in
    // screen pixels and not in canvas units.
    if (auto* r = getComponent<RectTransform>())
      r->setScreenPosition({eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f});
  }
};

// The row of the view and bag buttons over the aim button: high enough that a hint bubble (44
// units and a gap each side) fits between aim and view without touching either.
constexpr float kViewRowY = 500.0f;

// What every panel's builder needs: the canvas, its controller and the scheme.
struct HudBuild {
  // The reference and the raw pointers are borrowed for the length of BuildHud, so a HudBuild must
  // not be kept or captured by a callback that runs later.
  eng::Scene& scene;
  Object* root;
  GameCanvas_Controller* hud;
  bool touch;
  // The handler travels as a string, so the compiler does not catch a misspelt name; it has to
  // match a method the controller answers to. The optional argument is handed over with the call,
  // as the weapon buttons do with their number.
  void wire(Button* b, const std::string& handler, eng::OpArg arg = {}) const { b->onClick.addCall(hud, handler, arg); }
};

// A button that calls the camera, found when pressed: it may be built after the HUD.
void toCamera(Button* b, void (VeltramSystem::AdvancedTPSCamera::*op)()) {
  // The member pointer is captured by value because op is gone once toCamera returns. With no
  // camera instance at the time of the press, the press is ignored.
  b->onClick.add([op] {
    if (auto* cam = VeltramSystem::AdvancedTPSCamera::Instance) (cam->*op)();
  });
}

// Has to be the first builder called, since siblings created later lie on top. The other clear
// full-screen panels turn raycastTarget off so that drags pass through them to this one.
void touchpad(const HudBuild& h) {
  // The touchpad takes look drags anywhere the controls leave free, so it lies under them all.
  Image* touchpad = UiFactory::panel(h.root, "Touchpad", kClear);
  touchpad->object().setActive(h.touch);
}

// Top left: profile and objective.
void profileBox(const HudBuild& h) {
  // --- Top left: profile, objective (and, on touch, the radar).
  Image* profile = pin(box(h.root, "Panel_Profile"), kTopLeft, {24, -24}, {440, 116});
  Object* p = &profile->object();
  Image* avatar = pin(box(p, "Image_Profile", {0.35f, 0.42f, 0.55f, 1}), kTopLeft, {10, -10}, {96, 96});
  avatar->sprite = eng::Sprite(HudPicture("disc"), "Avatar_Default");
  // The box has zero alpha: it only gives the name a rectangle to stretch in, 4 units in from the
  // left and right.
  Image* nameBox = pin(box(p, "Text_Name", {1, 1, 1, 0.0f}), kTopLeft, {118, -8}, {312, 48});
  Text* name = label(&nameBox->object(), "Text_PlayerName", "PLAYER", 30, kWhite, TextAnchor::MiddleLeft, true);
  name->richText = false;  // a name is shown as typed, never read as markup
  rt(name)->stretch(4, 0, 4, 0);
  Image* heart = pin(box(p, "Image_HealthIcon", {0.95f, 0.3f, 0.3f, 1}), kTopLeft, {118, -68}, {34, 34});
  heart->sprite = eng::Sprite(HudPicture("heart"));
  // The dark track is 270 x 34 and the fill sits 3 units inside it, so a full bar measures 264 x
  // 28.
  Image* healthBack = pin(box(p, "Panel_Health", {0.18f, 0.05f, 0.05f, 0.9f}), kTopLeft, {160, -68}, {270, 34});
  Image* health = box(&healthBack->object(), "Image_Health", {0.34f, 0.86f, 0.36f, 1});
  rt(health)->stretch(3, 3, 3, 3);
  // A Filled image is drawn up to a fraction of its width, so the bar can shrink without its
  // rectangle being resized.
  health->type = Image::Type::Filled;
  health->fillMethod = Image::FillMethod::Horizontal;
  health->raycastTarget = false;

  // The profile ends at 24 + 116 = 140 below the top, so starting at 152 leaves a gap of 12. This
  // panel ends at 256, and the touch layout starts the map at 276: change one height and the ones
  // below must move too.
  Image* objective = pin(box(h.root, "ObjectivePanel"), kTopLeft, {24, -152}, {440, 104});
  Object* op = &objective->object();
  pin(box(op, "Image_Icon", {1, 1, 1, 1}), kTopLeft, {12, -12}, {80, 80})->sprite = eng::Sprite(HudPicture("aim"));
  Text* description = label(op, "Text_Description", "", 24, kWhite, TextAnchor::MiddleLeft);
  // The text runs from 104 to 354 and the countdown begins at 440 - 10 - 72 = 358, so there are
  // only 4 units to spare before they meet.
  pin(description, kTopLeft, {104, -6}, {250, 92});
  // Best fit picks a size between 14 and 26, so a long objective shrinks to stay in its box and
  // the 24 given to label is not the final size.
  description->bestFit = true;
  description->minSize = 14;
  description->maxSize = 26;
  Image* countDown = pin(box(op, "Panel_ObjectiveCountDown", {1, 1, 1, 0.12f}), kTopRight, {-10, -16}, {72, 72});
  rt(label(&countDown->object(), "Text_ObjectiveCountDown", "", 32, kAccent, TextAnchor::MiddleCenter, true))->stretch();
  countDown->object().setActive(false);
  objective->object().setActive(false);
  h.hud->Image_Health = health;
  // Text_Name receives the box, not the Text component; the text itself is on the child
  // Text_PlayerName.
  h.hud->Text_Name = &nameBox->object();
  h.hud->Image_Profile = avatar;
}

void mapArea(const HudBuild& h) {
  // The HUD's map area: the radar and the map button. Bottom left on keyboard (its usual place),
  // under the objective on touch, where the joystick leaves room.
  Object* mapArea = UiFactory::group(h.root, "Panel_Map");
  // The touch position is tight on the shortest canvas. The map ends 276 + 260 = 536 units below
  // the top; on a canvas 890 tall the joystick, 40 + 300 units high, begins at 550, so 14 units
  // remain.
  if (h.touch) pin(rt(mapArea), kTopLeft, {24, -276}, {360, 260});
  else pin(rt(mapArea), kBottomLeft, {24, 24}, {360, 260});
  // The area is 360 wide and the radar takes the left 260. The round map button, 84 across and
  // centred at 310, fills 268 to 352 of what is left, and its centre height of 42 puts its lower
  // edge level with the radar's.
  Image* radar = pin(box(mapArea, "Panel_Radar", {0.05f, 0.07f, 0.10f, 0.85f}), kBottomLeft, {0, 0}, {260, 260});
  Image* radarView = box(&radar->object(), "Background", {0.20f, 0.32f, 0.26f, 1});
  rt(radarView)->stretch(6, 6, 6, 6);
  rt(UiFactory::group(&radar->object(), "Root"))->stretch(6, 6, 6, 6);
  Image* radarPoint = centreAt(box(&radar->object(), "RadarPoint", {1, 0.3f, 0.3f, 1}), kCentre, {0, 0}, {16, 16});
  radarPoint->sprite = eng::Sprite(HudPicture("disc"));
  // The marker starts hidden, so the radar shows no point until something activates it.
  radarPoint->object().setActive(false);
  Image* view = centreAt(box(&radar->object(), "PlayerView", {1, 1, 1, 0.9f}), kCentre, {0, 0}, {30, 30});
  view->sprite = eng::Sprite(HudPicture("nextSprite"));
  view->object().transform().setLocalEulerAngles({0, 0, 90});  // the arrow points up the radar
  roundButton(mapArea, "ButtonMap", "disc", "MAP", kBottomLeft, {310, 42}, 84, {0.2f, 0.25f, 0.32f, 0.9f});
  h.hud->Panel_Map = mapArea;
}

void coinsClockAndPause(const HudBuild& h) {
  // --- Top right: pause (h.touch), coins, clock and the manual time buttons.
  float right = h.touch ? -136.0f : -24.0f;
  // The offset is the margin of 24 plus half the 96-unit diameter, as round buttons are placed by
  // their centre. The button is created in both schemes, so Button_Pause is set even where it is
  // hidden.
  Button* pause = roundButton(h.root, "Button_Pause", "pause", "", kTopRight, {-24 - 48, -24 - 48}, 96);
  h.wire(pause, "Click_ButtonPause");
  pause->object().setActive(h.touch);
  // On touch the pause button covers 24 to 120 from the right edge, so the column moves to 136 and
  // keeps a gap of 16. Downwards the steps are height plus 12: coins at 24, clock at 112, time
  // buttons at 200.
  Image* coins = pin(box(h.root, "Panel_Coin"), kTopRight, {right, -24}, {240, 76});
  pin(box(&coins->object(), "Image_Coin", kWhite), {0, 0.5f}, {12, 0}, {52, 52})->sprite = eng::Sprite(HudPicture("coin"));
  Text* coinText = fitNumber(label(&coins->object(), "Text_Coin", "0", 38, kAccent, TextAnchor::MiddleRight, true));
  // The left inset of 72 clears the coin picture, which ends at 12 + 52 = 64.
  rt(coinText)->stretch(72, 0, 16, 0);
  Image* clock = pin(box(h.root, "Panel_Clock"), kTopRight, {right, -112}, {240, 76});
  rt(label(&clock->object(), "daytext", "DAY 1", 22, kDim, TextAnchor::UpperLeft, true))->stretch(14, 6, 14, 6);
  rt(label(&clock->object(), "timetext", "08:00", 36, kWhite, TextAnchor::LowerRight, true))->stretch(14, 4, 14, 4);
  Object* timeButtons = UiFactory::group(h.root, "Panel_TimeButtons");
  pin(rt(timeButtons), kTopRight, {right, -200}, {240, 56});
  const char* timeHandlers[] = {"SetDayManually", "SetNightManually", "ResumeAutoCycle"};
  const char* timeCaptions[] = {"DAY", "NIGHT", "AUTO"};
  // Three buttons 74 wide at a step of 83 fill the group exactly: 2 * 83 + 74 = 240.
  for (int i = 0; i < 3; ++i) {
    Button* b = menuButton(timeButtons, timeHandlers[i], timeCaptions[i], {74, 56}, {0.2f, 0.25f, 0.32f, 0.9f}, kWhite);
    // The caption is looked up by the child name Text and used without a check, so this relies on
    // the name menuButton gives its label. The weapon bar below does the same.
    Text* caption = b->object().find("Text")->getComponent<Text>();
    caption->fontSize = 18;
    // Lets a caption run past the narrow 74-unit button instead of being wrapped.
    caption->horizontalOverflow = eng::HorizontalOverflow::Overflow;
    pin(b, kTopLeft, {i * 83.0f, 0}, {74, 56});
  }
  h.hud->Button_Pause = &pause->object();
  h.hud->Text_Coin = coinText;
}

void onFootControls(const HudBuild& h) {
  // --- On-foot touch controls.
  Image* characterPanel = UiFactory::panel(h.root, "CharacterPanel", kClear);
  // The panel spans the screen above the touchpad. If it took raycasts itself, look drags would
  // stop here; its buttons still take theirs.
  characterPanel->raycastTarget = false;
  Object* cp = &characterPanel->object();
  Object* joystick = UiFactory::group(cp, "Joystick");
  pin(rt(joystick), kBottomLeft, {40, 40}, {300, 300});
  Image* base = centreAt(box(joystick, "JoystickBase", {1, 1, 1, 0.55f}), kCentre, {0, 0}, {260, 260});
  base->sprite = eng::Sprite(HudPicture("ring"));
  Image* stick = centreAt(box(joystick, "Stick", {1, 1, 1, 0.75f}), kCentre, {0, 0}, {120, 120});
  stick->sprite = eng::Sprite(HudPicture("disc"));
  // Centred 150 from the right and 145 up with a diameter of 200, it covers 50 to 250 across and
  // 45 to 245 up. The other buttons are set around that circle: jump's near edge is at 350 - 65 =
  // 285, and aim's lower edge at 330 - 52 = 278.
  Button* hit = roundButton(cp, "Button_Hit", "hit", "", kBottomRight, {-150, 145}, 200, {1, 0.55f, 0.5f, 1});
  h.wire(hit, "Click_Hit_Button");
  hit->object().setActive(false);
  h.wire(roundButton(cp, "Button_Jump", "jump", "JUMP", kBottomRight, {-350, 100}, 130), "Click_Button_Jump");
  h.wire(roundButton(cp, "Button_AirJump", "airJump", "SUPER", kBottomRight, {-365, 265}, 104), "Click_Button_AirJump");
  toCamera(roundButton(cp, "Button_Aim", "aim", "AIM", kBottomRight, {-225, 330}, 104),
         &VeltramSystem::AdvancedTPSCamera::toggleAimMode);
  Button* draw = roundButton(cp, "Button_WeaponInOut", "disc", "DRAW", kBottomRight, {-88, 345}, 100,
                             {0.25f, 0.3f, 0.38f, 0.85f});
  h.wire(draw, "Click_Button_WeaponInOut");
  // Hit, draw and bag start hidden, while jump, super jump and aim show whenever their panel does.
  draw->object().setActive(false);
  Button* bag = roundButton(cp, "Button_Inventory", "disc", "BAG", kBottomRight, {-88, kViewRowY}, 90,
                            {0.25f, 0.3f, 0.38f, 0.85f});
  h.wire(bag, "Show_Inventory");
  bag->object().setActive(false);
  // --- The weapon bar: one button per owned weapon (keys 1-3 on keyboard).
  // On touch it belongs to the on-foot controls (hidden while riding).
  Object* weapons = UiFactory::group(h.touch ? cp : h.root, "Panel_Weapons");
  pin(rt(weapons), kBottomRight, h.touch ? glm::vec2(-40, 580) : glm::vec2(-24, 24), {340, 104});
  const char* weaponFields[] = {"Button_BaseballBat", "Button_Pistol", "Button_Uzi"};
  const char* weaponCaptions[] = {"BAT", "PISTOL", "UZI"};
  // The three arrays run in parallel, and the same index gives the number sent to the handler, so
  // bat is 1, pistol 2 and uzi 3. A change of order has to be made in all of them and in the field
  // assignments at the end of this function.
  Object* weaponButtons[3] = {};
  for (int i = 0; i < 3; ++i) {
    Button* b = menuButton(weapons, weaponFields[i], weaponCaptions[i], {104, 104}, {0.05f, 0.07f, 0.10f, 0.8f}, kWhite);
    b->object().find("Text")->getComponent<Text>()->fontSize = 22;
    // The step of 118 is the button's 104 plus 14, and 2 * 118 + 104 = 340 fills the bar.
    // Positions are fixed, so a weapon that is not shown leaves its place empty.
    pin(b, kBottomLeft, {i * 118.0f, 0}, {104, 104});
    if (!h.touch)
      pin(label(&b->object(), "KeyHint", std::to_string(i + 1), 20, kAccent, TextAnchor::UpperLeft, true), kTopLeft,
          {8, -4}, {30, 26});
    h.wire(b, "Click_GetWeapon", i + 1);
    b->object().setActive(false);
    weaponButtons[i] = &b->object();
  }

  // Done after the children are built; the panel's state hides or shows them together, whatever
  // each one's own flag says.
  characterPanel->object().setActive(h.touch);
  h.hud->CharacterPanel = cp;
  h.hud->Joystick = joystick;
  h.hud->Button_Hit = &hit->object();
  h.hud->Button_BaseballBat = weaponButtons[0];
  h.hud->Button_Pistol = weaponButtons[1];
  h.hud->Button_Uzi = weaponButtons[2];
}

void ridingPanels(const HudBuild& h) {
  // --- Riding: car, motorbike and boat pedals and steering; the aircraft's power sliders.
  Image* vehiclePanel = UiFactory::panel(h.root, "VehiclePanel", kClear);
  vehiclePanel->raycastTarget = false;
  Object* vp = &vehiclePanel->object();
  // Pedals are plain images with a caption of the same size, not buttons, so there is no click to
  // wire. The lambda uses vp by reference and is called only inside this function.
  auto pedal = [&](const std::string& n, const std::string& caption, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                   glm::vec4 tint) {
    Image* img = pin(box(vp, n, tint), anchor, at, size);
    pin(label(&img->object(), "Caption", caption, 26, kWhite, TextAnchor::MiddleCenter, true), kCentre, {0, 0}, size);
    return img;
  };
  const glm::vec4 steer{0.08f, 0.09f, 0.12f, 0.5f};
  // On keyboard the map holds the bottom-left corner: the steering buttons stand beside it.
  const float steerX = h.touch ? 30.0f : 400.0f;
  // On keyboard the map ends at 24 + 360 = 384, so 400 leaves 16 units beside it. The right button
  // is offset by 186, its width of 170 plus the same 16.
  pedal("Steer_Left", "<", kBottomLeft, {steerX, 60}, {170, 170}, steer);
  pedal("Steer_Right", ">", kBottomLeft, {steerX + 186.0f, 60}, {170, 170}, steer);
  pedal("Pedal_Accelerate", "GAS", kBottomRight, {-40, 50}, {150, 250}, {0.16f, 0.55f, 0.24f, 0.75f});
  // Brake fills 50 to 180 from the bottom and reverse 196 to 300, so the pair ends level with the
  // 250-unit accelerator that starts at 50.
  pedal("Pedal_Brake", "BRAKE", kBottomRight, {-210, 50}, {150, 130}, {0.72f, 0.52f, 0.10f, 0.75f});
  pedal("Pedal_Reverse", "REV", kBottomRight, {-210, 196}, {150, 104}, {0.68f, 0.18f, 0.16f, 0.75f});
  vp->setActive(false);

  Image* heliPanel = UiFactory::panel(h.root, "HelicopterPanel", kClear);
  heliPanel->raycastTarget = false;
  // Both aircraft sliders come from powerSlider and take the same spot, so the helicopter and
  // aeroplane panels are not meant to be visible together. Their ranges differ: 0 to 500 here, 0
  // to 100 for the engine.
  Slider* propeller = powerSlider(&heliPanel->object(), "slider_Propeller", "POWER", 500);
  heliPanel->object().setActive(false);

  Image* planePanel = UiFactory::panel(h.root, "AeroplanePanel", kClear);
  planePanel->raycastTarget = false;
  Slider* engine = powerSlider(&planePanel->object(), "Slider_EnginePower", "THRUST", 100);
  planePanel->object().setActive(false);
  // Wired after the ranges are set, so building notifies nobody.
  propeller->onValueChanged.addCall(h.hud, "Propeller_Height_Update");
  engine->onValueChanged.addCall(h.hud, "Change_Engine");
  h.hud->VehiclePanel = vp;
  h.hud->HelicopterPanel = &heliPanel->object();
  h.hud->AeroplanePanel = &planePanel->object();
  h.hud->slider_Propeller = propeller;
  h.hud->Slider_EnginePower = engine;
}

void riderButtons(const HudBuild& h) {
  // Outside the on-foot panel: both serve riders too (getting off, the vehicle's viewpoints).
  // The interaction button stands far enough left of aim that aim's hint bubble fits beside it.
  Button* interact = roundButton(h.root, "Button_Interact", "interactSprite", "", kBottomRight, {-400, 450}, 130);
  h.wire(interact, "Click_Interact_Button");
  interact->object().setActive(false);
  // Aim ends at 330 + 52 = 382 up and this button begins at 500 - 45 = 455. Of those 73 units the
  // 44-unit bubble leaves about 14 on each side.
  Button* angle = roundButton(h.root, "Button_CameraAngle", "disc", "VIEW", kBottomRight, {-228, kViewRowY}, 90,
                              {0.25f, 0.3f, 0.38f, 0.85f});
  toCamera(angle, &VeltramSystem::AdvancedTPSCamera::SwitchCameraAngle);
  angle->object().setActive(h.touch);
  h.hud->Button_Interact = &interact->object();
}

void promptsWarningsAndSpeech(const HudBuild& h) {
  // --- Prompts, warnings and speech.
  // The backdrop goes on the prompt's own object, ahead of the text, so it is drawn first and
  // shows and hides with the prompt.
  Object* promptObject = h.scene.createObject("InteractionText", h.root);
  // This object is made by the scene and not by a UI helper, so it gets its RectTransform by hand,
  // before pin needs one.
  promptObject->addComponent<RectTransform>();
  Image* promptBack = promptObject->addComponent<Image>();
  promptBack->color = kPanel;
  promptBack->raycastTarget = false;
  Text* prompt = promptObject->addComponent<Text>();
  prompt->fontSize = 34;
  prompt->color = kWhite;
  prompt->alignment = TextAnchor::MiddleCenter;
  prompt->fontStyle = Text::FontStyle::Bold;
  prompt->raycastTarget = false;
  // Pinning the text moves the object it shares with the backdrop, so both take the 760 x 70
  // rectangle.
  pin(prompt, kBottom, {0, 300}, {760, 70});
  prompt->object().setActive(false);

  // Both warnings sit at 74 percent of the canvas height. The objective warning is created later
  // and is wider, so it covers this one if both are showing.
  Image* warning = pin(box(h.root, "Panel_Warning", {0.55f, 0.08f, 0.08f, 0.88f}), {0.5f, 0.74f}, {0, 0}, {620, 96});
  rt(label(&warning->object(), "Text_Locked", "LOCKED!", 44, kWhite, TextAnchor::MiddleCenter, true))->stretch();
  warning->object().setActive(false);
  Image* objWarning =
      pin(box(h.root, "Panel_Objective_Warning", {0.55f, 0.08f, 0.08f, 0.88f}), {0.5f, 0.74f}, {0, 0}, {820, 96});
  Text* warningText = label(&objWarning->object(), "Text_Warning", "", 34, kWhite, TextAnchor::MiddleCenter, true);
  rt(warningText)->stretch(16, 4, 16, 4);
  warningText->bestFit = true;
  warningText->minSize = 16;
  warningText->maxSize = 34;
  objWarning->object().setActive(false);

  // On touch the thumbs hold the bottom: the speech goes under the top row, narrow enough to pass
  // between the profile and the coins on a 4:3 screen.
  const glm::vec2 speechSize = h.touch ? glm::vec2(720, 170) : glm::vec2(900, 170);
  // On a 4:3 screen without a banner the canvas is about 1663 units wide. The profile ends at 464
  // and the coins begin at 1663 - 376 = 1287; a centred 720 runs from about 471 to 1191 and just
  // fits, while 900 would overlap both.
  Image* speech = pin(box(h.root, "Panel_Speech", {0.05f, 0.07f, 0.10f, 0.85f}), h.touch ? kTop : kBottom,
                      {0, h.touch ? -150.0f : 150.0f}, speechSize);
  pin(label(&speech->object(), "Text_Speaker", "", 30, kAccent, TextAnchor::MiddleLeft, true), kTopLeft, {24, -10},
      {speechSize.x - 48, 44});
  Text* line = label(&speech->object(), "Text_SpeechText", "", 28, kWhite, TextAnchor::UpperLeft);
  // The width follows speechSize, keeping 24 units free on each side in either layout.
  pin(line, kTopLeft, {24, -58}, {speechSize.x - 48, 100});
  speech->object().setActive(false);
  h.hud->InteractionText = prompt;
  h.hud->Panel_Warning = &warning->object();
  h.hud->Panel_Objective_Warning = &objWarning->object();
}

void damageFlash(const HudBuild& h) {
  // --- Full-screen pictures: the damage flash and sleeping.
  Image* damage = UiFactory::panel(h.root, "Image_Damage", kClear);
  // The picture stays active over the controls and is merely transparent until it is coloured, so
  // as a raycast target it would swallow their touches.
  damage->raycastTarget = false;
  h.hud->Image_Damage = damage;
}

void bigMap(const HudBuild& h) {
  // --- The big map (filled by the map manager's top-down camera).
  Image* bigMap = UiFactory::panel(h.root, "Panel_BigMap", {0.03f, 0.04f, 0.06f, 0.94f});
  Image* minimap = box(&bigMap->object(), "Minimap", {0.20f, 0.32f, 0.26f, 1});
  // The right inset of 140 keeps the map clear of the button column: those circles are centred 70
  // from the edge with a radius of 48 and so reach 118.
  rt(minimap)->stretch(40, 40, 140, 40);
  roundButton(&bigMap->object(), "Click_Show_Map", "disc", "X", kTopRight, {-70, -70}, 96, {0.8f, 0.25f, 0.25f, 0.95f});
  roundButton(&bigMap->object(), "Click_ZoomIn", "disc", "+", kRight, {-70, 70}, 96, {0.25f, 0.3f, 0.38f, 0.95f});
  roundButton(&bigMap->object(), "Click_ZoomOut", "disc", "-", kRight, {-70, -70}, 96, {0.25f, 0.3f, 0.38f, 0.95f});
  bigMap->object().setActive(false);
}

void inventory(const HudBuild& h) {
  // --- Inventory: the inventory owns the entries; the HUD opens and closes the panel.
  Overlay inv = overlay(h.root, "Panel_Inventory", {760, 700}, "INVENTORY");
  // The null fields choose the tile's layout: a magazine gives two columns, a spare alone gives
  // one count, neither gives just the caption. An entry with a magazine must also have a spare,
  // because that branch uses it unchecked.
  struct Entry {
    const char* name;
    const char* caption;
    const char* spare;
    const char* magazine;
  };
  const Entry entries[] = {{"Item_BaseballBat", "BASEBALL BAT", nullptr, nullptr},
                           {"Item_Pistol", "PISTOL", "Item_PistolAmmo_Text", "Item_Pistol_Current_Ammo_Text"},
                           {"Item_Uzi", "UZI", "Item_UziAmmo_Text", "Item_Uzi_Current_Ammo_Text"},
                           {"Item_Medkit", "MEDKIT", "Item_Medkit_Text", nullptr}};
  for (int i = 0; i < 4; ++i) {
    const Entry& e = entries[i];
    Button* tile = menuButton(inv.card, e.name, "", {330, 220}, {1, 1, 1, 0.10f}, kWhite);
    // The index gives column and row: entry 3 goes to the right column, second row, at (175,
    // -356). Its lower edge is at 576, and the close button starts at 700 - 28 - 80 = 592.
    pin(tile, kTop, {(i % 2 == 0 ? -175.0f : 175.0f), -120.0f - (i / 2) * 236.0f}, {330, 220});
    Object* t = &tile->object();
    pin(label(t, "Caption", e.caption, 28, kWhite, TextAnchor::MiddleCenter, true), kTop, {0, -16}, {310, 44});
    // On the 330-unit tile the quarter point is 82.5. A pivot at 0.25 of a 150-unit label lies
    // 37.5 left of its middle, which the -37.5 offset makes up for. The columns then cover 7.5 to
    // 157.5 and 172.5 to 322.5, 15 apart.
    if (e.magazine) {
      // Two columns centred on the tile's quarter points (the pivot sits at the anchor), apart.
      pin(label(t, "MagazineCaption", "IN GUN", 20, kDim), {0.25f, 0}, {-37.5f, 64}, {150, 30});
      pin(fitNumber(label(t, e.magazine, "0", 40, kWhite, TextAnchor::MiddleCenter, true)), {0.25f, 0}, {-37.5f, 20},
          {150, 50});
      pin(label(t, "SpareCaption", "SPARE", 20, kDim), {0.75f, 0}, {37.5f, 64}, {150, 30});
      pin(fitNumber(label(t, e.spare, "0", 40, kAccent, TextAnchor::MiddleCenter, true)), {0.75f, 0}, {37.5f, 20},
          {150, 50});
    } else if (e.spare) {
      pin(label(t, "CountCaption", "COUNT", 20, kDim), kBottom, {0, 64}, {200, 30});
      pin(fitNumber(label(t, e.spare, "0", 44, kAccent, TextAnchor::MiddleCenter, true)), kBottom, {0, 20},
          {200, 50});
    }
  }
  Button* closeInv = menuButton(inv.card, "Click_CloseInventory", "CLOSE", {320, 80});
  pin(closeInv, kBottom, {0, 28}, {320, 80});
  h.wire(closeInv, "Click_CloseInventory");
  inv.panel->object().setActive(false);
  h.hud->Panel_Inventory = &inv.panel->object();
}

void missionComplete(const HudBuild& h) {
  // --- Mission complete (the objective manager fills and shows it).
  // Its first child is the box of six parts; the objective system hides the 4th to 6th (the
  // buttons) after the last level.
  Image* donePanel = UiFactory::panel(h.root, "Panel_ObjectiveDone", kBackdrop);
  Image* doneCard = centreAt(box(&donePanel->object(), "DoneBox", kCard), kCentre, {0, 0}, {760, 600});
  Object* doneBox = &doneCard->object();
  doneBox->addComponent<eng::KeepClear>();  // beside the rectangle ad the completion brings
  // The parts are counted by child position, so keep creating them in this order and put no other
  // child in front of them. KeepClear is a component and does not shift the count.
  Object* d1 = UiFactory::group(doneBox, "DoneBox_1");
  pin(rt(d1), kTop, {0, 0}, {760, 110});
  pin(box(d1, "Stripe", kAccent), kTop, {0, 0}, {760, 8});
  rt(label(d1, "Caption", "MISSION COMPLETE", 48, kAccent, TextAnchor::MiddleCenter, true))->stretch(0, 0, 0, 16);
  Object* d2 = UiFactory::group(doneBox, "DoneBox_2");
  pin(rt(d2), kTop, {0, -118}, {720, 80});
  pin(box(d2, "Image_ObjectiveDoneCoin", kWhite), {0.5f, 0.5f}, {-110, 0}, {64, 64})->sprite =
      eng::Sprite(HudPicture("coin"));
  pin(label(d2, "Text_ObjectiveDoneCoin", "", 44, kWhite, TextAnchor::MiddleLeft, true), {0.5f, 0.5f}, {60, 0},
      {180, 64});
  Object* d3 = UiFactory::group(doneBox, "DoneBox_3");
  pin(rt(d3), kTop, {0, -204}, {720, 50});
  rt(label(d3, "Caption", "Reward added to your coins", 26, kDim))->stretch();
  const char* doneHandlers[] = {"Click_Next", "Click_Restart", "Click_BacktoMenu"};
  const char* doneCaptions[] = {"NEXT LEVEL", "PLAY AGAIN", "MAIN MENU"};
  for (int i = 0; i < 3; ++i) {
    // The index gives the name and the place: i = 2 makes DoneBox_6 at -490, ending at 574 inside
    // the 600-unit card. Each button has a slot of its own, so hiding the slot removes it.
    Object* slot = UiFactory::group(doneBox, "DoneBox_" + std::to_string(4 + i));
    pin(rt(slot), kTop, {0, -290.0f - i * 100.0f}, {540, 84});
    Button* b = menuButton(slot, doneHandlers[i], doneCaptions[i], {540, 84},
                           i == 0 ? kAccent : kSlate, i == 0 ? kInk : kWhite);
    rt(b)->stretch();
    h.wire(b, doneHandlers[i]);
  }
  donePanel->object().setActive(false);
}

void crosshair(const HudBuild& h) {
  // --- The crosshair at the centre of the screen, where the shots of the aiming hero go.
  Object* crosshair = UiFactory::group(h.root, "Crosshair");
  pin(rt(crosshair), kCentre, {0, 0}, {56, 56});
  // Each pair is a position and a size. The arms are 16 long and centred 17 out, so they run from
  // 9 to 25 and leave an open ring round the 4-unit dot.
  const glm::vec2 crossParts[][2] = {{{-17, 0}, {16, 4}}, {{17, 0}, {16, 4}}, {{0, 17}, {4, 16}}, {{0, -17}, {4, 16}},
                                     {{0, 0}, {4, 4}}};
  for (const auto& part : crossParts)
    pin(box(crosshair, "Bar", {1, 1, 1, 0.9f}), kCentre, part[0], part[1])->raycastTarget = false;
  // From here on the component decides the position, overriding the pin above, which places the
  // group in the middle of the canvas only.
  crosshair->addComponent<AtScreenCentre>();
  crosshair->setActive(false);
  h.hud->Crosshair = crosshair;
}

// Pause, settings, back-to-menu question, game over, ad loading, sleeping.
void overlays(const HudBuild& h) {
  // --- Pause, settings, back-to-menu question, game over, ad loading, sleeping.
  Overlay pauseMenu = overlay(h.root, "Panel_Pause", {640, 560}, "PAUSED");
  // Each pair is the controller's handler and then the caption. The clicks go to the controller
  // passed in, so no h.wire calls are needed.
  buttonColumn(pauseMenu.card, h.hud,
               {{"Click_Continue", "CONTINUE"}, {"Click_Settings", "SETTINGS"}, {"Click_Restart", "RESTART"},
                {"Click_Menu", "MAIN MENU"}},
               -124, 500);
  pauseMenu.panel->object().setActive(false);

  Overlay settings = overlay(h.root, "Panel_Settings", {760, 640}, "SETTINGS");
  // The three numbers are lowest value, highest value and start value. The range begins at 0.1 and
  // not at 0, unlike the volume slider's.
  Slider* mouse = settingSlider(settings.card, "Slider_Mouse", "Camera sensitivity", 0.1f, 5.0f, 1.0f, -124, 620);
  pin(label(settings.card, "DropDown_Quality_Label", "Graphics quality", 28, kDim, TextAnchor::MiddleLeft), kTop,
      {0, -254}, {620, 40});
  eng::Dropdown* quality = UiFactory::dropdown(settings.card, "DropDown_Quality");
  pin(quality, kTop, {0, -298}, {620, 64});
  // The script lives on the settings panel and is handed its three widgets directly, so all of
  // them must exist before this function ends.
  auto* settingsScript = settings.panel->object().addComponent<VeltramSystem::SettingsScript>();
  settingsScript->DropDown_Quality = quality;
  settingsScript->Slider_Mouse = mouse;
  settingsScript->Slider_SoundFX = settingSlider(settings.card, "Slider_SoundFX", "Volume", 0.0f, 1.0f, 0.5f, -392, 620);
  Button* closeSettings = menuButton(settings.card, "Click_Close_Settings", "BACK", {320, 80});
  pin(closeSettings, kBottom, {0, 28}, {320, 80});
  h.wire(closeSettings, "Click_Close_Settings");
  settings.panel->object().setActive(false);

  // Created after the pause menu, so it is drawn over it; the backdrop is given here at 0.35
  // alpha, leaving what lies behind visible.
  Overlay question = overlay(h.root, "Panel_Menu", {700, 380}, "MAIN MENU?", {0, 0, 0, 0.35f});
  pin(label(question.card, "Caption", "Leave this game and go back to the main menu?", 28, kDim), kTop, {0, -110},
      {620, 80})->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  Button* yes = menuButton(question.card, "Click_BacktoMenu", "YES", {280, 84});
  // Offsets of 150 to either side with a width of 280 leave 20 units between the two answers.
  pin(yes, kBottom, {-150, 32}, {280, 84});
  h.wire(yes, "Click_BacktoMenu");
  Button* no = menuButton(question.card, "Click_No", "NO", {280, 84}, kSlate, kWhite);
  pin(no, kBottom, {150, 32}, {280, 84});
  h.wire(no, "Click_No");
  question.panel->object().setActive(false);

  Overlay gameOver = overlay(h.root, "Panel_GameOver", {640, 520}, "GAME OVER", {0.18f, 0.0f, 0.0f, 0.62f});
  // Click_Next is captioned LEVELS here and NEXT LEVEL on the mission-complete card, so a change
  // to that handler affects both.
  buttonColumn(gameOver.card, h.hud,
               {{"Click_Restart", "RESTART"}, {"Click_Next", "LEVELS"}, {"Click_BacktoMenu", "MAIN MENU"}}, -124, 500);
  // On touch the hint is not created at all, so code looking for PadHint has to cope with finding
  // nothing.
  if (!h.touch)
    pin(label(gameOver.card, "PadHint", "Gamepad: A restart, B main menu", 22, kDim), kBottom, {0, 20}, {600, 32})
        ->object().setActive(false);  // shown while a gamepad is connected
  gameOver.panel->object().setActive(false);

  Image* adLoading = UiFactory::panel(h.root, "Panel_AdLoading", {0.0f, 0.0f, 0.0f, 0.8f});
  pin(label(&adLoading->object(), "Text_AdLoading", "LOADING...", 48, kWhite, TextAnchor::MiddleCenter, true), kCentre,
      {0, 0}, {700, 80});
  adLoading->object().setActive(false);

  Image* sleeping = UiFactory::panel(h.root, "Image_Sleeping", {0.0f, 0.0f, 0.02f, 0.94f});
  // Unlike the loading panel above, this picture lets touches through to what lies beneath it.
  sleeping->raycastTarget = false;
  pin(label(&sleeping->object(), "Text_Sleeping", "Sleeping...", 44, kDim), kCentre, {0, 0}, {700, 80});
  sleeping->object().setActive(false);
  h.hud->Panel_Pause = &pauseMenu.panel->object();
  h.hud->Panel_Settings = &settings.panel->object();
  h.hud->Panel_Menu = &question.panel->object();
  h.hud->Panel_GameOver = &gameOver.panel->object();
  h.hud->Panel_AdLoading = &adLoading->object();
  h.hud->Image_Sleeping = sleeping;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

eng::Object* BuildHud(eng::Scene& scene, ControllerType scheme) {
  TurnPhoneCover::install();
  // With a match of 0.5 the scale is the square root of the two ratios multiplied: a 2400 x 1080
  // screen gives about 1.118 and a canvas of about 2147 x 966 units.
  eng::Canvas* canvas = UiFactory::canvas(scene, "GameCanvas", {1920, 1080}, 0.5f, 10);
  Object* root = &canvas->object();
  // The controller has to exist before any builder runs, as they bind clicks to it and write its
  // fields.
  auto* hud = root->addComponent<GameCanvas_Controller>();
  hud->Damage_Effect_Color = {1.0f, 0.0f, 0.0f, 0.5f};
  // Only the Mobile scheme counts as touch; any other value gets the keyboard layout.
  const HudBuild h{scene, root, hud, scheme == ControllerType::Mobile};
  // In hierarchy order, which is drawing order: later panels cover earlier ones.
  touchpad(h);
  profileBox(h);
  mapArea(h);
  coinsClockAndPause(h);
  onFootControls(h);
  ridingPanels(h);
  riderButtons(h);
  promptsWarningsAndSpeech(h);
  damageFlash(h);
  bigMap(h);
  inventory(h);
  missionComplete(h);
  crosshair(h);
  overlays(h);
  auto* touchPanels = root->addComponent<VeltramSystem::TouchPanels>();
  // Reads the controller's fields, so it must stay after onFootControls and ridingPanels, which
  // set them.
  for (Object* o : {hud->CharacterPanel.get(), hud->VehiclePanel.get(), hud->Joystick.get(), hud->Button_Hit.get()})
    touchPanels->touchOnly.emplace_back(o);
  return root;
}

}  // namespace Scenes
