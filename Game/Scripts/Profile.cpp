/*
 * Runs the profile wizard as one set of panels, with handlers that show a page, store a choice, or
 * both. Start fills in missing store entries and shows the stored choices. Leaving the form or the
 * country page goes straight on when ads are not allowed, and otherwise through the countdown
 * panel. After its wait, adCountdown reads canShowAd and SceneLoad to decide whether to show an
 * interstitial and where to go next.
 */
#include "Game/Scripts/Profile.h"

#include <charconv>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using MenuScreen::ClampIndex;
using MenuScreen::ShowOnly;

static const eng::OperationRegistrar<Profile> kProfileOps{
    {"Privacy", &Profile::Privacy},
    {"Accept", &Profile::Accept},
    {"Exit", &Profile::Exit},
    {"Yes", &Profile::Yes},
    {"No", &Profile::No},
    {"Name", &Profile::Name},
    {"SelectAge", &Profile::SelectAge},
    {"SelectGender", &Profile::SelectGender},
    {"ProfileToAvatar", &Profile::ProfileToAvatar},
    {"ProfileToPrivacy", &Profile::ProfileToPrivacy},
    {"SelectAvatar", &Profile::SelectAvatar},
    {"AvatarToFlag", &Profile::AvatarToFlag},
    {"AvatarToProfile", &Profile::AvatarToProfile},
    {"SelectCountry", &Profile::SelectCountry},
    {"FlagToAvatar", &Profile::FlagToAvatar},
    {"FlagToMenu", &Profile::FlagToMenu},
};

namespace {

eng::Store& store() { return eng::Store::global(); }

// Only entry `index` of the highlights shown.
void highlightOnly(const std::vector<eng::Object*>& marks, int index) {
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marks[i]->setActive(int(i) == index);
}

void showSprite(eng::Image* box, const std::vector<eng::Sprite>& sprites, int index) {
  // The empty check is needed because ClampIndex returns 0 for an empty list, which would still be
  // out of range.
  if (box && !sprites.empty()) box->sprite = sprites[size_t(ClampIndex(index, int(sprites.size())))];
}

void redPlaceholder(eng::InputField* field) {
  if (field && field->placeholder) field->placeholder->color = {1, 0, 0, 1};
}

}  // namespace

// Worked out afresh on each call, so the answer can change between pages when the connection or
// the stored setting does.
bool Profile::adsAllowed() const { return PhoneServices::IsOnline() && store().getInt(SaveKeys::RemoveAds, 0) == 0; }

void Profile::Start() {
  MenuScreen::Begin(true);
  auto& s = store();
  if (!s.hasKey(SaveKeys::Name)) s.setString(SaveKeys::Name, "");
  // A first visit leaves the age field empty for the player to fill (its placeholder asks);
  // the store still starts at 1.
  const bool ageNeverGiven = !s.hasKey(SaveKeys::Age);
  if (ageNeverGiven) s.setInt(SaveKeys::Age, 1);
  if (!s.hasKey(SaveKeys::Gender)) s.setInt(SaveKeys::Gender, 0);
  if (!s.hasKey(SaveKeys::Avatar)) s.setInt(SaveKeys::Avatar, 0);
  if (!s.hasKey(SaveKeys::Country)) s.setInt(SaveKeys::Country, 0);
  if (_name) _name->setTextWithoutNotify(s.getString(SaveKeys::Name));
  if (age) age->setTextWithoutNotify(ageNeverGiven ? "" : std::to_string(s.getInt(SaveKeys::Age)));
  // Stored numbers from an older or damaged store are kept inside what the screen can show.
  highlightOnly(GenderSelector, ClampIndex(s.getInt(SaveKeys::Gender), int(GenderSelector.size())));
  highlightOnly(DpSelector, ClampIndex(s.getInt(SaveKeys::Avatar), int(DpSelector.size())));
  highlightOnly(FlagSelector, ClampIndex(s.getInt(SaveKeys::Country), int(FlagSelector.size())));
  showSprite(AvatarBox, Avatar, s.getInt(SaveKeys::Avatar));
  showSprite(FlagBox, Flag, s.getInt(SaveKeys::Country));
  SceneLoad = false;
  canShowAd = true;
}

void Profile::Privacy(const std::string& link) {
  PhoneServices::OpenUrl(link);
  PlayMenuClick();
}

void Profile::Accept() {
  ShowOnly(Panel, 1);
  // The notice is decided when the form opens, while ProfileToAvatar asks again on leaving it.
  if (adText) adText->setActive(adsAllowed());
  PlayMenuClick();
}

// Swaps the top banner for the rectangle one while the quit question is up; No() swaps them back.
void Profile::Exit() {
  ShowOnly(Panel, 5);
  MenuScreen::Ads()->HideQuendoBannerTop();
  MenuScreen::Ads()->ShowBannerRectangle();
  MenuScreen::Ads()->ShowInterstitial();
}

void Profile::Yes() { eng::App::current().requestQuit(); }

void Profile::No() {
  ShowOnly(Panel, 0);
  MenuScreen::Ads()->HideQuendoBannerRectangle();
  MenuScreen::Ads()->ShowBannerTop();
}

void Profile::Name() {
  if (_name) store().setString(SaveKeys::Name, _name->text());
  store().flush();
}

void Profile::SelectAge() {
  if (!age) return;
  const std::string& t = age->text();
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text has to be a number that fits an int. "12a" stops at the a, and an empty or too
  // large entry reports an error; in these cases the stored age stays as it was.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) store().setInt(SaveKeys::Age, value);
  store().flush();
}

void Profile::SelectGender(int g) {
  store().setInt(SaveKeys::Gender, g);
  store().flush();
  highlightOnly(GenderSelector, g);
  PlayMenuClick();
}

void Profile::showAvatar(int a) {
  showSprite(AvatarBox, Avatar, a);
  highlightOnly(DpSelector, ClampIndex(a, int(DpSelector.size())));
}

// An empty name or age turns its placeholder red, vibrates and returns before any panel changes.
// The name is checked first, so with both empty just the name is marked.
void Profile::ProfileToAvatar() {
  PlayMenuClick();
  if (_name && _name->text().empty()) {
    redPlaceholder(_name);
    PhoneServices::Vibrate();
    return;
  }
  if (age && age->text().empty()) {
    redPlaceholder(age);
    PhoneServices::Vibrate();
    return;
  }
  if (!adsAllowed()) {
    ShowOnly(Panel, 2);
  } else {
    ShowOnly(Panel, 4);
    // SceneLoad is false on this path unless FlagToMenu has run, so the countdown ends on the
    // avatar page.
    startSequence(adCountdown(5));
    MenuScreen::Ads()->HideQuendoBannerTop();
    MenuScreen::Ads()->ShowBannerRectangle();
  }
  // Runs on both paths, so the avatar page is already set up for the stored gender and avatar when
  // the countdown brings it up.
  bool second = store().getInt(SaveKeys::Gender) != 0;
  if (GenderPanel.size() > 1) {
    if (GenderPanel[1]) GenderPanel[1]->setActive(second);
    if (GenderPanel[0]) GenderPanel[0]->setActive(!second);
  }
  showAvatar(store().getInt(SaveKeys::Avatar));
  PlayMenuClick();
}

void Profile::ProfileToPrivacy() {
  ShowOnly(Panel, 0);
  PlayMenuClick();
}

void Profile::SelectAvatar(int a) {
  store().setInt(SaveKeys::Avatar, a);
  store().flush();
  showAvatar(a);
  PlayMenuClick();
}

void Profile::AvatarToFlag() {
  ShowOnly(Panel, 3);
  if (adText1) adText1->setActive(adsAllowed());
  PlayMenuClick();
}

void Profile::AvatarToProfile() {
  ShowOnly(Panel, 1);
  PlayMenuClick();
}

void Profile::SelectCountry(int c) {
  store().setInt(SaveKeys::Country, c);
  store().flush();
  showSprite(FlagBox, Flag, c);
  eng::Log::debug(std::to_string(c));
  highlightOnly(FlagSelector, c);
  PlayMenuClick();
}

void Profile::FlagToAvatar() { ShowOnly(Panel, 2); }

void Profile::FlagToMenu() {
  if (!adsAllowed()) {
    eng::App::current().scenes().load("MainMenu");
  } else {
    ShowOnly(Panel, 4);
    startSequence(adCountdown(5));
    // Arms the interstitial again, since the countdown after the form has used it up. Setting both
    // flags after starting the sequence is in time, because adCountdown reads them once its wait
    // is over.
    canShowAd = true;
    SceneLoad = true;
    MenuScreen::Ads()->HideQuendoBannerTop();
    MenuScreen::Ads()->ShowBannerRectangle();
  }
  PlayMenuClick();
}

eng::Sequence Profile::adCountdown(int t) {
  co_await MenuScreen::AdCountdown(message, t);
  // Clearing the flag limits the interstitial to one until it is armed again: going back from the
  // avatar page to the form and forward once more counts down without one.
  if (canShowAd) {
    canShowAd = false;
    MenuScreen::Ads()->ShowInterstitial();
    MenuScreen::Ads()->HideQuendoBannerRectangle();
  }
  if (SceneLoad) {
    eng::App::current().scenes().load("MainMenu");
  } else {
    ShowOnly(Panel, 2);
    MenuScreen::Ads()->ShowBannerTop();
  }
}
