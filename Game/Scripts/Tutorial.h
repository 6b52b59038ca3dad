#pragma once
// The first game's tour of the HUD buttons: every button is locked but the one to press next,
// which shows its hint (its first child) and pulses (its ButtonPulse). Each button's press calls
// Click_Button with the step that follows it; the press after the last step stores "Tutorial" = 1,
// unlocks everything and removes the tutorial. A later game finds the key and removes it at once.
//
// With the keyboard scheme the touch buttons are hidden, so each step also names its keyboard or
// mouse control (`controls`, binding paths) and the tutorial shows the step's `keyHints` line in
// `hintText`; pressing that control takes the step. A step without a control is passed over, and
// so is a button that stays hidden (nobody is ever left waiting on it).
//
// The tour is of the on-foot controls: while the hero rides a vehicle it waits, its hint and line
// put away and no step taken (the jump key is the handbrake there, and the on-foot buttons are
// hidden rather than skipped), and carries on where it was once he is on foot again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace eng {
class Button;
class Object;
class Text;
}  // namespace eng

class Tutorial : public eng::Component {
public:
  static constexpr int kFirstStep = 6;
  static constexpr float kHiddenGrace = 1.0f;  // seconds a step's button may stay hidden

  std::vector<eng::Ref<eng::Button>> uiButton;
  // Per button: the step its press leads to (the same numbers the scene wires to Click_Button).
  std::vector<int> nextStep;
  // Per button, for the keyboard scheme: the control that takes its step ("" for none) and the line
  // that asks for it.
  std::vector<std::string> controls;
  std::vector<std::string> keyHints;
  eng::Ref<eng::Text> hintText;
  eng::Ref<eng::Object> hintPanel;  // shown while a keyboard line is asked (holds hintText)

  int currentStep = -1;  // the button to press now; -1 before the start and once finished

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Click_Button(int btn);
  bool waitingForHeroOnFoot() const { return waiting_; }

private:
  bool keyboardScheme() const;
  void setHint(int index, bool shown);
  void setPulse(int index, bool on);
  void showKeyHint();
  void finish();
  void unlockEverything(bool keepLastPulse);
  // Puts the step's hint and line away while the hero rides, and back once he is on foot.
  void waitWhileRiding(bool riding);
  std::vector<eng::InputAction> actions_;
  bool finished_ = false;
  float hiddenFor_ = 0.0f;
  bool waiting_ = false;
  bool hintWasShown_ = false;  // the step's hint bubble, as it was when the wait began
};
