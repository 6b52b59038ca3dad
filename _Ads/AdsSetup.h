#pragma once
// For scene builders: the ads start-up (ad configuration, consent and remote switch, meant for
// the first scene of the application) and the app-open trigger of a scene.
namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Ads {
// Adds an object "AdsStartup" with InitializeAdsManager, GDPRScript and RemoteConfig.
eng::Object* AddAdsStartup(eng::Scene& scene);
// Adds an object "MyAppOpen" with the app-open trigger.
eng::Object* AddAppOpen(eng::Scene& scene);
}  // namespace Ads
