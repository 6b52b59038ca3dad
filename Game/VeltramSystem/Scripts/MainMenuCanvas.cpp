/*
 * Drives the menu by switching panels on and off and runs the coroutine that leads into the game.
 * New game and Continue share that coroutine, which prepares the save, starts a background load
 * with activation held back, fills the progress bar and finally calls Click_Start to let the scene
 * in. The loadingStarted_ flag keeps it to one run. The settings, exit and error dialogs pair the
 * rectangle banner with their panel, showing it on opening and hiding it on closing.
 */
#include "Game/VeltramSystem/Scripts/MainMenuCanvas.h"

#include <cfenv>
#include <cmath>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/CoinMath.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

using MenuScreen::SetShown;

static const eng::OperationRegistrar<MainMenuCanvas> kMainMenuOps{
    {"Click_PlayGame", &MainMenuCanvas::Click_PlayGame},
    {"Click_Continue", &MainMenuCanvas::Click_Continue},
    {"Click_Start", &MainMenuCanvas::Click_Start},
    {"Click_Settings", &MainMenuCanvas::Click_Settings},
    {"Click_Close_Settings", &MainMenuCanvas::Click_Close_Settings},
    {"Click_Exit", &MainMenuCanvas::Click_Exit},
    {"Click_No", &MainMenuCanvas::Click_No},
    {"Click_Yes", &MainMenuCanvas::Click_Yes},
    {"WatchRewardedVideo", &MainMenuCanvas::WatchRewardedVideo},
    {"Click_Ok", &MainMenuCanvas::Click_Ok},
    {"OpenLink", &MainMenuCanvas::OpenLink},
    {"ShareGame", &MainMenuCanvas::ShareGame},
};

void MainMenuCanvas::Start() {
  MenuScreen::Begin(false);
  // Continue depends on a saved location, which starting a new game deletes in loadingSequence.
  SetShown(ButtonContinue, eng::Store::global().hasKey(SaveKeys::LastLocation));
  refreshCoins();
}

void MainMenuCanvas::refreshCoins() {
  // The total is read from storage each time, so this must be called again after the coins change.
  if (totalCoins) totalCoins->setText(std::to_string(StoredNumbers::Coins()));
}

void MainMenuCanvas::Click_PlayGame() {
  SetShown(Panel_MainMenu, false);
  // The panel is hidden and the click played on every press; only the load is guarded.
  if (!loadingStarted_) startSequence(loadingSequence(0));
  PlayMenuClick();
}

void MainMenuCanvas::Click_Continue() {
  SetShown(Panel_MainMenu, false);
  if (!loadingStarted_) startSequence(loadingSequence(1));
  PlayMenuClick();
}

eng::Sequence MainMenuCanvas::loadingSequence(int type) {
  // One loading sequence per visit: a second press while it runs must not start another load.
  loadingStarted_ = true;
  auto& store = eng::Store::global();
  // Type 0 wipes the saved progress and picks the garage. Any other type leaves the save alone and
  // loads whatever SceneName_GamePlay already holds. The coin total is not among the deleted keys,
  // so it carries over into the new game.
  if (type == 0) {
    for (const char* key : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi,
                            SaveKeys::LastLocation, SaveKeys::Keys, SaveKeys::MedkitAmount, SaveKeys::Objective})
      store.deleteKey(key);
    store.flush();
    SceneName_GamePlay = "Garage";
  }
  SetShown(Panel_Loading, true);
  MenuScreen::Ads()->ShowBannerRectangle();
  co_await eng::Wait(1.0f);
  asyncLoad = eng::App::current().scenes().loadAsync(SceneName_GamePlay);
  // Holds the loaded scene back until Click_Start releases it; otherwise it could replace the menu
  // while the bar is still filling.
  if (asyncLoad) asyncLoad->allowSceneActivation = false;
  for (;;) {
    // The bar follows its own count, not the state of the load: progress grows by 0.01 per wait,
    // so it takes about a hundred steps to pass 1. The test comes before the drawing, so no value
    // above 1 reaches the bar or the text.
    if (progress > 1.0f) {
      Click_Start();
      if (text_Progress && text_Progress->object().parent()) text_Progress->object().parent()->setActive(false);
      co_return;
    }
    if (image_Progress) image_Progress->setFillAmount(progress);
    // Halves round to even, as the percentage has always been shown.
    if (text_Progress) text_Progress->setText("%" + std::to_string(int(std::nearbyint(progress * 100.0f))));
    progress += 0.01f;
    co_await eng::Wait(0.01f);
  }
}

void MainMenuCanvas::Click_Start() {
  // The pointer is empty until loadingSequence has requested the load, so an earlier call releases
  // nothing.
  if (asyncLoad) asyncLoad->allowSceneActivation = true;
  MenuScreen::Ads()->HideQuendoBannerRectangle();
  if (SceneName_GamePlay == "Garage") MenuScreen::Ads()->ShowBannerTop();
}

void MainMenuCanvas::Click_Settings() {
  SetShown(Panel_Settings, true);
  SetShown(Panel_MainMenu, false);
  PlayMenuClick();
  MenuScreen::Ads()->ShowBannerRectangle();
}

void MainMenuCanvas::Click_Close_Settings() {
  SetShown(Panel_Settings, false);
  SetShown(Panel_MainMenu, true);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
}

void MainMenuCanvas::Click_Exit() {
  SetShown(Panel_MainMenu, false);
  SetShown(Panel_Exit, true);
  PlayMenuClick();
  MenuScreen::Ads()->ShowBannerRectangle();
}

void MainMenuCanvas::Click_No() {
  SetShown(Panel_Exit, false);
  SetShown(Panel_MainMenu, true);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
}

void MainMenuCanvas::Click_Yes() { eng::App::current().requestQuit(); }

void MainMenuCanvas::WatchRewardedVideo() {
  // Only two results matter here: a failure opens the error panel and a finished video pays out.
  // Any other result changes nothing.
  MenuScreen::Ads()->ShowRewardBasedVideo([this](AdsResult r) {
    if (r == AdsResult::Failed) {
      SetShown(Panel_Error, true);
      MenuScreen::Ads()->ShowBannerRectangle();
    } else if (r == AdsResult::Finished) {
      auto& store = eng::Store::global();
      // The total is read when the video ends, not when it was requested, so coins stored in
      // between are kept.
      store.setInt(SaveKeys::Coin, CoinMath::Add(StoredNumbers::Coins(), 500));
      refreshCoins();
    }
  }, this);  // not called once this screen is gone
  PlayMenuClick();
}

void MainMenuCanvas::Click_Ok() {
  // The main panel needs no restoring, because the failure callback opens the error panel without
  // hiding it.
  SetShown(Panel_Error, false);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
}

void MainMenuCanvas::OpenLink(const std::string& link) {
  PhoneServices::OpenUrl(link);
  PlayMenuClick();
}

void MainMenuCanvas::ShareGame() {
  PhoneServices::Share(shareMessage, playStoreLink);
  PlayMenuClick();
}

}  // namespace VeltramSystem
