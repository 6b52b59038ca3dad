// The splash: title art over the city at dusk, and the bar that fills before the first menu.
#include "Game/Scripts/MyLoading.h"
#include "Game/Scripts/SoundManager.h"
#include "_Ads/AdsSetup.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/LaunchSettings.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuScenes.h"

namespace Scenes {

using namespace UiKit;

void BuildBoot(eng::Scene& scene) {
  CreateSoundManager(scene);
  // The ads start-up, consent and remote switch run beside the splash; it does not wait for them.
  // The city never shows an app-open ad.
  Ads::AddAdsStartup(scene, "City");
  MenuCanvasParts ui = BuildMenuCanvas(scene, "BootCanvas");
  TitleArt(ui.root, {0, 140}, 1.0f);
  pin(label(ui.root, "Text_Loading", "LOADING", 34, kDim, eng::TextAnchor::MiddleCenter, true), kBottom, {0, 250},
      {900, 50});
  eng::Image* bar = FillBar(ui.root, "bar", kBottom, {0, 190}, {840, 40});
  pin(label(ui.root, "Text_Hint", "Tip: cash on the streets adds up. Spend it in the garage.", 26, kDim), kBottom,
      {0, 110}, {940, 40});
  auto* splash = ui.root->addComponent<MyLoading>();
  splash->bar = bar;
  splash->totalTime = LaunchSettings::current().variant == "Splash_Zero" ? 0.0f : 3.0f;
}

}  // namespace Scenes
