#include "Game/Scripts/Tutorial.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/ButtonPulse.h"
#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace VeltramSystem;

namespace {

const eng::OperationRegistrar<Tutorial> kTutorialOps{{"Click_Button", &Tutorial::Click_Button}};

bool finishedEarlier() { return eng::Store::global().getInt(SaveKeys::Tutorial, 0) == 1; }

// Seated in a vehicle: the vehicles parent the hero to their seat while he rides.
bool heroRiding() {
  HeroController* hero = HeroController::instance;
  return hero && hero->transform().parent() != nullptr;
}

void setLocomotion(bool on) {
  if (HeroController* hero = HeroController::instance)
    if (auto* loco = hero->getComponent<ThirdPersonController>()) loco->setEnabled(on);
}

}  // namespace

bool Tutorial::keyboardScheme() const { return !GameManager::IsTouchScheme(); }

void Tutorial::setHint(int index, bool shown) {
  if (index < 0 || index >= int(uiButton.size())) return;
  if (eng::Button* b = uiButton[size_t(index)].get())
    if (b->object().childCount() > 0) b->object().child(0)->setActive(shown);
}

void Tutorial::setPulse(int index, bool on) {
  // finish passes the button count minus one, which is -1 for an empty list; this check absorbs
  // it.
  if (index < 0 || index >= int(uiButton.size())) return;
  if (eng::Button* b = uiButton[size_t(index)].get())
    if (auto* pulse = b->getComponent<ButtonPulse>()) pulse->setEnabled(on);
}

// With keepLastPulse set, the pulses stay exactly as they are and the caller deals with them;
// locks and hints are cleared either way.
void Tutorial::unlockEverything(bool keepLastPulse) {
  for (size_t i = 0; i < uiButton.size(); ++i) {
    if (eng::Button* b = uiButton[i].get()) b->setInteractable(true);
    // No hint may stay behind once the tour is over, whichever button was pressed last.
    setHint(int(i), false);
    if (!keepLastPulse) setPulse(int(i), false);
  }
  if (eng::Object* panel = hintPanel.get()) panel->setActive(false);
  // The touch controls come on with the touch scheme only: a keyboard player keeps his HUD.
  if (!keyboardScheme())
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance) hud->Configure_For_Mobile();
  setLocomotion(true);
}

void Tutorial::OnEnable() {
  if (!finishedEarlier()) return;
  finished_ = true;
  unlockEverything(false);
  // Takes the viewpoint presets off the hero's first child; a camera aimed at that child then uses
  // its on-foot distance and height.
  if (HeroController* hero = HeroController::instance)
    if (hero->object().childCount() > 0)
      if (auto* settings = hero->object().child(0)->getComponent<VehicleCameraSettings>()) eng::World::current().destroy(*settings);
  object().destroy();
}

void Tutorial::Start() {
  if (finished_) return;
  eng::Store& store = eng::Store::global();
  if (!store.hasKey(SaveKeys::Tutorial)) store.setInt(SaveKeys::Tutorial, 0);
  for (auto& b : uiButton)
    if (b) b->setInteractable(false);
  currentStep = kFirstStep;
  // With fewer than seven buttons step 6 does not exist: nothing is unlocked here, and Update
  // passes over the step.
  if (eng::Button* b = currentStep < int(uiButton.size()) ? uiButton[size_t(currentStep)].get() : nullptr)
    b->setInteractable(true);
  actions_.clear();
  // An action is made even for an empty control, so that actions_[i] keeps matching uiButton[i].
  for (size_t i = 0; i < controls.size(); ++i) {
    actions_.emplace_back("tutorial_" + std::to_string(i), eng::InputAction::Type::Button);
    if (!controls[i].empty()) actions_.back().addBinding(controls[i]);
    actions_.back().enable();
  }
  showKeyHint();
}

void Tutorial::waitWhileRiding(bool riding) {
  if (riding == waiting_) return;
  waiting_ = riding;
  eng::Button* b = currentStep >= 0 && currentStep < int(uiButton.size()) ? uiButton[size_t(currentStep)].get() : nullptr;
  eng::Object* hint = b && b->object().childCount() > 0 ? b->object().child(0) : nullptr;
  if (riding) {
    hintWasShown_ = hint && hint->activeSelf();
    if (hint) hint->setActive(false);
    if (eng::Object* panel = hintPanel.get()) panel->setActive(false);
    hiddenFor_ = 0.0f;
    return;
  }
  if (hint && hintWasShown_) hint->setActive(true);
  showKeyHint();
}

void Tutorial::Update() {
  if (finished_ || currentStep < 0) return;
  waitWhileRiding(heroRiding());
  if (waiting_) return;
  const size_t i = size_t(currentStep);
  const int next = i < nextStep.size() ? nextStep[i] : int(uiButton.size());
  if (!keyboardScheme()) {
    // A button that cannot be seen cannot be tapped: after a moment it is passed over, so the
    // tour never waits on something hidden (a panel that did not open, a missing widget).
    eng::Button* b = i < uiButton.size() ? uiButton[i].get() : nullptr;
    hiddenFor_ = b && b->object().activeInHierarchy() ? 0.0f : hiddenFor_ + eng::Time::unscaledDeltaTime();
    if (hiddenFor_ > kHiddenGrace) {
      hiddenFor_ = 0.0f;
      Click_Button(next);
    }
    return;
  }
  const bool hasControl = i < controls.size() && !controls[i].empty();
  // Nothing on the keyboard for this button: pass over it.
  if (!hasControl || (i < actions_.size() && actions_[i].wasPressedThisFrame())) Click_Button(next);
}

void Tutorial::showKeyHint() {
  // A currentStep of -1 becomes a huge index here; the test for a non-negative step comes before
  // any use of it.
  const size_t i = size_t(currentStep);
  const bool show = keyboardScheme() && currentStep >= 0 && i < keyHints.size() && !keyHints[i].empty();
  if (eng::Object* panel = hintPanel.get()) panel->setActive(show);
  if (eng::Text* t = hintText.get(); t && show) t->setText(keyHints[i]);
}

void Tutorial::Click_Button(int btn) {
  // A rider's press of a tour button (the view or pause on touch) does its own work only: the
  // tour is taken on foot.
  if (finished_ || waiting_) return;
  const int count = int(uiButton.size());
  if (btn == count) {
    finish();
    return;
  }
  if (btn < 0 || btn > count) return;  // a miswired press must not lock every button
  for (size_t i = 0; i < uiButton.size(); ++i) {
    if (eng::Button* b = uiButton[i].get()) b->setInteractable(false);
    setHint(int(i), false);
  }
  currentStep = btn;
  if (eng::Button* b = uiButton[size_t(btn)].get()) b->setInteractable(true);
  setHint(btn, true);
  setPulse(btn, true);
  showKeyHint();
}

void Tutorial::finish() {
  finished_ = true;
  eng::Store::global().setInt(SaveKeys::Tutorial, 1);  // kept by the store's next flush
  const int last = int(uiButton.size()) - 1;
  setPulse(last, false);
  // The step that ends the tour need not be the last button in the list, so both pulses are
  // stopped. This needs currentStep as it was, hence the reset to -1 further down.
  setPulse(currentStep, false);
  unlockEverything(true);
  currentStep = -1;
  object().destroy();
}

void Tutorial::OnDestroy() { actions_.clear(); }
