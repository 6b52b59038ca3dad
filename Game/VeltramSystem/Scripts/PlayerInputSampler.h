#pragma once
// The one place where devices become the player's controls: the key, mouse and gamepad bindings,
// the on-screen joystick, the touchpad and the pedals are read here once per frame, before any
// behaviour runs, into the scene's PlayerInput. A scene system, so it lives and dies with the
// scene; whoever reads the controls asks for it in Awake so the first frame is sampled too.
#include <memory>

#include "Game/VeltramSystem/Scripts/GameplayKeys.h"
#include "Game/VeltramSystem/Scripts/PlayerInput.h"
#include "engine/core/SceneSystem.h"

namespace eng {
class Component;
class Scene;
}  // namespace eng

namespace VeltramSystem {

class PlayerInputSampler : public eng::SceneSystem {
public:
  explicit PlayerInputSampler(eng::Scene& scene);
  ~PlayerInputSampler() override;

  // The scene's sampler (created on first use) and its value of this frame.
  static PlayerInputSampler& of(eng::Scene& scene);
  static const PlayerInput& of(const eng::Component& reader);

  // Binds the keyboard side of the buttons to `keys` (the pad and mouse bindings stay).
  void bind(const GameplayKeys& keys);
  const PlayerInput& input() const { return input_; }

  // Takes this frame's controls.
  void beforeBehaviours() override;
  // The controls as the devices and widgets hold them now.
  PlayerInput sample() const;

private:
  struct Actions;
  std::unique_ptr<Actions> actions_;
  PlayerInput input_;
};

}  // namespace VeltramSystem
