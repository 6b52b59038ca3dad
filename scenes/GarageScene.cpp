// The garage: the hero on a turntable under a spotlight, the skin strip with prices, buy and
// select, the rewarded bonus, and the dialogs of a purchase.
#include <algorithm>
#include <string>

#include "Game/Scripts/Garage.h"
#include "Game/Scripts/GarageSkins.h"
#include "Game/Scripts/SkinPreview.h"
#include "Game/Scripts/rotObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "scenes/HumanoidBody.h"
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

namespace {

// Sets only these three colours; the rest of the look keeps its defaults. The turntable models and
// HeroSkinLook both go through here, so a skin looks the same in both.
HumanoidLook lookOf(const GarageSkins::Skin& skin) {
  HumanoidLook look;
  look.shirt = skin.shirt;
  look.trousers = skin.trousers;
  look.hair = skin.hair;
  return look;
}

// The garage's camera draws into the band between the title bar (below a banner) and the strip
// of skins, so the figure is framed whole at any aspect instead of losing its head under them.
class FrameBetweenBars : public eng::Component {
public:
  eng::Ref<eng::RectTransform> top, bottom;
  void LateUpdate() override {
    auto* cam = getComponent<eng::Camera>();
    eng::RectTransform* t = top.get();
    eng::RectTransform* b = bottom.get();
    float screen = float(eng::Screen::height());
    if (!cam || !t || !b || screen <= 0) return;
    // The top edge of the strip as a fraction of the screen height: an edge at pixel 270 of 1080
    // gives 0.25. The cap of 0.6 leaves room for the band above it.
    float y0 = std::clamp((b->screenRect().y + b->screenRect().height) / screen, 0.0f, 0.6f);
    // The lower edge of the title bar, held at least 0.3 above y0 so the band never collapses. As
    // y0 is at most 0.6, the lower limit is at most 0.9 and the clamp's bounds stay in order. With
    // y0 at 0.25 and the bar's edge at 0.9, the band is 0.65 high.
    float y1 = std::clamp(t->screenRect().y / screen, y0 + 0.3f, 1.0f);
    eng::Rect band{0, y0, 1, y1 - y0};
    // Only y and height are compared because x and width are the same every time; the camera is
    // written to only when the layout has changed.
    if (cam->rect.y != band.y || cam->rect.height != band.height) cam->rect = band;
  }
};

// The stage: a lit disc the hero stands on, a dark room around it.
Object* stage(eng::Scene& scene) {
  auto& rs = eng::RenderSettings::of(scene);
  rs.ambientLight = {0.45f, 0.48f, 0.60f, 1.0f};
  rs.ambientIntensity = 1.0f;
  rs.fog = false;
  Object* sun = scene.createObject("KeyLight");
  sun->transform().setEulerAngles({35.0f, 25.0f, 0.0f});
  auto* light = sun->addComponent<eng::Light>(eng::Light::Type::Directional);
  light->intensity = 1.1f;
  light->color = {1.0f, 0.93f, 0.85f, 1.0f};
  light->shadows = true;
  rs.sun = light;

  auto floorMat = eng::Material::create(eng::Material::Shader::Standard, "GarageFloor");
  floorMat->setColor("_Color", {0.12f, 0.13f, 0.16f, 1});
  Object* floor = scene.createObject("GarageFloor");
  floor->addComponent<eng::MeshRenderer>(eng::Mesh::plane({40, 40}), floorMat);
  auto discMat = eng::Material::create(eng::Material::Shader::Standard, "Turntable");
  discMat->setColor("_Color", {0.85f, 0.62f, 0.18f, 1});
  Object* disc = scene.createObject("TurntableDisc");
  // A disc 0.1 high centred at 0.05 has its top at 0.1, the height at which the model's root is
  // placed below.
  disc->transform().setPosition({0, 0.05f, 0});
  disc->addComponent<eng::MeshRenderer>(eng::Mesh::cylinder(1.1f, 0.1f, 48), discMat);

  // The model: one body per skin, the one the hero's material names is shown.
  Object* turntable = scene.createObject("Gangster");
  turntable->transform().setPosition({0, 0.1f, 0});
  // The camera looks along +Z, so a yaw of 180 would face it squarely; 200 starts the hero turned
  // 20 degrees aside.
  turntable->transform().setEulerAngles({0, 200, 0});
  turntable->addComponent<rotObject>();
  auto* preview = turntable->addComponent<SkinPreview>();
  preview->material = GarageSkins::GangsterMat();
  for (const auto& skin : GarageSkins::All()) {
    Object* model = scene.createObject(skin.name, turntable);
    AttachHumanoidBody(*model, lookOf(skin));
    // Every body is built up front and hidden, so changing skin only switches objects on and off.
    // The child's name is the skin's name, which is what ties a model to its skin.
    model->setActive(false);
  }
  return turntable;
}

}  // namespace

// The value returned by ApplyStoredSkin is used directly as a position in All(), so it has to be a
// valid index there.
HumanoidLook HeroSkinLook() { return lookOf(GarageSkins::All()[size_t(GarageSkins::ApplyStoredSkin())]); }

void BuildGarage(eng::Scene& scene) {
  MenuCanvasParts ui = BuildMenuCanvas(scene, "GarageCanvas", false);
  Object* turntable = stage(scene);
  Object* root = ui.root;
  // Added before any widget because the buttons below bind to it. Their calls name the Garage
  // method as a string, so renaming a method means changing the string too.
  auto* g = root->addComponent<Garage>();

  // 0: the garage itself.
  Object* main = UiFactory::group(root, "Panel_0");
  rt(main)->stretch();
  Text* cash = TopBar(main, "GARAGE", "Back", "CashInHand");
  main->find("Back")->getComponent<Button>()->onClick.addCall(g, "Back");

  // Created before the skin buttons, so it lies behind them. Its top edge also sets where the
  // camera's band begins.
  Image* strip = pin(box(main, "SkinStrip", {0.03f, 0.04f, 0.07f, 0.85f}), kBottom, {0, 0}, {4000, 300});
  const int n = GarageSkins::Count();
  for (int i = 0; i < n; ++i) {
    const auto& skin = GarageSkins::All()[size_t(i)];
    Button* b = UiFactory::button(main, "ChangeSkin_" + std::to_string(i), "");
    b->getComponent<Image>()->color = {0.12f, 0.14f, 0.19f, 1};
    // Centres the row for any count: 176 per step leaves a gap of 16 between buttons 160 wide.
    // Five skins sit at -352, -176, 0, 176 and 352; four at -264, -88, 88 and 264.
    pin(b, kBottom, {(float(i) - (n - 1) / 2.0f) * 176.0f, 140}, {160, 150});
    b->onClick.addCall(g, "ChangeSkin", i);
    Object* o = &b->object();
    Image* sel = box(o, "Selector_" + std::to_string(i), kAccent);
    // Negative insets make the frame reach 6 units past the button on each side. The face added
    // next covers its middle, so only a rim shows around the selected skin.
    rt(sel)->stretch(-6, -6, -6, -6);
    // The pictures on the button ignore the pointer, so a click reaches the button beneath them.
    sel->raycastTarget = false;
    sel->object().setActive(false);
    // Selector and SkinPrice are filled in the order of All(), so the index passed to ChangeSkin
    // fits both lists.
    g->Selector.push_back(&sel->object());
    Image* face = box(o, "Face", {0.12f, 0.14f, 0.19f, 1});
    rt(face)->stretch(0, 0, 0, 0);
    face->raycastTarget = false;
    // The skin's colours: shirt over trousers.
    Image* shirt = pin(box(o, "Shirt", skin.shirt), kTop, {0, -22}, {70, 56});
    shirt->raycastTarget = false;
    Image* legs = pin(box(o, "Trousers", skin.trousers), kTop, {0, -80}, {56, 40});
    legs->raycastTarget = false;
    Image* head = centreAt(box(o, "Head", {0.87f, 0.68f, 0.55f, 1}), kTop, {0, -10}, {30, 30});
    head->sprite = eng::Sprite(HudPicture("disc"));
    head->raycastTarget = false;
    std::string price = skin.price == 0 ? "FREE" : std::to_string(skin.price);
    pin(label(o, "Price", price, 24, kAccent, TextAnchor::MiddleCenter, true), kBottom, {0, 8}, {150, 34});
    g->SkinPrice.push_back(skin.price);
  }
  Text* info = label(main, "InfoText", "", 40, kWhite, TextAnchor::MiddleCenter, true);
  pin(info, kBottom, {0, 310}, {600, 56});
  Button* buy = IconButton(main, "BuyButton", "BUY", "star", {400, 100});
  pin(buy, kBottom, {0, 24}, {400, 100});
  buy->onClick.addCall(g, "Buy");
  Button* select = IconButton(main, "SelectButton", "SELECT", "check", {400, 100}, {0.2f, 0.65f, 0.35f, 1}, kWhite);
  // The same place and size as the buy button, so only one of the two can be on show at a time;
  // the Garage is given both objects below.
  pin(select, kBottom, {0, 24}, {400, 100});
  select->onClick.addCall(g, "SelectSkin");
  Button* bonus = roundButton(main, "WatchRewardedVideo", "disc", "", kRight, {-110, 40}, 140, {0.2f, 0.6f, 0.35f, 1});
  Image* film = centreAt(box(&bonus->object(), "Icon", kWhite), kCentre, {0, 8}, {74, 74});
  film->sprite = eng::Sprite(MenuPicture("film"));
  film->raycastTarget = false;
  pin(label(&bonus->object(), "Caption", "+500", 24, kWhite, TextAnchor::MiddleCenter, true), kBottom, {0, -36}, {160, 30});
  bonus->onClick.addCall(g, "WatchRewardedVideo");

  // 1 to 3: the dialogs; 4: the countdown.
  auto dialog = [&](const std::string& name, const std::string& title, const std::string& text) {
    // Each dialog is built hidden, and its OK button calls the same Garage method whichever dialog
    // is open. The returned object is the whole panel, not just the card, so showing or hiding it
    // takes the card along.
    Overlay d = Dialog(root, name, {700, 400}, title);
    pin(label(d.card, "Caption", text, 28, kDim), kTop, {0, -118}, {620, 100})->horizontalOverflow = eng::HorizontalOverflow::Wrap;
    Button* ok = menuButton(d.card, "Ok", "OK", {280, 84});
    pin(ok, kBottom, {0, 32}, {280, 84});
    ok->onClick.addCall(g, "Ok");
    d.panel->object().setActive(false);
    return &d.panel->object();
  };
  Object* poor = dialog("Panel_1", "NOT ENOUGH COINS", "Play missions, claim the daily reward or watch a video for coins.");
  Object* done = dialog("Panel_2", "PURCHASED!", "The new look is yours. Select it to wear it in the city.");
  Object* failed = dialog("Panel_3", "NO VIDEO", "No video is available right now. Try again later.");
  Text* message = CountdownPanel(root, "Panel_4");

  // The position in this list is the panel's number, matching the names Panel_0 to Panel_4, so the
  // order must not change. CountdownPanel hands back its text, whose parent is the panel.
  g->Panel = {main, poor, done, failed, message->object().parent()};
  g->CashInHand = cash;
  g->InfoText = info;
  g->message = message;
  g->BuyButton = &buy->object();
  g->SelectButton = &select->object();
  g->Gangster = turntable;
  // The preview on the turntable picks its model by this material, so both have to be given the
  // same one.
  g->GangsterMat = GarageSkins::GangsterMat();
  g->GangsterSkin = GarageSkins::Textures();

  // The camera looks at the hero from the front, at his waist, the whole figure filling the band
  // it draws into.
  ui.camera->transform().setPosition({0, 2.6f, -5.6f});
  // Tilted 15 degrees down from 2.6 high and 5.6 away, the view's axis meets the hero at about 2.6
  // - 1.5 = 1.1, which is 1.0 above the feet. Moving the camera means working out the tilt again.
  ui.camera->transform().setEulerAngles({15, 0, 0});
  // At a distance of about 5.8 along the axis, 26 degrees spans roughly 2.7 units, enough for a
  // standing figure with some margin.
  ui.camera->getComponent<eng::Camera>()->fieldOfView = 26.0f;
  auto* frame = ui.camera->addComponent<FrameBetweenBars>();
  frame->top = rt(main->find("TopBar"));
  frame->bottom = rt(strip);
}

}  // namespace Scenes
