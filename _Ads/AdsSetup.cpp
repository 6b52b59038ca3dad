/*
 * Creates the named objects that carry the ad components. Neither function looks for an existing
 * object, so a second call adds another.
 */
#include "_Ads/AdsSetup.h"

#include "_Ads/GDPRScript.h"
#include "_Ads/InitializeAdsManager.h"
#include "_Ads/MyAppOpen.h"
#include "_Ads/RemoteConfig.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Ads {

eng::Object* AddAdsStartup(eng::Scene& scene, const std::string& noAppOpenScene) {
  eng::Object* o = scene.createObject("AdsStartup");
  // The scene name must reach this component here; the other two are added with their defaults.
  o->addComponent<InitializeAdsManager>()->NoAppOpenScene = noAppOpenScene;
  o->addComponent<GDPRScript>();
  o->addComponent<RemoteConfig>();
  return o;
}

eng::Object* AddAppOpen(eng::Scene& scene) {
  eng::Object* o = scene.createObject("MyAppOpen");
  o->addComponent<MyAppOpen>();
  return o;
}

}  // namespace Ads
