// Screenshots of what the simulated services put on screen, over a stand-in game screen:
//   ads_gallery --out DIR [--width 1920] [--height 1080]
// writes DIR/banners.png, interstitial.png, rewarded.png and consent.png (offscreen GL, no window).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Game/SaveKeys/SaveKeys.h"
#include "_Ads/AdsManager.h"
#include "_Ads/GDPRScript.h"
#include "_Ads/InitializeAdsManager.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/SimSettings.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

// A menu-like screen with a high sort order of its own: the ads must still cover it.
void buildScreen(eng::Scene& scene) {
  eng::Canvas* canvas = eng::UiFactory::canvas(scene, "GameCanvas", {1920, 1080}, 0.5f, 100);
  eng::Image* back = eng::UiFactory::panel(&canvas->object(), "Background", {0.22f, 0.30f, 0.26f, 1});
  back->rectTransform()->stretch();
  eng::Image* panel = eng::UiFactory::panel(&canvas->object(), "Panel", {0.1f, 0.1f, 0.1f, 0.7f});
  panel->rectTransform()->place({0.5f, 0.5f}, {0, 0}, {1100, 500});
  eng::Text* t = eng::UiFactory::text(&panel->object(), "Title", "GAME SCREEN UNDERNEATH", 64);
  t->rectTransform()->stretch();
  // The component on this object sets up the ads when the scene runs; the rectangle banner goes to
  // the bottom right, clear of the centred panel.
  eng::Object* ads = scene.createObject("AdsStartup");
  ads->addComponent<InitializeAdsManager>()->RectBannerPosition = eng::AdAnchor::BottomRight;
}

// Saves what the host currently shows and returns whether that worked, so the caller must first
// run enough frames for the wanted view to appear.
bool shot(eng::HeadlessHost& host, const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  bool ok = host.screenshot(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  eng::HeadlessHostOptions options;
  options.gl = true;
  options.pullAudio = false;
  // Options are read as name and value pairs. A lone --out never enters the loop, so the folder
  // stays empty and the usage message below is printed.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (key == "--out") out = argv[i + 1];
    else if (key == "--width") options.width = std::atoi(argv[i + 1]);
    else if (key == "--height") options.height = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "ads_gallery: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  // atoi gives 0 for text that isn't a number, so a bad width or height is refused here too.
  if (out.empty() || options.width < 64 || options.height < 64 || options.width > 8192 || options.height > 8192) {
    std::fprintf(stderr, "usage: ads_gallery --out DIR [--width W] [--height H] (64..8192)\n");
    return 2;
  }

  // The simulated services are configured before the app and scene exist, so start-up already sees
  // ads that stay open, consent required and ads not removed.
  eng::SimSettings::reset();
  auto& settings = eng::SimSettings::get();
  for (auto& b : settings.primary) b.closeAfterSeconds = -1;  // stay until the gallery closes them
  settings.consentStatus = eng::ConsentStatus::Required;
  eng::Store::global().setInt(SaveKeys::RemoveAds, 0);

  eng::App app;
  app.scenes().add("Gallery", buildScreen);
  app.scenes().loadNow("Gallery");
  eng::HeadlessHost host(app, options);
  if (!host.hasGL()) {
    std::fprintf(stderr, "ads_gallery: no GL context (offscreen driver missing?)\n");
    return 1;
  }
  // The start-up object needs frames to run before the manager is fetched and used.
  host.runSeconds(1.5);
  AdsManager* ads = AdsManager::Instance();
  ads->ShowBannerTop();
  ads->ShowBannerRectangle();
  host.runSeconds(0.5);
  bool ok = shot(host, out, "banners.png");

  // The banners are hidden first so that they don't appear in the interstitial's picture.
  ads->HideAllBannerAds();
  ads->ShowInterstitial();
  host.runSeconds(1.0);
  // The shot stands left of && so that it is still taken after an earlier one failed, while ok
  // keeps the failure.
  ok = shot(host, out, "interstitial.png") && ok;
  // With closeAfterSeconds at -1 the ad doesn't go away by itself, and it must be gone before the
  // rewarded one is shown.
  eng::ServiceHub::current().fullScreen().close();
  host.runSeconds(3.5);  // the interstitial is asked for again; app-open ads allowed again

  ads->ShowRewardBasedVideo([](AdsResult r) { std::printf("rewarded: %s\n", ToString(r)); });
  host.runSeconds(2.0);
  ok = shot(host, out, "rewarded.png") && ok;
  eng::ServiceHub::current().fullScreen().close();
  host.runSeconds(0.5);

  // Consent comes last, once the rewarded ad is closed and half a second has passed, so the form
  // is pictured without an ad over it.
  app.scenes().persistent().createObject("Consent")->addComponent<GDPRScript>();
  host.runSeconds(1.0);
  ok = shot(host, out, "consent.png") && ok;
  // Exits with 0 only if all four pictures were written; 1 also covers a missing GL context, and 2
  // means bad arguments.
  return ok ? 0 : 1;
}
