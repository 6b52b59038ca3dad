#pragma once
// The panel menu: music and click volume sliders, settings, a rate-us link, quitting, and Play,
// which opens the modes screen. Its start marks that the player came through it (fromMenu), so
// the modes screen's Back returns here.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Object;
class Slider;
}  // namespace eng

class Menu : public eng::Behaviour {
public:
  std::vector<eng::Object*> Panel;  // 0 main, 1 settings, 2 quit confirmation, 3 garage panel
  eng::Slider* musicSlider = nullptr;
  eng::Slider* soundSlider = nullptr;
  static bool fromMenu;
  std::string packageName = "com.veltram.city";

  void Start() override;

  void Play();
  void Garage();
  void Settings();
  void SettingsBack();
  void No();
  void Exit();
  void Yes();
  void RateUs();
  void Open_URL(const std::string& link);
  void MusicVolume();
  void SoundVolume();
};
