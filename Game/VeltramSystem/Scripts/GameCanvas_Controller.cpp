#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"

namespace VeltramSystem {

GameCanvas_Controller* GameCanvas_Controller::instance = nullptr;

void GameCanvas_Controller::Update_Health_Bar() {}
void GameCanvas_Controller::Update_Text_Coin() {}
void GameCanvas_Controller::Update_ProfileDetails(const std::string&, const std::shared_ptr<eng::Texture>&) {}
void GameCanvas_Controller::ShowInteractionText(const std::string&) {}
void GameCanvas_Controller::HideInteractionText(bool) {}
void GameCanvas_Controller::Show_Damage_Effect() {}
eng::Sequence GameCanvas_Controller::ShowGameOverPanel() { co_return; }

}  // namespace VeltramSystem
