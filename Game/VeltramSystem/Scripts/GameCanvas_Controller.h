#pragma once
// The in-game HUD. Its panels and widgets come with the HUD work; the operations the hero calls
// exist already so that their callers are final.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Texture;
}

namespace VeltramSystem {

class GameCanvas_Controller : public eng::Behaviour {
public:
  static GameCanvas_Controller* instance;
  bool isPaused = false;
  eng::Ref<eng::Object> Panel_Inventory;

  void Awake() override { publishInstance(instance); }

  void Update_Health_Bar();
  void Update_Text_Coin();
  void Update_ProfileDetails(const std::string& name, const std::shared_ptr<eng::Texture>& profileImage);
  void ShowInteractionText(const std::string& text);
  void HideInteractionText(bool forRiding);
  void Show_Damage_Effect();
  // The game-over sequence, started by the hero's death on this component.
  eng::Sequence ShowGameOverPanel();
};

}  // namespace VeltramSystem
