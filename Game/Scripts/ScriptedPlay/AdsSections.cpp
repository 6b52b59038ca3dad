/*
 * Adds four sections to the state report: ads, consent, remote configuration and platform. Each is
 * a callback that writes its own key into the report's JSON from what the services hold at that
 * moment. Ad journal entries and shares are reported as news: when the report is advancing they
 * are marked as delivered, so the next report starts after them. Other reports leave them in place
 * and can be repeated with the same content.
 */
#include "Game/Scripts/ScriptedPlay/AdsSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "_Ads/AdsManager.h"
#include "_Ads/AppopenManager.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/services/ConsentService.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceHub.h"

namespace ScriptedPlay {
namespace {

// The hub of this App if anything has used the services yet; a report creates nothing.
eng::ServiceHub* hub() {
  // Callers must expect null: consent then reports fixed defaults, remoteConfig an empty list, and
  // the ads section leaves out fullScreenShowing.
  if (!eng::App::exists()) return nullptr;
  return eng::App::current().scenes().persistent().findSystem<eng::ServiceHub>();
}

Json banner(const char* name, const std::shared_ptr<eng::BannerView>& view) {
  // The basic keys are present even without a view, so a reader can rely on them; size is added
  // just when there is a view to measure.
  Json b = {{"name", name}, {"exists", bool(view)}, {"loaded", false}, {"visible", false}, {"position", nullptr}};
  if (view) {
    b["loaded"] = view->loaded();
    b["visible"] = view->drawn();
    b["position"] = eng::toString(view->anchor());
    glm::vec2 size = view->pixelSize();
    b["size"] = {size.x, size.y};
  }
  return b;
}

Json events(const std::vector<AdsManager::FallbackEvent>& list) {
  Json out = Json::array();
  for (const auto& e : list) out.push_back({{"placement", e.placement}, {"what", e.what}, {"frame", e.frame}});
  return out;
}

Json adsSection(AdsManager& ads) {
  const AdsManager::Journal& j = ads.journal();
  Json requests = Json::array();
  for (const auto& r : j.requests)
    requests.push_back({{"operation", r.operation}, {"scene", r.scene}, {"frame", r.frame}, {"time", r.time}});
  Json shown = Json::array();
  // A negative closeFrame means there is no closing frame to report and is written as null, so it
  // cannot be mistaken for a frame number.
  for (const auto& s : j.shown)
    shown.push_back({{"format", s.format},
                     {"network", s.network},
                     {"openFrame", s.openFrame},
                     {"closeFrame", s.closeFrame < 0 ? Json(nullptr) : Json(s.closeFrame)},
                     {"ended", s.ended}});
  // Banner shows go after the full-screen ones and carry no frame, so the order of this list is
  // not the order in time across the two kinds.
  for (const auto& name : j.bannerShows) shown.push_back({{"format", "banner"}, {"network", "primary"}, {"name", name}});
  Json callbacks = Json::array();
  for (const auto& c : j.callbacks) callbacks.push_back({{"result", ToString(c.result)}, {"caller", c.caller}, {"frame", c.frame}});
  // May be null, so the appOpen entry below tests the manager, then its ad, then whether it can
  // show. The other held entries likewise report false for an ad that does not exist.
  AppopenManager* appOpen = AppopenManager::instance;
  Json section = {
      {"isInitialized", AdsManager::isInitialized},
      {"showAppOpenAd", ads.Showappopenad},
      {"loadTarvoReward", ads.LoadTarvoReward},
      {"banners", Json::array({banner("top", ads.bannerView), banner("adaptive", ads.adaptivebannerView),
                               banner("rect", ads.rectBannerView)})},
      {"held",
       {{"interstitial", ads.interstitialAd && ads.interstitialAd->canShow()},
        {"rewarded", ads.rewardedAd && ads.rewardedAd->canShow()},
        {"rewardedInterstitial", ads._rewardedInterstitialAd && ads._rewardedInterstitialAd->canShow()},
        {"appOpen", appOpen && appOpen->appOpenAd && appOpen->appOpenAd->canShow()}}},
      {"requests", requests},
      {"shown", shown},
      {"callbacks", callbacks},
      {"fallback",
       {{"initialized", ads.fallbackInitialized()},
        {"loads", events(j.fallbackLoads)},
        {"shows", events(j.fallbackShows)},
        {"failures", events(j.fallbackFailures)},
        {"completions", events(j.fallbackCompletions)}}},
  };
  if (eng::ServiceHub* h = hub()) section["fullScreenShowing"] = h->fullScreen().showing();
  return section;
}

}  // namespace

void InstallAdsSections() {
  StateReport::addSection("ads", [](Json& state) {
    // Asks for a manager that already exists; without one the report has no "ads" key at all.
    AdsManager* ads = AdsManager::Existing();
    if (!ads) return;
    state["ads"] = adsSection(*ads);
    // Has to come after adsSection, which copies the journal into the JSON; clearing first would
    // lose the entries.
    if (StateReport::advancing()) ads->clearJournal();
  });
  StateReport::addSection("consent", [](Json& state) {
    eng::ServiceHub* h = hub();
    // These defaults have no formAvailable key, which appears once there is a hub to ask.
    if (!h) {
      state["consent"] = {{"status", "unknown"}, {"updates", 0}, {"formLoads", 0}, {"formShows", 0}, {"formVisible", false}};
      return;
    }
    eng::ConsentService& c = h->consent();
    state["consent"] = {{"status", eng::toString(c.consentStatus())},
                        {"updates", c.updates()},
                        {"formLoads", c.formLoads()},
                        {"formShows", c.formShows()},
                        {"formVisible", c.formVisible()},
                        {"formAvailable", c.isConsentFormAvailable()}};
  });
  StateReport::addSection("remoteConfig", [](Json& state) {
    // The full list of fetches is written each time, with no mark of what was reported before. A
    // fetch without a completion frame or a removeAds value has null in that place.
    Json fetches = Json::array();
    if (eng::ServiceHub* h = hub())
      for (const auto& f : h->remoteConfig().fetches())
        fetches.push_back({{"requested", f.requestedFrame},
                           {"completed", f.completedFrame < 0 ? Json(nullptr) : Json(f.completedFrame)},
                           {"ok", f.ok},
                           {"removeAds", f.removeAds ? Json(*f.removeAds) : Json(nullptr)}});
    state["remoteConfig"] = {{"fetches", fetches}};
  });
  StateReport::addSection("platform", [](Json& state) {
    // Kept between reports as the index of the first share not yet delivered. With 3 delivered and
    // 5 recorded, the loop writes entries 3 and 4.
    static size_t sharesReported = 0;
    const auto& all = eng::PlatformServices::shares();
    // Without this, a list that shrank from 3 to 1 would hide its new first share, because the
    // loop would start past the end.
    if (sharesReported > all.size()) sharesReported = 0;  // the records were reset
    Json shares = Json::array();
    for (size_t i = sharesReported; i < all.size(); ++i)
      shares.push_back({{"message", all[i].message}, {"link", all[i].link}, {"frame", all[i].frame}});
    // Moved on after the loop, and just for an advancing report, so a plain look at the state does
    // not use up the shares.
    if (StateReport::advancing()) sharesReported = all.size();
    state["platform"] = {{"online", eng::PlatformServices::online()},
                         {"utcNow", eng::PlatformServices::utcIso()},
                         {"utcSeconds", eng::PlatformServices::utcNow()},
                         {"vibrations", eng::PlatformServices::vibrations()},
                         {"shares", shares}};
  });
}

}  // namespace ScriptedPlay
