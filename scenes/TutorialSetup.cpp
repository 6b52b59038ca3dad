#include "scenes/TutorialSetup.h"

#include <iterator>
#include <string>

#include "Game/Scripts/ButtonPulse.h"
#include "Game/Scripts/Tutorial.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Scenes {

namespace {

struct Step {
  const char* button;
  int next;             // the step this button's press leads to (7: the end)
  const char* control;  // keyboard scheme: what takes the step ("" passes it over)
  const char* tap;      // the hint above the button (touch)
  const char* ask;      // the line asking for the control (keyboard)
};

// The tour starts at index 6 (jump) and walks 0 … 5; pausing ends it. Only buttons a new game
// shows on touch are in it, so the one to press is never hidden.
const Step kSteps[] = {
    {"Button_AirJump", 1, "", "SUPER JUMP", ""},
    {"Button_Aim", 2, "<Mouse>/rightButton", "AIM", "CLICK THE RIGHT MOUSE BUTTON TO AIM"},
    {"Button_CameraAngle", 3, "", "CHANGE VIEW", ""},
    {"ButtonMap", 4, "<Keyboard>/m", "THE MAP", "PRESS M TO SEE THE MAP"},
    {"Click_Show_Map", 5, "<Keyboard>/m", "CLOSE THE MAP", "PRESS M AGAIN TO CLOSE THE MAP"},
    {"Button_Pause", 7, "<Keyboard>/escape", "PAUSE", "PRESS ESC TO PAUSE THE GAME"},
    {"Button_Jump", 0, "<Keyboard>/space", "JUMP", "PRESS SPACE TO JUMP"},
};

// The hint must be the button's first child: add it, then move the others behind it.
void addHint(eng::Button& button, const char* caption) {
  eng::Object& b = button.object();
  std::vector<eng::Object*> others;
  for (size_t i = 0; i < b.childCount(); ++i) others.push_back(b.child(i));
  eng::Image* bubble = eng::UiFactory::panel(&b, "Hint", {0.98f, 0.80f, 0.20f, 0.95f});
  auto* rt = bubble->getComponent<eng::RectTransform>();
  rt->place({0.5f, 1.0f}, {0.0f, 34.0f}, {190.0f, 44.0f});
  bubble->raycastTarget = false;
  eng::Text* t = eng::UiFactory::text(&bubble->object(), "Text", caption);
  t->color = {0.08f, 0.09f, 0.12f, 1.0f};
  t->fontSize = 22.0f;
  t->fontStyle = eng::Text::FontStyle::Bold;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->getComponent<eng::RectTransform>()->stretch(0, 0, 0, 0);
  for (eng::Object* o : others) {
    o->transform().setParent(nullptr, false);
    o->transform().setParent(&b.transform(), false);
  }
  bubble->object().setActive(false);
}

}  // namespace

void AddTutorial(eng::Scene& scene) {
  eng::Object* hud = nullptr;
  for (const auto& o : eng::World::current().objects())
    if (o && !o->parent() && &o->scene() == &scene && o->name() == "GameCanvas") hud = o.get();
  if (!hud) return;

  eng::Object* o = scene.createObject("Tutorial");
  auto* tutorial = o->addComponent<Tutorial>();
  for (const Step& s : kSteps) {
    eng::Object* found = hud->findBelow(s.button);
    eng::Button* button = found ? found->getComponent<eng::Button>() : nullptr;
    tutorial->uiButton.emplace_back(button);
    tutorial->nextStep.push_back(s.next);
    tutorial->controls.emplace_back(s.control);
    tutorial->keyHints.emplace_back(s.ask);
    if (!button) continue;
    addHint(*button, s.tap);
    button->object().addComponent<ButtonPulse>()->setEnabled(false);
    button->onClick.addCall(tutorial, "Click_Button", s.next);
  }
  // The first button is shown as the scene starts: its hint and pulse are on.
  if (eng::Button* first = tutorial->uiButton[Tutorial::kFirstStep].get()) {
    first->object().child(0)->setActive(true);
    first->getComponent<ButtonPulse>()->setEnabled(true);
  }

  eng::Image* line = eng::UiFactory::panel(hud, "Panel_TutorialHint", {0.05f, 0.07f, 0.10f, 0.82f});
  line->getComponent<eng::RectTransform>()->place({0.5f, 1.0f}, {0.0f, -150.0f}, {760.0f, 64.0f});
  line->raycastTarget = false;
  eng::Text* ask = eng::UiFactory::text(&line->object(), "Text_TutorialHint", "");
  ask->color = {0.98f, 0.80f, 0.20f, 1.0f};
  ask->fontSize = 28.0f;
  ask->fontStyle = eng::Text::FontStyle::Bold;
  ask->alignment = eng::TextAnchor::MiddleCenter;
  ask->getComponent<eng::RectTransform>()->stretch(0, 0, 0, 0);
  tutorial->hintText = ask;
  tutorial->hintPanel = &line->object();
  line->object().setActive(false);
}

}  // namespace Scenes
