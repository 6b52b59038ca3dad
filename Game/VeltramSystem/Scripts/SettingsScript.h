#pragma once
// The settings panel of the main menu and of the in-game pause menu: graphics quality, camera
// sensitivity and overall volume, each stored the moment it changes.
//
// "QualitySetting" holds an engine quality level (-1: no choice yet). A drop-down that the scene
// fills with options of its own keeps them in front of the engine's levels; such an option names
// no level, so choosing it changes nothing, and a stored level the engine does not have is treated
// as no choice.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Dropdown;
class Slider;
}  // namespace eng

namespace VeltramSystem {

class SettingsScript : public eng::Behaviour {
public:
  eng::Ref<eng::Slider> Slider_Mouse;
  eng::Ref<eng::Dropdown> DropDown_Quality;
  eng::Ref<eng::Slider> Slider_SoundFX;

  void Start() override;

  void AddQualityOptions();
  void GetMouseSlider();
  void GetMusicToggle();

  // Options of the scene's own in front of the engine's levels.
  int leadingOptions() const { return leading_; }

private:
  int leading_ = 0;
};

}  // namespace VeltramSystem
