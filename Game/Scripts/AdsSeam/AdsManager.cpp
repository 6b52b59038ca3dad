/*
 * Stands in for an ad service: each call is written to a request log and no ad is displayed.
 * Rewarded videos also queue their callback, which a pump object in the persistent scene delivers
 * on a later frame with the outcome held in rewardOutcome. The log and the queue belong to a
 * single instance that lasts as long as the program.
 */
#include "Game/Scripts/AdsSeam/AdsManager.h"

#include <memory>

#include "Game/VeltramSystem/Scripts/SaveKeys.h"
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"

namespace {
// Hands rewarded outcomes back on a later frame, from the persistent scene so loads never end it.
class AdsSeamPump : public eng::Behaviour {
public:
  void Update() override { AdsManager::Instance()->deliverRewards(); }
};
}  // namespace

AdsManager* AdsManager::Instance() {
  static std::unique_ptr<AdsManager> instance(new AdsManager());
  return instance.get();
}

// The scene name stays empty when there is no app or no active scene, so requests can be logged at
// any time.
void AdsManager::record(const char* operation) {
  Request r;
  r.operation = operation;
  if (eng::App::exists())
    if (eng::Scene* s = eng::App::current().scenes().active()) r.scene = s->name();
  r.frame = eng::Time::frameCount();
  r.time = eng::Time::time();
  // A long session must not grow the list without bound when nobody reads it.
  if (requests_.size() >= 1000) requests_.erase(requests_.begin(), requests_.begin() + 500);
  // On reaching 1000 entries the oldest 500 are dropped, leaving 501 after this push, so positions
  // in the list do not stay valid.
  requests_.push_back(std::move(r));
}

void AdsManager::ShowInterstitial() { record("ShowInterstitial"); }
void AdsManager::ShowBannerTop() { record("ShowBannerTop"); }
void AdsManager::ShowBannerRectangle() { record("ShowBannerRectangle"); }
void AdsManager::HideQuendoBannerRectangle() { record("HideQuendoBannerRectangle"); }
void AdsManager::HideQuendoBannerTop() { record("HideQuendoBannerTop"); }
void AdsManager::ShowAdaptiveBannerTop() { record("ShowAdaptiveBannerTop"); }
void AdsManager::HideAdaptiveBannerTop() { record("HideAdaptiveBannerTop"); }
// Leaves four entries in the log: its own, then one for each hide call.
void AdsManager::HideAllBannerAds() {
  record("HideAllBannerAds");
  HideQuendoBannerTop();
  HideQuendoBannerRectangle();
  HideAdaptiveBannerTop();
}

void AdsManager::ShowRewardBasedVideo(std::function<void(AdsResult)> callback) {
  record("ShowRewardBasedVideo");
  if (eng::Store::global().getInt(SaveKeys::RemoveAds, 0) != 0 || !callback) return;
  if (!eng::App::exists()) return;
  // The current frame is stored with the callback so that deliverRewards can tell it was queued on
  // this frame and hold it back.
  pending_.push_back({std::move(callback), eng::Time::frameCount()});
  // One pump per app (tests start a new app each time; the reference then reads as gone).
  static eng::Ref<AdsSeamPump> pump;
  if (!pump.get())
    pump = eng::Ref<AdsSeamPump>(
        eng::App::current().scenes().persistent().createObject("AdsSeamPump")->addComponent<AdsSeamPump>());
}

void AdsManager::deliverRewards() {
  std::vector<PendingReward> due;
  std::int64_t now = eng::Time::frameCount();
  // A request made on frame 120 is delivered on frame 121 at the earliest, so callers never get
  // their answer inside the call itself. Due entries leave pending_ before any callback runs,
  // because a callback may request another video and add to that list.
  std::erase_if(pending_, [&](PendingReward& p) {
    if (p.frame >= now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (auto& p : due) p.callback(rewardOutcome);
}
