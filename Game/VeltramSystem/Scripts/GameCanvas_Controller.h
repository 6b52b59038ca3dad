#pragma once
// The in-game HUD: every panel, button, bar and text of the city's screen overlay, the small
// show/hide operations the hero, vehicles, inventory, doors, clock and tutorial call, and the
// overlay states of the game scene (playing, paused, settings, inventory, game over), which
// freeze and resume game time. It also drives the pause and inventory keys and asks the ad
// manager for banners and interstitials at fixed moments. The widgets are made by the scene
// (scenes/Hud.h); the code only shows, hides and fills them.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Image;
class Object;
class Slider;
class Text;
class Texture;
}  // namespace eng

namespace VeltramSystem {

class GameCanvas_Controller : public eng::Behaviour {
public:
  // How long the ad-loading panel stays before the pause panel or the game-over panel (real time).
  static constexpr float kAdLoadingSeconds = 2.0f;
  static constexpr float kGameOverDelaySeconds = 2.0f;
  static constexpr float kWarningSeconds = 1.5f;
  static constexpr float kDamageFlashSeconds = 0.5f;
  static constexpr float kSleepingSeconds = 10.0f;
  static constexpr float kDamageShakeImpulse = 0.25f;

  eng::Ref<eng::Object> Panel_Map;
  eng::Ref<eng::Object> Panel_Inventory;
  eng::Ref<eng::Image> Image_Health;
  eng::Ref<eng::Text> Text_Coin;
  eng::Ref<eng::Object> Text_Name;  // a panel carrying the name's text
  eng::Ref<eng::Image> Image_Profile;
  eng::Ref<eng::Object> Panel_Warning;
  eng::Ref<eng::Object> Panel_Objective_Warning;  // its first child carries the text
  eng::Ref<eng::Image> Image_Damage;
  glm::vec4 Damage_Effect_Color{1.0f, 0.0f, 0.0f, 0.5f};
  eng::Ref<eng::Object> Joystick;
  eng::Ref<eng::Object> Button_Hit;
  eng::Ref<eng::Object> CharacterPanel;
  eng::Ref<eng::Object> VehiclePanel;
  eng::Ref<eng::Object> HelicopterPanel;
  eng::Ref<eng::Object> AeroplanePanel;
  eng::Ref<eng::Object> Button_Interact;
  static GameCanvas_Controller* instance;
  bool isPaused = false;
  eng::Ref<eng::Object> Panel_AdLoading;
  eng::Ref<eng::Object> Panel_Pause;
  eng::Ref<eng::Object> Panel_Menu;
  eng::Ref<eng::Object> Panel_GameOver;
  eng::Ref<eng::Object> Button_Pause;
  eng::Ref<eng::Object> Panel_Settings;
  eng::Ref<eng::Slider> slider_Propeller;
  eng::Ref<eng::Slider> Slider_EnginePower;
  eng::Ref<eng::Text> InteractionText;
  eng::Ref<eng::Object> Button_BaseballBat;
  eng::Ref<eng::Object> Button_Pistol;
  eng::Ref<eng::Object> Button_Uzi;
  eng::Ref<eng::Image> Image_Sleeping;
  eng::Ref<eng::Object> Crosshair;  // shown while the camera aims
  bool canShowHand = true;

  // Called by other components.
  void Update_Health_Bar();
  void Update_Text_Coin();
  void Update_ProfileDetails(const std::string& name, const std::shared_ptr<eng::Texture>& profileImage);
  void ShowInteractionText(const std::string& text);
  void HideInteractionText(bool forRiding);
  void Show_Warning(const std::string& text);
  void Show_Locked_Warning();
  void Show_Damage_Effect();
  // Started as a timed sequence by the clock's sleep.
  eng::Sequence SleepingEffect();
  void Show_Button_Weapon(WeaponType type);
  void Show_Button_Hit();
  void Hide_Button_Hit();
  void Show_Button_WeaponInOut();
  void Hide_Button_WeaponInOut();
  void Configure_For_PCConsole();
  void Configure_For_Mobile();
  void Hide_UI_For_Vehicle();
  void Show_UI_For_Vehicle();
  void UpdateMotorSlider(float EnginePower);
  void Show_GameOver();
  // The game-over sequence, started by the hero's death on this component.
  eng::Sequence ShowGameOverPanel();

  // Bound to the display's own controls.
  void Click_ButtonPause();
  void Click_Pause();
  void Click_Continue();
  void Click_Settings();
  void Click_Close_Settings();
  void Click_Menu();
  void Click_No();
  void Click_BacktoMenu();
  void Click_Next();
  void Click_Restart();
  void Click_CloseInventory();
  void Show_Inventory();
  void Click_GetWeapon(int i);
  void Click_Interact_Button();
  void Click_Hit_Button();
  void Click_Button_WeaponInOut();
  void Click_Button_Jump();
  void Click_Button_AirJump();
  void Change_Engine();
  void Propeller_Height_Update();

  // The pause-menu sequence is still waiting to show the pause panel.
  bool pauseMenuPending() const;

  void Awake() override;
  void Start() override;
  void Update() override;

private:
  // The game events the HUD shows (GameEvents.h), heard for as long as it lives.
  void listenToPlay();
  eng::Sequence pauseMenu();
  eng::Sequence clearDamageFlash();
  eng::Sequence hideAfter(eng::Ref<eng::Object> panel, float seconds);
  void keyboardShortcuts();
  void gamepadShortcuts();

  eng::SequenceId pauseMenu_ = 0;
  eng::SequenceId warningHide_ = 0;
  eng::SequenceId lockedWarningHide_ = 0;
};

}  // namespace VeltramSystem
