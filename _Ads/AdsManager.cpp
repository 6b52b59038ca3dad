/*
 * Drives banners and full-screen ads on the primary network, with a fallback network behind
 * interstitials and rewarded ads. InitializeAds registers the rewards and starts the loads, so the
 * primary ad IDs must be set before it runs. Each of the three full-screen formats held here has
 * one field: requestFullScreen fills it, a show method uses it, and the handlers from
 * attachHandlers request the next ad on close or failed opening. Those handlers also switch
 * Showappopenad, which Showappopen reads before it lets an app-open ad through. Requests and
 * outcomes are collected in the journal.
 */
#include "_Ads/AdsManager.h"

#include <exception>

#include "Game/SaveKeys/SaveKeys.h"
#include "_Ads/AppopenManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/Store.h"

AdsManager* AdsManager::instance_ = nullptr;
bool AdsManager::isInitialized = false;

namespace {

// attachHandlers schedules this method by its string name, so the spelling must match the one
// passed to invoke there.
const eng::OperationRegistrar<AdsManager> kAdsManagerOps{{"Resetappopenbool", &AdsManager::Resetappopenbool}};

eng::ServiceHub& hub() { return eng::ServiceHub::current(); }

std::string activeSceneName() {
  if (!eng::App::exists()) return "";
  eng::Scene* s = eng::App::current().scenes().active();
  return s ? s->name() : "";
}

// Counts scene loads: a callback that sees another count than its request arrives in another scene.
std::size_t sceneLoads() { return eng::App::exists() ? eng::App::current().scenes().history().size() : 0; }

const char* eventName(eng::AdFormat f) {
  switch (f) {
    case eng::AdFormat::Interstitial: return "Interstitial ad";
    case eng::AdFormat::Rewarded: return "Rewarded ad";
    case eng::AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
    default: return "Ad";
  }
}

// Called just before a push: at 1000 entries the oldest 500 go, so the list holds 501 afterwards
// and never passes 1000.
template <class List>
void capped(List& list) {
  // A long session must not grow the journal without bound when nobody reads it.
  if (list.size() >= 1000) list.erase(list.begin(), list.begin() + 500);
}

}  // namespace

// The object is made in the persistent scene, so scene loads leave it alone. Creating a manager
// also clears isInitialized, so InitializeAds must be called again on the new one.
AdsManager* AdsManager::Instance() {
  if (!instance_) {
    eng::Object* o = eng::App::current().scenes().persistent().createObject("AdsManager");
    AdsManager* m = o->addComponent<AdsManager>();
    m->publishInstance(instance_);
    // One manager per App: a new App (a test) has fresh networks to initialise.
    isInitialized = false;
  }
  return instance_;
}

void AdsManager::OnDestroy() {
  // A manager that is not the published one must not reset the flag for the one in use.
  if (instance_ == this) isInitialized = false;
}

// Read from the store on each call, so a change takes effect at the next show without a restart. A
// missing key counts as 0, which leaves ads on.
bool AdsManager::adsRemoved() const { return eng::Store::global().getInt(SaveKeys::RemoveAds, 0) != 0; }

bool AdsManager::fallbackInitialized() const { return hub().fallback().initialized(); }

// The show methods call this before their checks, so the journal also lists requests that ended up
// showing nothing.
void AdsManager::record(const char* operation) {
  capped(journal_.requests);
  journal_.requests.push_back({operation, activeSceneName(), eng::Time::frameCount(), eng::Time::time()});
}

// A closeFrame of -1 marks the ad as still open; closeShown and clearJournal both rely on that.
void AdsManager::openShown(const char* format, const char* network) {
  capped(journal_.shown);
  journal_.shown.push_back({format, network, eng::Time::frameCount(), -1, ""});
}

void AdsManager::closeShown(const char* format, const std::string& ended) {
  // Searched from the newest entry back, so the latest open ad of this format is the one closed.
  // Without an open entry nothing changes.
  for (auto it = journal_.shown.rbegin(); it != journal_.shown.rend(); ++it)
    if (it->format == format && it->closeFrame < 0) {
      it->closeFrame = eng::Time::frameCount();
      it->ended = ended;
      return;
    }
}

void AdsManager::clearJournal() {
  journal_.requests.clear();
  journal_.callbacks.clear();
  journal_.bannerShows.clear();
  journal_.fallbackLoads.clear();
  journal_.fallbackShows.clear();
  journal_.fallbackFailures.clear();
  journal_.fallbackCompletions.clear();
  // Ads still on screen stay listed until they close.
  std::erase_if(journal_.shown, [](const Shown& s) { return s.closeFrame >= 0; });
}

// --- Banners. Hiding always acts: a banner shown before the switch flipped must still go away.

void AdsManager::ShowBannerTop() {
  record("ShowBannerTop");
  if (adsRemoved() || !bannerView) return;
  bannerView->show();
  journal_.bannerShows.push_back("top");
}

void AdsManager::HideQuendoBannerTop() {
  record("HideQuendoBannerTop");
  if (bannerView) bannerView->hide();
}

void AdsManager::ShowAdaptiveBannerTop() {
  record("ShowAdaptiveBannerTop");
  if (adsRemoved() || !adaptivebannerView) return;
  adaptivebannerView->show();
  journal_.bannerShows.push_back("adaptive");
}

void AdsManager::HideAdaptiveBannerTop() {
  record("HideAdaptiveBannerTop");
  if (adaptivebannerView) adaptivebannerView->hide();
}

void AdsManager::ShowBannerRectangle() {
  record("ShowBannerRectangle");
  if (adsRemoved() || !rectBannerView) return;
  rectBannerView->show();
  journal_.bannerShows.push_back("rect");
}

void AdsManager::HideQuendoBannerRectangle() {
  record("HideQuendoBannerRectangle");
  if (rectBannerView) rectBannerView->hide();
}

void AdsManager::HideAllBannerAds() {
  record("HideAllBannerAds");
  // Each of these records itself too, so one call to HideAllBannerAds adds four requests to the
  // journal.
  HideQuendoBannerTop();
  HideQuendoBannerRectangle();
  HideAdaptiveBannerTop();
}

void AdsManager::RequestBanners() {
  auto& net = hub().primary();
  // The views are created once and kept; a repeated call only loads them again.
  if (!bannerView) bannerView = net.createBanner(QuendoBannerID, eng::BannerSize::Standard, Banner_Position);
  if (!adaptivebannerView)
    adaptivebannerView =
        net.createBanner(QuendoAdaptiveBannerID, eng::BannerSize::AdaptiveAnchored, AdaptiveBanner_Position);
  if (!rectBannerView)
    rectBannerView = net.createBanner(RectBannerID, eng::BannerSize::MediumRectangle, RectBanner_Position);
  eng::Log::debug("Loading banner ad.");
  bannerView->load();
  adaptivebannerView->load();
  rectBannerView->load();
}

// --- Primary full-screen ads: request, hold, show once, request again after close or failure.

void AdsManager::RequestInterstitial() { requestFullScreen(eng::AdFormat::Interstitial, interstitialAd); }
void AdsManager::RequestRewarded() { requestFullScreen(eng::AdFormat::Rewarded, rewardedAd); }
void AdsManager::RequestRewardedInterstitial() {
  eng::Log::debug("Loading the rewarded interstitial ad.");
  requestFullScreen(eng::AdFormat::RewardedInterstitial, _rewardedInterstitialAd);
}

void AdsManager::requestFullScreen(eng::AdFormat format, std::shared_ptr<eng::PrimaryAd>& field) {
  // The held ad is released before the new load starts, so the field stays null, and the format
  // cannot be shown, until the load succeeds.
  if (field) field->destroy();
  field.reset();
  const std::string& unit = format == eng::AdFormat::Interstitial ? QuendoIntersID
                            : format == eng::AdFormat::Rewarded   ? myQuendoRewardedID
                                                                  : QuendoRewardedIntersID;
  // The load may finish after the manager is gone, so the callback holds a checked reference. It
  // also picks the field again by format instead of capturing `field`, which refers to a member of
  // the manager.
  eng::Ref<AdsManager> self = this;
  hub().primary().load(format, unit, kKeyword, [self, format](std::shared_ptr<eng::PrimaryAd> ad, const std::string& error) {
    if (!self) return;
    bool failed = !error.empty() || !ad;
    switch (format) {
      case eng::AdFormat::Interstitial:
        // A failed load leaves before attachHandlers, which needs a non-null ad; the field stays
        // empty.
        if (failed) return eng::Log::debug("Interstitial ad failed to load" + error);
        eng::Log::debug("Interstitial ad loaded !!" + ad->responseInfo());
        self->interstitialAd = ad;
        break;
      case eng::AdFormat::Rewarded:
        if (failed) return eng::Log::debug("Rewarded failed to load" + error);
        eng::Log::debug("Rewarded ad loaded !!");
        self->rewardedAd = ad;
        break;
      default:
        if (failed) return eng::Log::debug("rewarded interstitial ad failed to load an ad with error : " + error);
        eng::Log::debug("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
        self->_rewardedInterstitialAd = ad;
        break;
    }
    self->attachHandlers(format, ad);
  });
}

void AdsManager::attachHandlers(eng::AdFormat format, const std::shared_ptr<eng::PrimaryAd>& ad) {
  eng::Ref<AdsManager> self = this;
  std::string name = eventName(format);
  const char* formatName = eng::toString(format);
  // Shared by the close and failed-opening handlers. The request method destroys the ad in the
  // field before loading, so a shown ad is not offered twice.
  auto requestAgain = [self, format] {
    if (!self) return;
    if (format == eng::AdFormat::Interstitial) self->RequestInterstitial();
    else if (format == eng::AdFormat::Rewarded) self->RequestRewarded();
    else self->RequestRewardedInterstitial();
  };
  ad->onPaid = [name, format](long long value, const std::string& currency) {
    if (format == eng::AdFormat::RewardedInterstitial)
      eng::Log::debug(name + " paid " + std::to_string(value) + " " + currency + ".");
    else
      eng::Log::debug(name + " paid {0} {1}." + std::to_string(value) + currency);
  };
  ad->onImpression = [name] { eng::Log::debug(name + " recorded an impression."); };
  ad->onClicked = [name] { eng::Log::debug(name + " was clicked."); };
  ad->onOpened = [self, name, format, formatName] {
    eng::Log::debug(name + " full screen content opened.");
    if (!self) return;
    // Holds back the app-open ad while this one is in front.
    self->Showappopenad = false;
    // Cleared at each opening so that a reward from an earlier ad of this format cannot mark this
    // one as earned.
    self->rewardEarned_[int(format)] = false;
    self->openShown(formatName, "primary");
  };
  ad->onClosed = [self, name, format, formatName, requestAgain] {
    eng::Log::debug(name + " full screen content closed.");
    if (!self) return;
    // The reward flag decides how the entry ends: "earned" if onRewardEarned ran since the
    // opening, else "closed".
    self->closeShown(formatName, self->rewardEarned_[int(format)] ? "earned" : "closed");
    requestAgain();
    // App-open ads stay blocked for three more seconds, so closing this ad does not lead straight
    // into another.
    self->invoke("Resetappopenbool", 3.0f);
  };
  ad->onFailedToOpen = [name, requestAgain](const std::string& error) {
    eng::Log::error(name + " failed to open full screen content with error : " + error);
    requestAgain();
  };
}

void AdsManager::ShowInterstitial() {
  record("ShowInterstitial");
  if (!eng::PlatformServices::online() || adsRemoved()) return;
  // One full-screen ad at a time: a screen asking while another is in front (a rewarded video, an
  // app-open ad) gets nothing, rather than a show that can only fail.
  if (eng::ServiceHub::current().fullScreen().showing()) {
    eng::Log::debug("Interstitial skipped: another full-screen ad is being shown.");
    return;
  }
  try {
    // An ad can be held and still not be showable, hence both tests. An ad that is not ready and
    // an exception from show() both lead to the fallback network.
    if (interstitialAd && interstitialAd->canShow()) {
      interstitialAd->show();
      return;
    }
    eng::Log::warning("Primary interstitial is not ready; showing the fallback network's interstitial.");
    ShowTarvoInterstitial();
  } catch (const std::exception& e) {
    eng::Log::warning(std::string("Error while showing the primary interstitial: ") + e.what());
    ShowTarvoInterstitial();
  }
}

AdsManager::RewardCallback AdsManager::guarded(RewardCallback callback, const eng::Component* owner) {
  // The flag is shared, so all copies of the returned function count as one request and the first
  // outcome wins.
  auto done = std::make_shared<bool>(false);
  eng::Ref<eng::Component> ownerRef = const_cast<eng::Component*>(owner);
  // Kept apart from ownerRef because a null reference alone cannot tell "no owner was given" from
  // "the owner has been destroyed".
  bool hasOwner = owner != nullptr;
  // Without an owner the scene count stands in for one: asked at 3 loads and answered at 4, the
  // result is dropped.
  std::size_t loads = sceneLoads();
  // The name is taken now because the owner may no longer exist when the result arrives.
  std::string caller = owner ? owner->object().name() : activeSceneName();
  eng::Ref<AdsManager> self = this;
  return [=](AdsResult result) {
    // The flag is set before the callback runs, so a second outcome raised from inside it is
    // ignored as well.
    if (*done) return;
    *done = true;
    // The screen that asked is gone: nothing of it may be called any more.
    if (hasOwner ? !ownerRef : sceneLoads() != loads) return;
    if (self) {
      capped(self->journal_.callbacks);
      self->journal_.callbacks.push_back({result, caller, eng::Time::frameCount()});
    }
    if (callback) callback(result);
  };
}

void AdsManager::ShowRewardBasedVideo(RewardCallback callback, const eng::Component* owner) {
  record("ShowRewardBasedVideo");
  if (adsRemoved()) return;
  // From here on every outcome goes through `pay`, including those of the fallback and the catch
  // block. If show() throws after the reward was paid, the later Failed is swallowed.
  RewardCallback pay = guarded(std::move(callback), owner);
  eng::Ref<AdsManager> self = this;
  try {
    // The rewarded ad is tried first, then the rewarded interstitial; the first one that can show
    // ends the search.
    for (auto* field : {&rewardedAd, &_rewardedInterstitialAd}) {
      std::shared_ptr<eng::PrimaryAd>& ad = *field;
      if (!ad || !ad->canShow()) continue;
      eng::AdFormat format = ad->format();
      // Set at show time, unlike the other handlers, because it carries the callback of this
      // particular request.
      ad->onRewardEarned = [self, pay, format](const std::string&, double) {
        eng::Log::debug(std::string(eventName(format)) + " reward earned.");
        // Marked before paying, so the journal's ending is right whatever the callback does.
        if (self) self->rewardEarned_[int(format)] = true;
        pay(AdsResult::Finished);
      };
      ad->show();
      return;
    }
    // The fallback is used only when its ready flag is set; otherwise the caller is told Failed at
    // once.
    if (LoadTarvoReward) return ShowTarvoRewardedWithCallback(pay);
    eng::Log::warning("⛔ No rewarded ads available.");
    pay(AdsResult::Failed);
  } catch (const std::exception& e) {
    eng::Log::error(std::string("❌ Error while showing rewarded ad: ") + e.what());
    pay(AdsResult::Failed);
  }
}

void AdsManager::Resetappopenbool() { Showappopenad = true; }

// --- Initialisation.

void AdsManager::InitializeAds() {
  if (isInitialized) return;
  // Set before any work, so a repeated or nested call returns at once instead of creating a second
  // round of loads.
  isInitialized = true;
  auto& net = hub().primary();
  net.setPauseWhileFullScreen(true);
  net.setRaiseEventsOnMainThread(true);
  // The rewarded units pay the game's coins (the amount the game grants is its own).
  net.setReward(myQuendoRewardedID, {"coins", 1});
  net.setReward(QuendoRewardedIntersID, {"coins", 1});
  net.initialize([](const std::vector<eng::AdapterStatus>& adapters) {
    eng::Log::debug("Ads Initialised !!");
    for (const auto& a : adapters)
      eng::Log::debug("Adapter: " + a.name + (a.ready ? " is initialized." : " not ready."));
  });
  // The loads are issued without waiting for the initialize callback, which only logs the
  // adapters.
  RequestBanners();
  RequestInterstitial();
  RequestRewardedInterstitial();
  RequestRewarded();
  AppopenManager::Instance()->LoadAd();
  InitializeTarvo();
}

eng::Sequence AdsManager::Showappopen() {
  co_await eng::Wait(0.2f);
  // Checked after the wait, so a full-screen ad that opens within those 0.2 seconds still keeps
  // the app-open ad away.
  if (Showappopenad && !adsRemoved() && isInitialized) AppopenManager::Instance()->ShowAdIfAvailable();
}
