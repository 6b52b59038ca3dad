/*
 * Drives the level and weather choice, writing both picks to the store. Start unlocks the button
 * that matches the stored objective; picking it opens the weather panel. Next then runs a
 * countdown, after which the loading object is shown and an interstitial may follow.
 */
#include "Game/Scripts/Levels.h"

#include "_Ads/AdsManager.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/PulseAnimation.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using MenuScreen::SetShown;

static const eng::OperationRegistrar<Levels> kLevelsOps{
    {"SelectLevel", &Levels::SelectLevel}, {"SelectWeather", &Levels::SelectWeather},
    {"BackToLevel", &Levels::BackToLevel}, {"Next", &Levels::Next},
    {"Back", &Levels::Back},               {"UnlokLevels", &Levels::UnlokLevels},
};

void Levels::Start() {
  MenuScreen::Begin(true);
  canShowAd = true;
  UnlokLevels();
}

// With an objective of 2, only the button at index 2 can be pressed and its lock mark is hidden.
// An objective beyond the list leaves them all locked. The child counts are checked so that a
// button without an image or lock mark still works.
void Levels::UnlokLevels() {
  int current = eng::Store::global().getInt(SaveKeys::Objective, 0);
  for (size_t i = 0; i < LevelButton.size(); ++i) {
    eng::Object* b = LevelButton[i];
    if (!b) continue;
    bool playable = int(i) == current;
    if (auto* sel = b->getComponent<eng::Selectable>()) sel->setInteractable(playable);
    if (b->childCount() > 0)
      if (auto* img = b->child(0)->getComponent<eng::Image>()) img->sprite = playable ? green : grey;
    if (b->childCount() > 1) b->child(1)->setActive(!playable);
  }
}

void Levels::SelectLevel(int n) {
  eng::Store::global().setInt(SaveKeys::Objective, n);
  SetShown(weatherPanel, true);
  PlayMenuClick();
}

void Levels::SelectWeather(int w) {
  // The city reads four weathers; a number outside them would leave it without one.
  if (w < 0 || w >= int(WeatherButton.size())) return;
  eng::Store::global().setInt(SaveKeys::Weather, w);
  for (eng::Object* b : WeatherButton) {
    if (!b) continue;
    // A pulse may be stopped halfway through a swell, so the size is put back by hand. All
    // highlights go off before the chosen one goes on, which leaves one at most.
    b->transform().setLocalScale({1, 1, 1});
    if (auto* p = b->getComponent<PulseAnimation>()) p->setEnabled(false);
  }
  if (eng::Object* b = WeatherButton[size_t(w)])
    if (auto* p = b->getComponent<PulseAnimation>()) p->setEnabled(true);
  PlayMenuClick();
}

void Levels::BackToLevel() {
  SetShown(weatherPanel, false);
  PlayMenuClick();
}

void Levels::Next() {
  SetShown(adLoading, true);
  startSequence(adCountdown(5));
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
}

void Levels::Back() {
  SetShown(loadingGarage, true);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
}

// The loading object is shown before the ad is requested. canShowAd is cleared first, so a second
// countdown on this screen shows no further interstitial until Start sets it again.
eng::Sequence Levels::adCountdown(int t) {
  co_await MenuScreen::AdCountdown(message, t);
  SetShown(adLoading, false);
  SetShown(loading, true);
  if (canShowAd) {
    canShowAd = false;
    MenuScreen::Ads()->ShowInterstitial();
  }
}
