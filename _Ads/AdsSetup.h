#pragma once
// For scene builders: the ads start-up (ad configuration, consent and remote switch, meant for
// the first scene of the application) and the app-open trigger of a scene.
#include <string>

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Ads {
// Adds an object "AdsStartup" with InitializeAdsManager, GDPRScript and RemoteConfig; no app-open
// ad shows while the scene named `noAppOpenScene` is active.
eng::Object* AddAdsStartup(eng::Scene& scene, const std::string& noAppOpenScene);
// Adds an object "MyAppOpen" with the app-open trigger.
eng::Object* AddAppOpen(eng::Scene& scene);
}  // namespace Ads
