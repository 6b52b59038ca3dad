#pragma once
// The skin shop: browse the hero's skins on the turntable, buy them with coins, earn 500 coins by
// watching a rewarded ad, and confirm an owned skin before the level selection. The chosen skin
// reaches the city through the hero's shared material (GangsterMat).
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Object;
class Text;
class Texture;
}  // namespace eng

class Garage : public eng::Behaviour {
public:
  // 0 garage, 1 not enough coins, 2 purchase done, 3 rewarded-ad failure, 4 ad countdown
  std::vector<eng::Object*> Panel;
  std::vector<eng::Object*> Selector;
  std::vector<int> SkinPrice;
  eng::Text* CashInHand = nullptr;
  eng::Text* InfoText = nullptr;
  eng::Text* message = nullptr;
  eng::Object* BuyButton = nullptr;
  eng::Object* SelectButton = nullptr;
  eng::Object* Gangster = nullptr;
  std::shared_ptr<eng::Material> GangsterMat;
  std::vector<std::shared_ptr<eng::Texture>> GangsterSkin;

  void Start() override;

  void ChangeSkin(int skinIndex);
  void Buy();
  void Ok();
  void SelectSkin();
  void WatchRewardedVideo();
  void Back();
  void SetSkin();

  // The selected skin, kept inside the skin arrays.
  int selected() const;

private:
  eng::Sequence adCountdown(int seconds);
  void showTexture(int skin);
  bool owned(int skin) const;
};
