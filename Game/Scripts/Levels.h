#pragma once
// The levels screen: exactly one level is playable (the current mission, "Objective"); picking it
// opens the weather choice, and Next starts a 5-second ad countdown and then the city's loader.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

class Levels : public eng::Behaviour {
public:
  std::vector<eng::Object*> LevelButton;    // first child: state image; second child: lock mark
  std::vector<eng::Object*> WeatherButton;  // each with a PulseAnimation as its highlight
  eng::Object* weatherPanel = nullptr;
  eng::Object* adLoading = nullptr;
  eng::Object* loading = nullptr;
  eng::Object* loadingGarage = nullptr;
  eng::Text* message = nullptr;
  eng::Sprite grey, green;
  bool canShowAd = true;

  void Start() override;

  void SelectLevel(int n);
  void SelectWeather(int w);
  void BackToLevel();
  void Next();
  void Back();
  void UnlokLevels();

private:
  eng::Sequence adCountdown(int seconds);
};
