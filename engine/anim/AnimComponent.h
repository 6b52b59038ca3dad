#pragma once
// Base of the components the animation system advances (animators, clip players): they join
// their scene's AnimatorSystem while enabled and active, and leave it when switched off.
#include "engine/core/Component.h"

namespace eng {

class AnimatorSystem;

enum class AnimUpdateMode {
  Scaled,    // game time: stops while the game is frozen
  Unscaled,  // real time: menus and panels shown over a frozen game
};

class AnimComponent : public Behaviour {
public:
  AnimUpdateMode updateMode = AnimUpdateMode::Scaled;

  // Advances by `seconds` (already chosen for the update mode). Called by the system.
  virtual void advance(float seconds) = 0;

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class AnimatorSystem;
  AnimatorSystem* system_ = nullptr;
};

}  // namespace eng
