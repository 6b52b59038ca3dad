#pragma once
// The main menu's controller: the main panel, settings and quit dialogs, the coin counter, the
// rewarded coin bonus, sharing the game, and the loading sequence of a new game (through the
// garage) or of Continue (straight into the city).
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Image;
class Object;
class Text;
struct SceneLoad;
}  // namespace eng

namespace VeltramSystem {

class MainMenuCanvas : public eng::Behaviour {
public:
  std::string SceneName_GamePlay;
  eng::Object* Panel_MainMenu = nullptr;
  eng::Object* Panel_Settings = nullptr;
  eng::Object* Panel_Exit = nullptr;
  eng::Object* Panel_Error = nullptr;
  eng::Object* Panel_Loading = nullptr;
  eng::Image* image_Progress = nullptr;
  eng::Text* text_Progress = nullptr;
  eng::Object* ButtonContinue = nullptr;
  float progress = 0.0f;
  std::shared_ptr<eng::SceneLoad> asyncLoad;
  std::string shareMessage = "I am playing this awesome game! Try it now!";
  std::string playStoreLink = "https://play.google.com/store/apps/details?id=com.veltram.city";
  eng::Text* totalCoins = nullptr;

  void Start() override;

  void Click_PlayGame();
  void Click_Continue();
  void Click_Start();
  void Click_Settings();
  void Click_Close_Settings();
  void Click_Exit();
  void Click_No();
  void Click_Yes();
  void WatchRewardedVideo();
  void Click_Ok();
  void OpenLink(const std::string& link);
  void ShareGame();

  void refreshCoins();

private:
  eng::Sequence loadingSequence(int type);
  bool loadingStarted_ = false;
};

}  // namespace VeltramSystem
