#pragma once
// Settings players of the genre expect beyond the menus' own: the keyboard keys of the actions
// (remapped and reset), the gamepad's look sensitivity and stick dead zone, and a render scale
// for slow machines. Each reader clamps what it finds to a value the game can use.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace VeltramSystem {
class GameManager;
}
namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace ExtraSettings {

// The remappable actions in the order the settings list them, with the GameManager field each sets.
const std::vector<std::string>& Actions();
// The key stored for `action`, or `fallback` when none (or an unknown name) is stored.
eng::Key KeyFor(const std::string& action, eng::Key fallback);
// Stores `key` for `action`; an action that held it before takes the action's old key (a key is
// never bound twice).
void Remap(const std::string& action, eng::Key key, eng::Key current);
void ResetKeys();
// Escape, Enter and the weapon digits belong to the menus and the HUD: no action takes them.
bool Assignable(eng::Key key);
// Sets the game manager's keys from the store (before it builds its actions).
void ApplyKeyBindings(VeltramSystem::GameManager& gm);
eng::Key DefaultKey(const std::string& action);

float PadLookSensitivity();  // 0.2 .. 3
float PadDeadZone();         // 0 .. 0.5
float RenderScale();         // 0.5 .. 1
// Whether the camera comes round behind a moving vehicle by itself (on unless switched off).
bool CameraFollowsVehicles();
void SetCameraFollowsVehicles(bool on);
// Gives the stored render scale to the renderer (at start-up and when the setting moves).
void ApplyRenderScale();
// A look stick value with the dead zone cut out (rescaled to start at 0) and the sensitivity applied.
glm::vec2 ShapeStick(glm::vec2 stick);

}  // namespace ExtraSettings

// The settings page for the above: one button per action showing its key (press it, then a key),
// a reset, and the three sliders.
class ExtraSettingsPanel : public eng::Behaviour {
public:
  struct Row {
    std::string action;
    eng::Text* keyText = nullptr;
  };
  std::vector<Row> rows;
  eng::Slider* Slider_PadLook = nullptr;
  eng::Slider* Slider_DeadZone = nullptr;
  eng::Slider* Slider_RenderScale = nullptr;
  eng::Text* cameraFollowText = nullptr;  // the toggle's caption, "ON" or "OFF"

  void Start() override;
  void Update() override;
  void Listen(int row);  // the next key pressed becomes the row's key (Escape cancels)
  void ResetKeys();
  void ToggleCameraFollow();
  int listening() const { return listening_; }
  // While a row waits for its key, the menus' own key handling stands aside.
  static bool capturingKeys();
  void OnDisable() override;

private:
  void refresh();
  void setListening(int row);
  int listening_ = -1;
  std::int64_t listenFrame_ = -1;
};
