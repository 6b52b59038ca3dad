/*
 * Runs the skin shop on top of the store, which holds the coins, the selected skin and a flag for
 * each owned skin. Button handlers change the store first and then call SetSkin, which redraws the
 * buttons, price, marker and hero texture from it. Browsing already saves the selection, owned or
 * not, so ownership is checked separately wherever it matters. Confirming an owned skin starts an
 * ad countdown that ends by loading the Levels scene.
 */
#include "Game/Scripts/Garage.h"

#include <algorithm>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/CoinMath.h"
#include "Game/Scripts/Menu.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"

using MenuScreen::SetShown;
using MenuScreen::ShowOnly;

static const eng::OperationRegistrar<Garage> kGarageOps{
    {"ChangeSkin", &Garage::ChangeSkin},   {"Buy", &Garage::Buy},   {"Ok", &Garage::Ok},
    {"SelectSkin", &Garage::SelectSkin},   {"WatchRewardedVideo", &Garage::WatchRewardedVideo},
    {"Back", &Garage::Back},               {"SetSkin", &Garage::SetSkin},
};

namespace {
eng::Store& store() { return eng::Store::global(); }
}  // namespace

// The count is the shortest of the three arrays, so one index suits them all: with 5 prices, 5
// markers and 4 textures, only 0 to 3 can be selected.
int Garage::selected() const {
  int count = int(std::min({SkinPrice.size(), Selector.size(), GangsterSkin.size()}));
  return MenuScreen::ClampIndex(store().getInt(SaveKeys::MySkin, 0), count);
}

bool Garage::owned(int skin) const { return store().getInt(SaveKeys::Skin(skin), 0) == 1; }

void Garage::showTexture(int skin) {
  if (GangsterMat && skin >= 0 && skin < int(GangsterSkin.size())) GangsterMat->setTexture("_MainTex", GangsterSkin[size_t(skin)]);
}

void Garage::Start() {
  MenuScreen::Begin(true);
  Menu::fromMenu = false;
  if (!store().hasKey(SaveKeys::MySkin)) store().setInt(SaveKeys::MySkin, 0);
  // Skin 0 is granted on each visit, so there is always one skin the player can go on with.
  store().setInt(SaveKeys::Skin(0), 1);
  if (CashInHand) CashInHand->setText(std::to_string(StoredNumbers::Coins()));
  SetSkin();
}

// Reads everything from the store, so callers must save their changes before calling it.
void Garage::SetSkin() {
  int s = selected();
  if (owned(s)) {
    if (InfoText) InfoText->setText("Purchased");
    SetShown(BuyButton, false);
    SetShown(SelectButton, true);
  } else {
    if (InfoText) InfoText->setText(s < int(SkinPrice.size()) ? std::to_string(SkinPrice[size_t(s)]) : "");
    SetShown(BuyButton, true);
    SetShown(SelectButton, false);
  }
  // All markers are hidden first, so exactly the selected one remains, whichever was lit before.
  for (eng::Object* o : Selector) SetShown(o, false);
  if (s < int(Selector.size())) SetShown(Selector[size_t(s)], true);
  if (CashInHand) CashInHand->setText(std::to_string(StoredNumbers::Coins()));
  showTexture(s);
}

void Garage::ChangeSkin(int skinIndex) {
  store().setInt(SaveKeys::MySkin, skinIndex);
  store().flush();
  SetSkin();
  PlayMenuClick();
}

// Having exactly the price is enough: 500 coins buy a skin for 500 and leave 0. An owned skin is
// not charged again.
void Garage::Buy() {
  int s = selected();
  if (!owned(s) && s < int(SkinPrice.size())) {
    int coins = StoredNumbers::Coins();
    if (coins < SkinPrice[size_t(s)]) {
      ShowOnly(Panel, 1);
    } else {
      // The payment and the ownership flag are both set before the single flush, so they are saved
      // together.
      store().setInt(SaveKeys::Coin, coins - SkinPrice[size_t(s)]);
      store().setInt(SaveKeys::Skin(s), 1);
      // Paid for is owned, even if the game dies the next moment.
      store().flush();
      showTexture(s);
      ShowOnly(Panel, 2);
    }
    SetShown(Gangster, false);
  }
  SetSkin();
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
}

void Garage::Ok() {
  ShowOnly(Panel, 0);
  SetShown(Gangster, true);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerRectangle();
  MenuScreen::Ads()->ShowBannerTop();
}

void Garage::SelectSkin() {
  // Only an owned skin leads on (the Select button is hidden otherwise; a stray call stays here).
  if (!owned(selected())) return;
  ShowOnly(Panel, 4);
  SetShown(Gangster, false);
  startSequence(adCountdown(5));
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
}

eng::Sequence Garage::adCountdown(int t) {
  co_await MenuScreen::AdCountdown(message, t);
  eng::App::current().scenes().load("Levels");
  MenuScreen::Ads()->HideQuendoBannerRectangle();
  MenuScreen::Ads()->ShowBannerTop();
  MenuScreen::Ads()->ShowInterstitial();
}

// Results other than Failed and Finished leave the panels and coins as they are.
void Garage::WatchRewardedVideo() {
  MenuScreen::Ads()->ShowRewardBasedVideo([this](AdsResult r) {
    if (r == AdsResult::Failed) {
      ShowOnly(Panel, 3);
      SetShown(Gangster, false);
    } else if (r == AdsResult::Finished) {
      // The balance is read when the ad ends, not when it starts, so coins changed in between are
      // kept. Add stops at the largest int.
      store().setInt(SaveKeys::Coin, CoinMath::Add(StoredNumbers::Coins(), 500));
      store().flush();
      if (CashInHand) CashInHand->setText(std::to_string(StoredNumbers::Coins()));
      ShowOnly(Panel, 0);
      SetShown(Gangster, true);
    }
  }, this);  // not called once this screen is gone
  PlayMenuClick();
}

void Garage::Back() {
  eng::App::current().scenes().load("MainMenu");
  // The material is shared with the city, so an unowned skin that was only being looked at is
  // replaced by skin 0 before leaving.
  if (!owned(selected())) showTexture(0);
  PlayMenuClick();
  MenuScreen::Ads()->HideQuendoBannerTop();
}
