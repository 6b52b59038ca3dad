/*
 * Shows, hides and fills the widgets of the in-game overlay, and moves the game between playing
 * and its frozen states. Changes arrive in three ways: game events subscribed in Awake, operations
 * called directly or by name, and keys or pad buttons polled in Update. Pausing, the inventory and
 * game over set the time scale to 0, so the delayed steps of pause and game over wait in real
 * time. A dead hero blocks pausing, continuing and opening the inventory while the game-over
 * sequence runs.
 */
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"

#include <cmath>
#include <string_view>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

// Null until Awake publishes the HUD, so code that may run earlier or in a scene without one has
// to check it, as GameManager::Start does.
GameCanvas_Controller* GameCanvas_Controller::instance = nullptr;

// The names under which the HUD's operations can be called without a compile-time link. A string
// changed here has to change wherever it is used, since the compiler cannot check the match.
static const eng::OperationRegistrar<GameCanvas_Controller> kHudOps{
    {"Update_Health_Bar", &GameCanvas_Controller::Update_Health_Bar},
    {"Update_Text_Coin", &GameCanvas_Controller::Update_Text_Coin},
    {"ShowInteractionText", &GameCanvas_Controller::ShowInteractionText},
    {"Show_Warning", &GameCanvas_Controller::Show_Warning},
    {"Show_Locked_Warning", &GameCanvas_Controller::Show_Locked_Warning},
    {"Show_Damage_Effect", &GameCanvas_Controller::Show_Damage_Effect},
    {"Show_Button_Weapon",
     std::function<void(GameCanvas_Controller&, const eng::OpArg&)>([](GameCanvas_Controller& c, const eng::OpArg& a) {
       // An argument that holds no int is ignored. An int with no matching weapon button ends in
       // the default case of Show_Button_Weapon.
       if (auto* i = std::get_if<int>(&a)) c.Show_Button_Weapon(WeaponType(*i));
     })},
    {"Show_Button_Hit", &GameCanvas_Controller::Show_Button_Hit},
    {"Hide_Button_Hit", &GameCanvas_Controller::Hide_Button_Hit},
    {"Show_Button_WeaponInOut", &GameCanvas_Controller::Show_Button_WeaponInOut},
    {"Hide_Button_WeaponInOut", &GameCanvas_Controller::Hide_Button_WeaponInOut},
    {"Configure_For_PCConsole", &GameCanvas_Controller::Configure_For_PCConsole},
    {"Configure_For_Mobile", &GameCanvas_Controller::Configure_For_Mobile},
    {"Hide_UI_For_Vehicle", &GameCanvas_Controller::Hide_UI_For_Vehicle},
    {"Show_UI_For_Vehicle", &GameCanvas_Controller::Show_UI_For_Vehicle},
    {"UpdateMotorSlider", &GameCanvas_Controller::UpdateMotorSlider},
    {"Show_GameOver", &GameCanvas_Controller::Show_GameOver},
    {"Click_ButtonPause", &GameCanvas_Controller::Click_ButtonPause},
    {"Click_Pause", &GameCanvas_Controller::Click_Pause},
    {"Click_Continue", &GameCanvas_Controller::Click_Continue},
    {"Click_Settings", &GameCanvas_Controller::Click_Settings},
    {"Click_Close_Settings", &GameCanvas_Controller::Click_Close_Settings},
    {"Click_Menu", &GameCanvas_Controller::Click_Menu},
    {"Click_No", &GameCanvas_Controller::Click_No},
    {"Click_BacktoMenu", &GameCanvas_Controller::Click_BacktoMenu},
    {"Click_Next", &GameCanvas_Controller::Click_Next},
    {"Click_Restart", &GameCanvas_Controller::Click_Restart},
    {"Click_CloseInventory", &GameCanvas_Controller::Click_CloseInventory},
    {"Show_Inventory", &GameCanvas_Controller::Show_Inventory},
    {"Click_GetWeapon", &GameCanvas_Controller::Click_GetWeapon},
    {"Click_Interact_Button", &GameCanvas_Controller::Click_Interact_Button},
    {"Click_Hit_Button", &GameCanvas_Controller::Click_Hit_Button},
    {"Click_Button_WeaponInOut", &GameCanvas_Controller::Click_Button_WeaponInOut},
    {"Click_Button_Jump", &GameCanvas_Controller::Click_Button_Jump},
    {"Click_Button_AirJump", &GameCanvas_Controller::Click_Button_AirJump},
    {"Change_Engine", &GameCanvas_Controller::Change_Engine},
    {"Propeller_Height_Update", &GameCanvas_Controller::Propeller_Height_Update},
};

namespace {

HeroController* hero() { return HeroController::instance; }

// Without a game manager the HUD behaves as on a keyboard: text prompts, cursor locking, no touch
// buttons.
bool keyboard() {
  GameManager* gm = GameManager::Instance;
  return !gm || gm->controllerType == ControllerType::KeyboardMouse;
}

// Asks about the whole chain of parents, so a panel switched on under a hidden parent does not
// count as shown. An empty reference counts as not shown.
bool shown(const eng::Ref<eng::Object>& o) { return o && o->activeInHierarchy(); }
// Empty references are skipped, so a scene may leave out widgets without every caller checking for
// them.
void setShown(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
template <class T>
void setShown(const eng::Ref<T>& c, bool on) {
  // Switches the object that carries the component, and with it everything below that object, not
  // just the component.
  if (c) c->object().setActive(on);
}

// Play: captured and hidden. Panels: free and visible.
void lockCursor() {
  eng::Input::setCursorLocked(true);
  eng::Input::setCursorVisible(false);
}
void freeCursor() {
  eng::Input::setCursorLocked(false);
  eng::Input::setCursorVisible(true);
}

// The HUD asks and ignores the outcome; the ad manager decides whether anything is shown.
AdsManager* ads() { return AdsManager::Instance(); }

void playClickSound() { PlayMenuClick(); }

// The hero can no longer play: pausing or unfreezing now would run the game behind the
// game-over screen.
bool heroDead() { return hero() && hero()->Health <= 0; }

// The aircraft being flown, reached through the hero's back references (its operations by name,
// as the hero's attack reaches its missiles).
void airplaneEngineLevel(int power) {
  // Does nothing without a hero or while he has no current airplane, so the slider can stay bound
  // all the time.
  if (HeroController* h = hero())
    if (eng::Component* plane = h->currentAirplaneController.get()) eng::Operations::call(*plane, "EngineLevel", power);
}
void helicopterMotor(float power) {
  if (HeroController* h = hero())
    if (eng::Component* heli = h->currentHelicopterController.get()) eng::Operations::call(*heli, "MotorUpdate", power);
}

// Parts of the game that land after the HUD. Until then these calls have no effect, except
// where the HUD can find the widget in its own canvas.
//  - The big map belongs to the map manager (its Panel_Map, named "Panel_BigMap" in the scene).
bool bigMapShown() { return eng::World::current().find("Panel_BigMap") != nullptr; }
//  - The draw/put-away button belongs to the inventory; the scene puts it on this canvas.
eng::Object* weaponInOutButton(eng::Object& hud) { return hud.findBelow("Button_WeaponInOut"); }
//  - The inventory rebuilds its panel when it opens.
void refreshInventory() {
  if (InventoryManager* inventory = InventoryManager::Instance) inventory->RefreshTheItems();
}

}  // namespace

void GameCanvas_Controller::Awake() {
  publishInstance(instance);
  PlayerInputSampler::of(scene());  // the pad's game-over answers work with or without a game manager
  listenToPlay();
}

// The handlers capture `this`; subscribing with *this as the owner ties them to the HUD's
// lifetime. Those for coins and health ignore the event's figures and read the current ones, so
// the same methods also serve for the first display in Start.
void GameCanvas_Controller::listenToPlay() {
  eng::EventHub& events = eng::World::current().events();
  events.subscribe<WeaponOwned>(*this, [this](const WeaponOwned& e) { Show_Button_Weapon(e.weapon); });
  events.subscribe<CoinsChanged>(*this, [this](const CoinsChanged&) { Update_Text_Coin(); });
  events.subscribe<HeroHealthChanged>(*this, [this](const HeroHealthChanged&) { Update_Health_Bar(); });
  events.subscribe<HeroHit>(*this, [this](const HeroHit& e) {
    // The killing hit also goes on to the bar and the flash below: the sequence only starts its
    // delay here and shows nothing yet.
    if (e.killed) {
      HideInteractionText(false);
      startSequence(ShowGameOverPanel());
    }
    Update_Health_Bar();
    Show_Damage_Effect();
  });
  // Takes the prompt down only if it belongs to the person who turned; a prompt for something else
  // the hero stands at stays.
  events.subscribe<PersonTurnedHostile>(*this, [this](const PersonTurnedHostile& e) {
    if (HeroController* h = hero(); h && h->InteractedItem.get() == e.person) HideInteractionText(false);
  });
}

// Events report changes only, so the opening health and coins have to be drawn once here. The
// pause button is for touch play; a keyboard has its own pause key.
void GameCanvas_Controller::Start() {
  Update_Health_Bar();
  Update_Text_Coin();
  setShown(Button_Pause, !keyboard());
  ads()->HideQuendoBannerRectangle();
}

void GameCanvas_Controller::Update() {
  bool aiming = AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode && !isPaused;
  // Compares first, so the crosshair's object is switched only when aiming starts or ends and not
  // on each frame.
  if (shown(Crosshair) != aiming) setShown(Crosshair, aiming);
  if (!keyboard()) return;
  keyboardShortcuts();
  gamepadShortcuts();
}

void GameCanvas_Controller::keyboardShortcuts() {
  // Without a manager the controls are an empty input anyway. The pad's game-over buttons are read
  // separately and still work.
  if (!GameManager::Instance) return;
  const PlayerInput& in = GameManager::Controls();
  if (in.pause.pressed) {
    // The pause key closes the topmost thing first: settings, then the inventory, and only with
    // neither open does it toggle the pause. Pressed in the inventory, it therefore returns to
    // play instead of opening the pause menu.
    if (shown(Panel_Settings)) Click_Close_Settings();
    else if (!shown(Panel_Inventory)) isPaused ? Click_Continue() : Click_Pause();
    else Click_CloseInventory();
  } else if (!isPaused && in.inventory.pressed && !bigMapShown()) {  // the scan only on a key press
    shown(Panel_Inventory) ? Click_CloseInventory() : Show_Inventory();
  }
}

// A gamepad has no pointer for the game-over buttons: A restarts, B goes back to the menu.
void GameCanvas_Controller::gamepadShortcuts() {
  if (!shown(Panel_GameOver)) return;
  const PlayerInput& in = PlayerInputSampler::of(*this);
  // Their hint only makes sense with a pad plugged in.
  if (eng::Object* hint = Panel_GameOver->find("Card/PadHint"); hint && hint->activeSelf() != in.padConnected)
    hint->setActive(in.padConnected);
  // If both buttons go down in the same frame, restarting wins.
  if (in.padConfirm.pressed) Click_Restart();
  else if (in.padBack.pressed) Click_BacktoMenu();
}

// --- Called by other components.

void GameCanvas_Controller::Update_Health_Bar() {
  HeroController* h = hero();
  if (!h || !Image_Health) return;
  // The fill is a fraction: 30 of 120 health gives 0.25. The cast keeps the division in floating
  // point, and a total of 0 shows an empty bar instead of dividing by zero.
  Image_Health->setFillAmount(h->TotalHealth > 0.0f ? float(h->Health) / h->TotalHealth : 0.0f);
}

void GameCanvas_Controller::Update_Text_Coin() {
  // Reads the stored amount; CoinsChanged is published after storing, so the new total is already
  // there.
  if (Text_Coin) Text_Coin->setText(std::to_string(StoredNumbers::Coins()));
}

void GameCanvas_Controller::Update_ProfileDetails(const std::string& name,
                                                  const std::shared_ptr<eng::Texture>& profileImage) {
  if (Text_Name)
    if (auto* t = Text_Name->getComponentInChildren<eng::Text>(true)) t->setText(name);
  // No picture keeps the scene's own placeholder.
  if (Image_Profile && profileImage) {
    Image_Profile->sprite = eng::Sprite(profileImage);
    Image_Profile->color = glm::vec4(1.0f);  // the placeholder's tint would darken the face
  }
}

// Only the keyboard prompt uses the text. In touch play the hand button stands for any
// interaction, and canShowHand can hold it back.
void GameCanvas_Controller::ShowInteractionText(const std::string& text) {
  if (keyboard()) {
    if (!InteractionText) return;
    InteractionText->setText(text);
    setShown(InteractionText, true);
  } else if (canShowHand) {
    setShown(Button_Interact, true);
  }
}

// `forRiding` matters only in touch play; the keyboard text goes away in both cases.
void GameCanvas_Controller::HideInteractionText(bool forRiding) {
  if (keyboard()) {
    if (!InteractionText) return;
    InteractionText->setText("");
    setShown(InteractionText, false);
  } else if (!forRiding) {
    // A rider keeps the button: the same press gets him off again.
    setShown(Button_Interact, false);
  }
}

void GameCanvas_Controller::Show_Warning(const std::string& text) {
  eng::Object* panel = Panel_Objective_Warning.get();
  if (!panel) return;
  panel->setActive(true);
  if (eng::Object* first = panel->child(0))
    if (auto* t = first->getComponent<eng::Text>()) t->setText(text);
  // Restarts the countdown for the new text. With warnings at 0 s and 1 s, the first timer would
  // otherwise hide the second text at 1.5 s, after half a second; now it stays until 2.5 s.
  stopSequence(warningHide_);
  warningHide_ = startSequence(hideAfter(Panel_Objective_Warning, kWarningSeconds));
}

void GameCanvas_Controller::Show_Locked_Warning() {
  if (!Panel_Warning) return;
  Panel_Warning->setActive(true);
  // This panel has its own timer id, so an objective warning and a locked warning shown together
  // do not cut each other short.
  stopSequence(lockedWarningHide_);
  lockedWarningHide_ = startSequence(hideAfter(Panel_Warning, kWarningSeconds));
}

// The reference is taken by value because the sequence outlives the call that started it. If the
// panel is gone by then, the reference is empty and setShown skips it.
eng::Sequence GameCanvas_Controller::hideAfter(eng::Ref<eng::Object> panel, float seconds) {
  co_await eng::Wait(seconds);
  setShown(panel, false);
}

void GameCanvas_Controller::Show_Damage_Effect() {
  if (Image_Damage) Image_Damage->color = glm::vec4(0.0f);
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) cam->fCamShakeImpulse = kDamageShakeImpulse;
  if (Image_Damage) Image_Damage->color = Damage_Effect_Color;
  // Every hit starts its own reset; an earlier one still clears the flash at its own time.
  startSequence(clearDamageFlash());
}

// With hits at 0 s and 0.3 s, the first reset clears the tint at 0.5 s, so the second flash lasts
// 0.2 s. The second reset at 0.8 s then finds it already clear.
eng::Sequence GameCanvas_Controller::clearDamageFlash() {
  co_await eng::Wait(kDamageFlashSeconds);
  if (Image_Damage) Image_Damage->color = glm::vec4(0.0f);
}

eng::Sequence GameCanvas_Controller::SleepingEffect() {
  setShown(Image_Sleeping, true);
  co_await eng::Wait(kSleepingSeconds);
  setShown(Image_Sleeping, false);
}

// Buttons are only ever added here, one for each owned weapon, so repeated events for the same
// weapon change nothing. Types without a button fall to the default.
void GameCanvas_Controller::Show_Button_Weapon(WeaponType type) {
  switch (type) {
    case WeaponType::Uzi: setShown(Button_Uzi, true); break;
    case WeaponType::Pistol: setShown(Button_Pistol, true); break;
    case WeaponType::BaseballBat: setShown(Button_BaseballBat, true); break;
    default: break;
  }
}

// Showing is limited to touch play, while hiding works under either control scheme, so callers
// need not know which one is active.
void GameCanvas_Controller::Show_Button_Hit() {
  if (!keyboard()) setShown(Button_Hit, true);
}

void GameCanvas_Controller::Hide_Button_Hit() { setShown(Button_Hit, false); }

void GameCanvas_Controller::Show_Button_WeaponInOut() {
  if (keyboard()) return;
  if (eng::Object* b = weaponInOutButton(object())) b->setActive(true);
}

void GameCanvas_Controller::Hide_Button_WeaponInOut() {
  if (eng::Object* b = weaponInOutButton(object())) b->setActive(false);
}

// Takes away the touch controls. GameManager::Start calls this when the scheme is not Mobile.
void GameCanvas_Controller::Configure_For_PCConsole() {
  setShown(CharacterPanel, false);
  setShown(Button_Interact, false);
  Hide_Button_WeaponInOut();
}

void GameCanvas_Controller::Configure_For_Mobile() { setShown(CharacterPanel, true); }
void GameCanvas_Controller::Hide_UI_For_Vehicle() { setShown(CharacterPanel, false); }
void GameCanvas_Controller::Show_UI_For_Vehicle() { setShown(CharacterPanel, true); }

void GameCanvas_Controller::UpdateMotorSlider(float EnginePower) {
  if (slider_Propeller) slider_Propeller->setValue(EnginePower);
}

void GameCanvas_Controller::Show_GameOver() { startSequence(ShowGameOverPanel()); }

// Runs in two real-time steps: 2 s after the death the game freezes behind the ad-loading panel,
// and at 4 s the game-over panel replaces it. Until the freeze the game keeps running, which is
// why the guards elsewhere test heroDead as well as this panel.
eng::Sequence GameCanvas_Controller::ShowGameOverPanel() {
  co_await eng::WaitRealtime(kGameOverDelaySeconds);  // the death animation plays meanwhile
  eng::Time::setTimeScale(0.0f);
  setShown(Panel_AdLoading, true);
  setShown(Panel_Map, false);
  if (keyboard()) freeCursor();
  ads()->ShowBannerRectangle();
  // Has to be a real-time wait: the time scale is 0 by now.
  co_await eng::WaitRealtime(kAdLoadingSeconds);
  setShown(Panel_AdLoading, false);
  setShown(Panel_GameOver, true);
  ads()->ShowInterstitial();
}

// --- The display's own controls.

void GameCanvas_Controller::Click_ButtonPause() { isPaused ? Click_Continue() : Click_Pause(); }

void GameCanvas_Controller::Click_Pause() {
  // Both tests are needed: the panel appears only about 4 s after the death, and heroDead covers
  // the time before it.
  if (shown(Panel_GameOver) || heroDead()) return;
  freeCursor();
  eng::Time::setTimeScale(0.0f);
  isPaused = true;
  setShown(Panel_AdLoading, true);
  setShown(Panel_Map, false);
  // Stops a sequence left from an earlier press, so at most one is waiting to open the pause panel
  // and ask for an interstitial.
  stopSequence(pauseMenu_);
  pauseMenu_ = startSequence(pauseMenu());
  playClickSound();
  ads()->ShowBannerRectangle();
}

// Time is already frozen when this starts, so it waits in real time. Click_Continue can stop it
// during those 2 s, and then neither the panel nor the interstitial comes.
eng::Sequence GameCanvas_Controller::pauseMenu() {
  co_await eng::WaitRealtime(kAdLoadingSeconds);
  setShown(Panel_AdLoading, false);
  setShown(Panel_Pause, true);
  ads()->ShowInterstitial();
}

// The id stays set after the sequence has finished, so a nonzero id alone does not mean that it is
// still waiting.
bool GameCanvas_Controller::pauseMenuPending() const { return pauseMenu_ != 0 && isSequenceRunning(pauseMenu_); }

void GameCanvas_Controller::Click_Continue() {
  if (heroDead()) return;
  // A pause-menu sequence still waiting would put the pause panel and an interstitial over the
  // running game.
  if (pauseMenuPending()) {
    stopSequence(pauseMenu_);
    // The stopped sequence would have hidden this panel itself, so it has to be done here.
    setShown(Panel_AdLoading, false);
  }
  pauseMenu_ = 0;
  if (keyboard()) lockCursor();
  eng::Time::setTimeScale(1.0f);
  isPaused = false;
  // Continue can be reached from several overlay states, so it closes all their panels without
  // asking which one is open.
  setShown(Panel_Pause, false);
  setShown(Panel_Settings, false);
  setShown(Panel_Menu, false);  // the back-to-menu question makes no sense over a running game
  setShown(Panel_Map, true);
  ads()->HideQuendoBannerRectangle();
}

void GameCanvas_Controller::Click_Settings() {
  setShown(Panel_Settings, true);
  setShown(Panel_Pause, false);
  setShown(Panel_Map, false);
  playClickSound();
}

void GameCanvas_Controller::Click_Close_Settings() {
  setShown(Panel_Settings, false);
  setShown(Panel_Map, true);
  playClickSound();
}

// The question opens without hiding the pause panel, so Click_No has only to take the question
// away again.
void GameCanvas_Controller::Click_Menu() {
  setShown(Panel_Menu, true);
  playClickSound();
}

void GameCanvas_Controller::Click_No() {
  setShown(Panel_Menu, false);
  playClickSound();
}

void GameCanvas_Controller::Click_BacktoMenu() {
  eng::App::current().scenes().load("MainMenu");
  playClickSound();
  ads()->HideQuendoBannerRectangle();
  ads()->ShowInterstitial();
}

void GameCanvas_Controller::Click_Next() {
  eng::App::current().scenes().load("Levels");
  playClickSound();
  ads()->HideQuendoBannerRectangle();
  ads()->ShowBannerTop();
  ads()->ShowInterstitial();
}

void GameCanvas_Controller::Click_Restart() {
  // The game-over sequence has left the time scale at 0, and the reloaded scene must not start
  // frozen.
  eng::Time::setTimeScale(1.0f);
  // Loads the scene the HUD itself belongs to, by its index, so the same button works in whichever
  // level it is placed.
  eng::App::current().scenes().load(scene().buildIndex());
  playClickSound();
  ads()->ShowInterstitial();
}

void GameCanvas_Controller::Click_CloseInventory() {
  // Only keyboard play captures the pointer again; in touch play it stays free.
  if (keyboard()) lockCursor();
  eng::Time::setTimeScale(1.0f);
  setShown(Panel_Inventory, false);
  setShown(Panel_Map, true);
  playClickSound();
}

void GameCanvas_Controller::Show_Inventory() {
  // Closing the inventory unfreezes the game, which must never happen behind the game-over screen.
  if (shown(Panel_GameOver) || heroDead()) return;
  freeCursor();
  eng::Time::setTimeScale(0.0f);
  // isPaused stays false although time stands still: it marks the pause menu only.
  // keyboardShortcuts relies on this, because it ignores the inventory key while isPaused is set,
  // and the same key has to close the panel again.
  setShown(Panel_Inventory, true);
  setShown(Panel_Map, false);
  refreshInventory();
  playClickSound();
}

void GameCanvas_Controller::Click_GetWeapon(int i) {
  // The hero's weapon handling registers HoldTheWeapon by name; until then this does nothing.
  if (HeroController* h = hero()) eng::Operations::call(*h, "HoldTheWeapon", i);
}

void GameCanvas_Controller::Click_Interact_Button() {
  if (HeroController* h = hero()) h->CheckInteractionInputs();
  playClickSound();
}

void GameCanvas_Controller::Click_Hit_Button() {
  if (HeroController* h = hero()) h->CheckWeaponHitInputs();
}

void GameCanvas_Controller::Click_Button_WeaponInOut() {
  if (HeroController* h = hero()) h->GetActionOnWeapon();
  playClickSound();
}

void GameCanvas_Controller::Click_Button_Jump() {
  // The jump goes to the movement component on the hero's own object; without a hero or that
  // component the press does nothing.
  if (HeroController* h = hero())
    if (auto* loco = h->getComponent<ThirdPersonController>()) loco->JumpNow();
}

void GameCanvas_Controller::Click_Button_AirJump() {
  if (HeroController* h = hero())
    if (auto* loco = h->getComponent<ThirdPersonController>()) loco->JumpInAirNow();
}

void GameCanvas_Controller::Change_Engine() {
  if (!Slider_EnginePower) return;
  // Halves go to the even neighbour (the default rounding mode): 2.5 gives 2, 3.5 gives 4.
  airplaneEngineLevel(int(std::nearbyint(Slider_EnginePower->value())));
}

// The helicopter gets the slider's exact value, where the airplane gets whole steps.
// UpdateMotorSlider goes the other way and sets this same slider from a given power.
void GameCanvas_Controller::Propeller_Height_Update() {
  if (slider_Propeller) helicopterMotor(slider_Propeller->value());
}

}  // namespace VeltramSystem
