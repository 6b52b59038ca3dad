/*
 * Lets keys and a gamepad work the buttons below this object. Each Update first rebuilds the list
 * of reachable buttons and drops a focus that has left it. It then turns this frame's input into a
 * move, a click on the focused button or a click on a back button. The highlight is placed last,
 * so it reflects whatever the input just changed.
 */
#include "Game/Scripts/MenuNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Scripts/ExtraSettings.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace {

// The root counts as being under itself, and a null object is under nothing.
bool under(const eng::Object* o, const eng::Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The button must have a RectTransform, since the result is used without a null check.
glm::vec2 centreOf(eng::Button* b) { return b->getComponent<eng::RectTransform>()->screenCenter(); }

}  // namespace

void MenuNavigator::Awake() {
  eng::Object* o = scene().createObject("MenuFocus", &object());
  auto* r = o->addComponent<eng::RectTransform>();
  r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  highlight_ = o->addComponent<eng::Image>();
  highlight_->color = {1.0f, 0.95f, 0.6f, 0.35f};
  // The highlight lies over the focused button's centre. If it took raycasts, receiverAt in
  // reachable() would return it instead of the button, and the focus would be dropped on the next
  // Update.
  highlight_->raycastTarget = false;
  o->setActive(false);
}

std::vector<eng::Button*> MenuNavigator::reachable() const {
  std::vector<eng::Button*> out;
  for (auto& o : eng::World::current().objects()) {
    if (o->isDestroying() || !o->activeInHierarchy() || !under(o.get(), &object())) continue;
    auto* b = o->getComponent<eng::Button>();
    if (!b || !b->enabled() || !b->interactable()) continue;
    // Only what a press at its centre would reach: nothing of a screen under a dialog.
    eng::Object* taker = eng::Ui::receiverAt(centreOf(b));
    if (taker == o.get()) out.push_back(b);
  }
  return out;
}

void MenuNavigator::move(glm::vec2 d, const std::vector<eng::Button*>& buttons) {
  if (!focused_) {
    // The first move picks the top-left-most button.
    float best = std::numeric_limits<float>::max();
    for (eng::Button* b : buttons) {
      glm::vec2 c = centreOf(b);
      // Screen y grows upwards, so a high button scores low, and height weighs four times as much
      // as x. For example (100, 500) scores -1900, (300, 500) scores -1700 and (100, 400) scores
      // -1500, so the first is picked.
      float score = -c.y * 4.0f + c.x;
      if (score < best) best = score, focused_ = b;
    }
    return;
  }
  glm::vec2 from = centreOf(focused_);
  eng::Button* pick = nullptr;
  float best = std::numeric_limits<float>::max();
  for (eng::Button* b : buttons) {
    if (b == focused_) continue;
    glm::vec2 delta = centreOf(b) - from;
    float along = glm::dot(delta, d);
    // The direction is a unit step along one axis, so this is the distance travelled that way.
    // Buttons level with the focused one or behind it are skipped.
    if (along <= 1.0f) continue;
    float across = std::abs(delta.x * d.y - delta.y * d.x);
    // Sideways offset costs double, which favours buttons straight ahead. Moving down from (100,
    // 500), a button at (100, 300) scores 200 + 0 = 200, while a nearer one at (200, 400) scores
    // 100 + 2 * 100 = 300 and loses.
    float score = along + across * 2.0f;
    if (score < best) best = score, pick = b;
  }
  // With nothing in that direction the focus stays put; it does not wrap round.
  if (pick) focused_ = pick;
}

void MenuNavigator::Update() {
  std::vector<eng::Button*> buttons = reachable();
  // The search compares pointers without following them, so a button that is no longer listed is
  // dropped before the code below uses it.
  if (focused_ && std::find(buttons.begin(), buttons.end(), focused_) == buttons.end()) focused_ = nullptr;

  // The UI's own navigation keys, the same on every menu screen and never remapped (the menu
  // scenes have no gameplay bindings): read from the devices as the UI reads its pointer, not
  // from the player input, which maps the game's controls.
  if (!eng::Ui::focused() && !ExtraSettingsPanel::capturingKeys()) {
    auto& kb = eng::Input::keyboard();
    auto& pad = eng::Input::gamepad();
    glm::vec2 d(0.0f);
    // The tests run in sequence and a later one overwrites d, so Up and Right in the same frame
    // move right. A stick step below overrides them all.
    if (kb.wasPressedThisFrame(eng::Key::UpArrow) || pad.wasPressedThisFrame(eng::GamepadButton::DpadUp)) d = {0, 1};
    if (kb.wasPressedThisFrame(eng::Key::DownArrow) || pad.wasPressedThisFrame(eng::GamepadButton::DpadDown)) d = {0, -1};
    if (kb.wasPressedThisFrame(eng::Key::LeftArrow) || pad.wasPressedThisFrame(eng::GamepadButton::DpadLeft)) d = {-1, 0};
    if (kb.wasPressedThisFrame(eng::Key::RightArrow) || pad.wasPressedThisFrame(eng::GamepadButton::DpadRight)) d = {1, 0};
    // The stick moves once when pushed, then again every 0.3 s while held.
    glm::vec2 s = pad.stick(eng::GamepadStick::Left);
    if (glm::length(s) > 0.6f) {
      // stickHeld_ is the time left until the next step. Unscaled time keeps the repeat running
      // while the game's time scale is 0, and letting the stick fall back to 0.6 or less clears
      // the wait, so a fresh push moves at once.
      if (stickHeld_ <= 0.0f) {
        d = std::abs(s.x) > std::abs(s.y) ? glm::vec2(s.x > 0 ? 1 : -1, 0) : glm::vec2(0, s.y > 0 ? 1 : -1);
        stickHeld_ = 0.3f;
      }
      stickHeld_ -= eng::Time::unscaledDeltaTime();
    } else {
      stickHeld_ = 0.0f;
    }
    // Moving comes before pressing, so a direction and a press in the same frame click the newly
    // focused button.
    if (d != glm::vec2(0.0f) && !buttons.empty()) move(d, buttons);

    bool press = kb.wasPressedThisFrame(eng::Key::Enter) || kb.wasPressedThisFrame(eng::Key::Space) ||
                 pad.wasPressedThisFrame(eng::GamepadButton::South);
    bool back = kb.wasPressedThisFrame(eng::Key::Escape) || pad.wasPressedThisFrame(eng::GamepadButton::East);
    if (press && focused_) {
      focused_->click();
    } else if (back) {
      // Names form the outer loop, so the order of backButtons decides which button wins, not the
      // order of the buttons in the scene.
      auto backButton = [&]() -> eng::Button* {
        for (const auto& name : backButtons)
          for (eng::Button* b : buttons)
            if (b->object().name() == name) return b;
        return nullptr;
      };
      if (eng::Button* b = backButton()) b->click();
    }
  }

  // The highlight is the canvas's last child, so it is drawn over the button it marks.
  bool show = focused_ && focused_->object().activeInHierarchy();
  if (highlight_->object().activeSelf() != show) highlight_->object().setActive(show);
  if (show) {
    auto* r = highlight_->getComponent<eng::RectTransform>();
    auto* target = focused_->getComponent<eng::RectTransform>();
    float scale = 1.0f;
    if (auto* canvas = object().getComponent<eng::Canvas>()) scale = canvas->scaleFactor();
    glm::vec2 size(target->screenRect().width, target->screenRect().height);
    // The screen rectangle is in pixels and the size in canvas units, hence the division. At scale
    // 1.5 a 300 by 90 pixel button gives 200 by 60, and the extra 16 makes the highlight 216 by
    // 76, a margin of 8 on each side.
    r->setSizeDelta(size / scale + glm::vec2(16.0f));
    r->setScreenPosition(target->screenCenter());
  }
}
