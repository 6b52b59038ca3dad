#include "scenes/TutorialSetup.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Game/Scripts/ButtonPulse.h"
#include "Game/Scripts/Tutorial.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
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

// The hint bubble of a tutorial step stands beside its button, never over it or its caption (an
// icon button's caption hangs under it): above when the screen has room there, else below, to the
// left or to the right, and always inside the canvas (clear of a banner, the screen's edges).
// A side where it would lie over a neighbouring control (the touch buttons stand close) is passed
// over while another side is free.
class HintPlacement : public eng::Component {
public:
  static constexpr float kGap = 8.0f;  // canvas units between the button (and caption) and the bubble

  void OnEnable() override { place(); }
  void LateUpdate() override { place(); }

  void place() {
    auto* rt = getComponent<eng::RectTransform>();
    eng::Object* button = object().parent();
    eng::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!button || !canvas) return;
    eng::Rect area = canvas->area();
    float s = canvas->scaleFactor();
    // The button with everything drawn of it (a caption under an icon included).
    eng::Rect b = drawnRect(*button);
    std::vector<eng::Rect> neighbours;
    for (const eng::Ref<eng::Button>& ref : controlsOf(*canvas))
      if (eng::Button* other = ref.get(); other && &other->object() != button && other->isActiveAndEnabled())
        neighbours.push_back(drawnRect(other->object()));
    glm::vec2 size = rt->size() * s;
    const glm::vec2 centre{b.x + b.width / 2, b.y + b.height / 2};
    const glm::vec2 tries[] = {{centre.x, b.y + b.height + kGap * s + size.y / 2},
                               {centre.x, b.y - kGap * s - size.y / 2},
                               {b.x - kGap * s - size.x / 2, centre.y},
                               {b.x + b.width + kGap * s + size.x / 2, centre.y}};
    for (bool spareNeighbours : {true, false})
      for (glm::vec2 c : tries) {
        // Slid along the button's side to stay on the screen; taken when it then fits.
        c.x = std::clamp(c.x, area.x + size.x / 2, std::max(area.x + size.x / 2, area.x + area.width - size.x / 2));
        c.y = std::clamp(c.y, area.y + size.y / 2, std::max(area.y + size.y / 2, area.y + area.height - size.y / 2));
        eng::Rect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        if (eng::overlaps(r, b)) continue;
        // Kept a gap clear of the neighbours too: a bubble touching another button reads as its hint.
        const eng::Rect clearance = grown(r, kGap * s);
        if (spareNeighbours &&
            std::any_of(neighbours.begin(), neighbours.end(), [&](const eng::Rect& n) { return eng::overlaps(clearance, n); }))
          continue;
        rt->setScreenPosition(c + (rt->pivot() - glm::vec2(0.5f)) * size);
        return;
      }
  }

private:
  // The canvas's buttons, shown or not, gathered once: the HUD's controls are all built with it,
  // and walking its whole tree every frame the hint shows would cost for nothing.
  const std::vector<eng::Ref<eng::Button>>& controlsOf(eng::Canvas& canvas) {
    if (controlsCanvas_ != &canvas) {
      controls_.clear();
      for (eng::Button* b : canvas.object().getComponentsInChildren<eng::Button>(true)) controls_.emplace_back(b);
      controlsCanvas_ = &canvas;
    }
    return controls_;
  }

  std::vector<eng::Ref<eng::Button>> controls_;
  const eng::Canvas* controlsCanvas_ = nullptr;

  // A control with everything drawn of it (a caption under an icon included).
  static eng::Rect drawnRect(eng::Object& control) {
    eng::Rect r = control.getComponent<eng::RectTransform>()->screenRect();
    if (eng::Object* caption = control.find("Text"))
      if (auto* t = caption->getComponent<eng::Text>(); t && !t->text().empty())
        r = unite(r, caption->getComponent<eng::RectTransform>()->screenRect());
    return r;
  }

  static eng::Rect grown(const eng::Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

  static eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
  }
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
  bubble->object().addComponent<HintPlacement>();
  eng::Text* t = eng::UiFactory::text(&bubble->object(), "Text", caption);
  t->color = {0.08f, 0.09f, 0.12f, 1.0f};
  t->fontSize = 22.0f;
  t->fontStyle = eng::Text::FontStyle::Bold;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->getComponent<eng::RectTransform>()->stretch(0, 0, 0, 0);
  // As wide as its caption needs.
  rt->setSizeDelta({std::max(190.0f, t->preferredSize().x + 28.0f), 44.0f});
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
