// The profile wizard: privacy, the form (name, age, gender), avatar, country, then the main menu.
#include <string>

#include "Game/Scripts/Profile.h"
#include "_Ads/AdsSetup.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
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

// A page: a card with a title, and the wizard's step dots under it.
Overlay page(Object* root, const std::string& name, const std::string& title, int step, glm::vec2 size) {
  // The dot whose number equals step takes the accent colour; -1, used by the privacy page, lights
  // none.
  Overlay o = overlay(root, name, size, title, kClear);
  o.panel->raycastTarget = false;
  for (int i = 0; i < 4; ++i) {
    Image* dot = centreAt(box(o.card, "Step_" + std::to_string(i), i == step ? kAccent : glm::vec4(1, 1, 1, 0.25f)), kTop,
                          {-45.0f + i * 30.0f, -118}, {16, 16});
    dot->sprite = eng::Sprite(HudPicture("disc"));
  }
  return o;
}

// Back on the left, next on the right, along the card's bottom.
void navigation(Object* card, Profile* p, const std::string& back, const std::string& next, const std::string& nextCaption) {
  // The strings back and next serve both as a button's object name and as the name of the Profile
  // call it makes, so neither button can be renamed without changing what it does.
  Button* b = menuButton(card, back, "BACK", {260, 88}, kSlate, kWhite);
  pin(b, kBottomLeft, {40, 32}, {260, 88});
  b->onClick.addCall(p, back);
  Button* n = menuButton(card, next, nextCaption, {300, 88});
  pin(n, kBottomRight, {-40, 32}, {300, 88});
  n->onClick.addCall(p, next);
}

// A picture button with a highlight ring (hidden until chosen) named `selector`.
Button* choice(Object* parent, const std::string& name, const std::string& selector, const std::string& picture,
               glm::vec2 at, glm::vec2 size, std::vector<Object*>& selectors) {
  // Builds the button in layers: a faint base, a ring reaching 8 units past it and the picture 6
  // units inside it. Ring and picture ignore the pointer so that clicks land on the button itself.
  // The ring joins selectors in call order, which makes its place there the choice's number, so
  // callers must create choices in ascending order.
  Button* b = UiFactory::button(parent, name, "");
  b->getComponent<Image>()->color = {1, 1, 1, 0.06f};
  pin(b, kTop, at, size);
  Image* ring = box(&b->object(), selector, kAccent);
  rt(ring)->stretch(-8, -8, -8, -8);
  ring->raycastTarget = false;
  ring->object().setActive(false);
  selectors.push_back(&ring->object());
  Image* pic = box(&b->object(), "Picture", kWhite);
  rt(pic)->stretch(6, 6, 6, 6);
  pic->sprite = eng::Sprite(MenuPicture(picture));
  pic->raycastTarget = false;
  return b;
}

}  // namespace

// Builds all six panels under one canvas for the Profile component that runs the wizard. Buttons
// are bound to their Profile calls by name as they are made, while the panels, input fields and
// preview images are linked at the end. List positions carry meaning throughout: a panel, gender,
// avatar or country is known by its index.
void BuildProfile(eng::Scene& scene) {
  Ads::AddAppOpen(scene);
  MenuCanvasParts ui = BuildMenuCanvas(scene, "ProfileCanvas");
  Object* root = ui.root;
  // Has to exist before the pages, since their buttons are bound to it and its highlight lists are
  // filled while they are built.
  auto* p = root->addComponent<Profile>();
  const glm::vec2 card{900, 860};

  // 0: privacy.
  Overlay privacy = page(root, "Panel_0", "WELCOME", -1, card);
  Text* intro = label(privacy.card, "Text_Privacy",
                      "Before you hit the streets: we keep your profile and progress on this device, and show ads "
                      "to keep the game free. Read how we handle your data in our privacy policy.",
                      30, kDim, TextAnchor::UpperCenter);
  // The text is far longer than one line of 800 units, so it has to wrap.
  intro->horizontalOverflow = eng::HorizontalOverflow::Wrap;
  pin(intro, kTop, {0, -170}, {800, 260});
  Button* link = menuButton(privacy.card, "Privacy", "PRIVACY POLICY", {420, 80}, {1, 1, 1, 0.08f}, kAccent);
  pin(link, kTop, {0, -450}, {420, 80});
  link->onClick.addCall(p, "Privacy", std::string("https://veltram.example/privacy"));
  Button* accept = menuButton(privacy.card, "Accept", "ACCEPT", {360, 96});
  pin(accept, kBottomRight, {-40, 32}, {360, 96});
  accept->onClick.addCall(p, "Accept");
  Button* exit = menuButton(privacy.card, "Exit", "QUIT", {260, 88}, kSlate, kWhite);
  pin(exit, kBottomLeft, {40, 36}, {260, 88});
  exit->onClick.addCall(p, "Exit");

  // 1: the form.
  Overlay form = page(root, "Panel_1", "YOUR PROFILE", 0, card);
  pin(label(form.card, "NameLabel", "NAME", 26, kDim, TextAnchor::MiddleLeft, true), kTop, {0, -160}, {760, 40});
  eng::InputField* name = UiFactory::inputField(form.card, "_name", "Type your name");
  name->characterLimit = 16;
  pin(name, kTop, {0, -204}, {760, 80});
  pin(label(form.card, "AgeLabel", "AGE", 26, kDim, TextAnchor::MiddleLeft, true), kTop, {0, -300}, {760, 40});
  eng::InputField* age = UiFactory::inputField(form.card, "age", "Your age");
  // Whole numbers only, and three characters keep the value at 999 or less.
  age->contentType = eng::InputField::ContentType::IntegerNumber;
  age->characterLimit = 3;
  pin(age, kTop, {0, -344}, {760, 80});
  pin(label(form.card, "GenderLabel", "GENDER", 26, kDim, TextAnchor::MiddleLeft, true), kTop, {0, -440}, {760, 40});
  const char* genders[] = {"MALE", "FEMALE"};
  for (int g = 0; g < 2; ++g) {
    Button* b = menuButton(form.card, "SelectGender_" + std::to_string(g), genders[g], {370, 88}, kSlate, kWhite);
    // Centres at -195 and 195 with a width of 370 leave a gap of 20 and span the same 760 as the
    // fields above.
    pin(b, kTop, {-195.0f + g * 390.0f, -486}, {370, 88});
    b->onClick.addCall(p, "SelectGender", g);
    Image* mark = box(&b->object(), "GenderSelector_" + std::to_string(g), kAccent);
    pin(mark, kBottom, {0, 0}, {370, 8});
    mark->raycastTarget = false;
    mark->object().setActive(false);
    // Pushed in the order of the g given to SelectGender, so entry g marks that gender.
    p->GenderSelector.push_back(&mark->object());
  }
  Text* adText = label(form.card, "adText", "A short ad follows.", 24, kDim);
  pin(adText, kBottom, {0, 130}, {700, 36});
  adText->object().setActive(false);
  navigation(form.card, p, "ProfileToPrivacy", "ProfileToAvatar", "NEXT");

  // 2: avatars, one set per gender.
  Overlay avatars = page(root, "Panel_2", "CHOOSE YOUR FACE", 1, card);
  Image* preview = pin(box(avatars.card, "AvatarBox", kWhite), kTop, {0, -150}, {200, 200});
  for (int set = 0; set < 2; ++set) {
    Object* g = UiFactory::group(avatars.card, "GenderPanel_" + std::to_string(set));
    // Both sets sit at the same place, so only one may be active at a time; set 0 is the one shown
    // at first.
    pin(rt(g), kTop, {0, -380}, {800, 210});
    for (int k = 0; k < 3; ++k) {
      // Numbers run on from one set to the next: set 1 with k = 2 is avatar 5. The same number
      // names the button, its ring and its picture, and goes to SelectAvatar.
      int a = set * 3 + k;
      Button* b = choice(g, "SelectAvatar_" + std::to_string(a), "DpSelector_" + std::to_string(a), "avatar_" + std::to_string(a),
                         {-250.0f + k * 250.0f, 0}, {190, 190}, p->DpSelector);
      b->onClick.addCall(p, "SelectAvatar", a);
    }
    g->setActive(set == 0);
    p->GenderPanel.push_back(g);
  }
  // The highlights were made set by set; the avatar numbers run across both sets in order.
  for (int i = 0; i < kAvatarCount; ++i) p->Avatar.emplace_back(MenuPicture("avatar_" + std::to_string(i)));
  navigation(avatars.card, p, "AvatarToProfile", "AvatarToFlag", "NEXT");

  // 3: country.
  Overlay country = page(root, "Panel_3", "WHERE ARE YOU FROM?", 2, card);
  Image* flagBox = pin(box(country.card, "FlagBox", kWhite), kTop, {-230, -150}, {180, 120});
  Text* flagName = label(country.card, "FlagName", "", 34, kWhite, TextAnchor::MiddleLeft, true);
  pin(flagName, kTop, {110, -180}, {400, 60});
  // Countries fill rows of four: c = 5 lands in column 1 of row 1, at x -100, y -470. Ring and
  // picture are both added in this loop, so index c fits both lists.
  for (int c = 0; c < kFlagCount; ++c) {
    Button* b = choice(country.card, "SelectCountry_" + std::to_string(c), "FlagSelector_" + std::to_string(c),
                       "flag_" + std::to_string(c), {-300.0f + (c % 4) * 200.0f, -320.0f - (c / 4) * 150.0f}, {170, 120},
                       p->FlagSelector);
    b->onClick.addCall(p, "SelectCountry", c);
    // A second listener beside SelectCountry keeps the caption in step with the choice. It copies
    // c, as the loop variable is gone by the time of a click.
    b->onClick.add([flagName, c] { flagName->setText(FlagName(c)); });
    p->Flag.emplace_back(MenuPicture("flag_" + std::to_string(c)));
  }
  Text* adText1 = label(country.card, "adText1", "A short ad follows.", 24, kDim);
  pin(adText1, kBottom, {0, 130}, {700, 36});
  adText1->object().setActive(false);
  navigation(country.card, p, "FlagToAvatar", "FlagToMenu", "DONE");

  // 4: ad countdown; 5: quit.
  Text* message = CountdownPanel(root, "Panel_4");
  Overlay quit = Dialog(root, "Panel_5", {700, 380}, "QUIT?");
  pin(label(quit.card, "Caption", "Leave before you start?", 30, kDim), kTop, {0, -120}, {620, 60});
  Button* yes = menuButton(quit.card, "Yes", "YES", {280, 84});
  pin(yes, kBottom, {-150, 32}, {280, 84});
  yes->onClick.addCall(p, "Yes");
  Button* no = menuButton(quit.card, "No", "NO", {280, 84}, kSlate, kWhite);
  pin(no, kBottom, {150, 32}, {280, 84});
  no->onClick.addCall(p, "No");

  // The order is the page number, matching the names Panel_0 to Panel_5. The countdown helper
  // returns its text, so the panel is reached as that text's parent; this holds as long as the
  // text is a direct child.
  p->Panel = {&privacy.panel->object(), &form.panel->object(), &avatars.panel->object(), &country.panel->object(),
              message->object().parent(), &quit.panel->object()};
  // Starts at 1 so that the privacy page alone is open at first.
  for (size_t i = 1; i < p->Panel.size(); ++i) p->Panel[i]->setActive(false);
  p->_name = name;
  p->age = age;
  p->AvatarBox = preview;
  p->FlagBox = flagBox;
  p->message = message;
  p->adText = &adText->object();
  p->adText1 = &adText1->object();
  // The fields store as they are edited; wired after the start values are in.
  name->onValueChanged.addCall(p, "Name");
  age->onValueChanged.addCall(p, "SelectAge");
}

}  // namespace Scenes
