#pragma once
// The settings panel (in-game pause menu and main menu): the graphics quality drop-down lists
// the engine's quality levels by name, applies the stored choice when the panel first opens and
// stores and applies every new choice.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Dropdown;
}

namespace VeltramSystem {

class SettingsScript : public eng::Behaviour {
public:
  eng::Ref<eng::Dropdown> DropDown_Quality;

  void Start() override;

private:
  void AddQualityOptions();
};

}  // namespace VeltramSystem
