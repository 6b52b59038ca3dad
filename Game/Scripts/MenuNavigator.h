#pragma once
// Keyboard and gamepad use of a menu canvas: arrows, the d-pad or the left stick move a highlight
// between the buttons a press could reach now (not those under a dialog), Enter, Space or the
// south button press it, and Escape or the east button press the screen's way back. While a text
// field is being edited the keys belong to it.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class MenuNavigator : public eng::Behaviour {
public:
  // Buttons that mean "back" on the screens, tried in order.
  std::vector<std::string> backButtons = {"Ok", "Click_Ok", "Click_No", "No", "closeButton", "Click_Close_Settings",
                                          "SettingsBack", "BackToLevel", "AvatarToProfile", "FlagToAvatar",
                                          "ProfileToPrivacy", "Close_MoreSettings", "Back"};

  void Awake() override;
  void Update() override;

  eng::Button* focused() const { return focused_; }

private:
  std::vector<eng::Button*> reachable() const;
  void move(glm::vec2 direction, const std::vector<eng::Button*>& buttons);

  eng::Button* focused_ = nullptr;
  eng::Image* highlight_ = nullptr;
  float stickHeld_ = 0.0f;
};
