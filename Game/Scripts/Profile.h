#pragma once
// The profile wizard: privacy page, profile form (name, age, gender), avatar page and country
// page, ending in the main menu. Every choice is stored the moment it is made. Online with ads on,
// a 5-second ad countdown with an interstitial sits between the form and the avatar page and again
// before the main menu.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class InputField;
class Object;
class Text;
}  // namespace eng

class Profile : public eng::Behaviour {
public:
  // 0 privacy, 1 profile form, 2 avatar page, 3 country page, 4 ad countdown, 5 quit confirmation
  std::vector<eng::Object*> Panel;
  eng::InputField* _name = nullptr;
  eng::InputField* age = nullptr;
  std::vector<eng::Object*> GenderSelector;
  std::vector<eng::Object*> GenderPanel;
  std::vector<eng::Object*> DpSelector;
  std::vector<eng::Sprite> Avatar;
  eng::Image* AvatarBox = nullptr;
  std::vector<eng::Object*> FlagSelector;
  std::vector<eng::Sprite> Flag;
  eng::Image* FlagBox = nullptr;
  eng::Text* message = nullptr;
  eng::Object* adText = nullptr;
  eng::Object* adText1 = nullptr;
  bool canShowAd = true;
  bool SceneLoad = false;

  void Start() override;

  void Privacy(const std::string& link);
  void Accept();
  void Exit();
  void Yes();
  void No();
  void Name();
  void SelectAge();
  void SelectGender(int g);
  void ProfileToAvatar();
  void ProfileToPrivacy();
  void SelectAvatar(int a);
  void AvatarToFlag();
  void AvatarToProfile();
  void SelectCountry(int c);
  void FlagToAvatar();
  void FlagToMenu();

private:
  eng::Sequence adCountdown(int seconds);
  bool adsAllowed() const;
  void showAvatar(int a);
};
