/*
 * Loads, holds and shows a single app-open ad on the primary network. LoadAd replaces the held ad
 * and attaches its handlers, and closing the ad starts the next load. Openings and closings are
 * reported to AdsManager's journal if that manager exists. The manager is created on first use and
 * deleted when the App quits.
 */
#include "_Ads/AppopenManager.h"

#include "_Ads/AdsManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/ServiceHub.h"

AppopenManager* AppopenManager::instance = nullptr;

namespace {
// Owns the manager; `instance` is only a plain pointer to it.
std::unique_ptr<AppopenManager> g_owned;
}

AppopenManager* AppopenManager::Instance() {
  if (!instance) {
    g_owned = std::make_unique<AppopenManager>();
    instance = g_owned.get();
    // Its ad belongs to this App's network: the manager goes with the App.
    eng::App::current().addQuitHook([] {
      // Cleared before the delete, so a late callback fails its instance check.
      instance = nullptr;
      g_owned.reset();
    });
  }
  return instance;
}

void AppopenManager::DestroyAd() {
  if (!appOpenAd) return;
  eng::Log::debug("Destroying app open ad.");
  appOpenAd->destroy();
  appOpenAd.reset();
}

void AppopenManager::LoadAd() {
  // Releases the old ad first, so at most one is held.
  if (appOpenAd) DestroyAd();
  eng::Log::debug("Loading app open ad.");
  AppopenManager* self = this;
  eng::ServiceHub::current().primary().load(
      eng::AdFormat::AppOpen, QuendoAppOpenID, "", [self](std::shared_ptr<eng::PrimaryAd> ad, const std::string& error) {
        // `self` is a raw pointer, so it is compared with the current instance before it is used;
        // after quitting, the result is dropped.
        if (instance != self) return;
        if (!error.empty()) return eng::Log::error("App open ad failed to load an ad with error : " + error);
        if (!ad) return eng::Log::error("Unexpected error: App open ad load event fired with  null ad and null error.");
        eng::Log::debug("App open ad loaded with response : " + ad->responseInfo());
        self->appOpenAd = ad;
        self->attachHandlers(ad);
      });
}

void AppopenManager::attachHandlers(const std::shared_ptr<eng::PrimaryAd>& ad) {
  AppopenManager* self = this;
  ad->onPaid = [](long long value, const std::string& currency) {
    eng::Log::debug("App open ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad->onImpression = [] { eng::Log::debug("App open ad recorded an impression."); };
  ad->onClicked = [] { eng::Log::debug("App open ad was clicked."); };
  ad->onOpened = [] {
    eng::Log::debug("App open ad full screen content opened.");
    // Existing() is used because reporting an ad must not create the ads manager.
    if (AdsManager* m = AdsManager::Existing()) m->openShown("appOpen", "primary");
  };
  ad->onClosed = [self] {
    eng::Log::debug("App open ad full screen content closed.");
    if (AdsManager* m = AdsManager::Existing()) m->closeShown("appOpen", "closed");
    // The closed ad is still held here; LoadAd destroys it before requesting another.
    if (instance == self) self->LoadAd();
  };
  ad->onFailedToOpen = [](const std::string& error) {
    eng::Log::error("App open ad failed to open full screen content with error : " + error);
  };
}

void AppopenManager::ShowAdIfAvailable() {
  eng::Scene* scene = eng::App::current().scenes().active();
  // With no scene name configured, no scene blocks the ad.
  bool inCity = scene && !NoAppOpenScene.empty() && scene->name() == NoAppOpenScene;
  if (appOpenAd && appOpenAd->canShow() && !inCity) {
    eng::Log::debug("Showing app open ad.");
    appOpenAd->show();
  } else {
    eng::Log::error("App open ad is not ready yet.");
  }
}
