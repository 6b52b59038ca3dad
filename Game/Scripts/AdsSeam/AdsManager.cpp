#include "Game/Scripts/AdsSeam/AdsManager.h"

#include <memory>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

AdsManager* AdsManager::Instance() {
  static std::unique_ptr<AdsManager> instance(new AdsManager());
  return instance.get();
}

void AdsManager::record(const char* operation) {
  Request r;
  r.operation = operation;
  if (eng::App::exists())
    if (eng::Scene* s = eng::App::current().scenes().active()) r.scene = s->name();
  r.frame = eng::Time::frameCount();
  r.time = eng::Time::time();
  // A long session must not grow the list without bound when nobody reads it.
  if (requests_.size() >= 1000) requests_.erase(requests_.begin(), requests_.begin() + 500);
  requests_.push_back(std::move(r));
}

void AdsManager::ShowInterstitial() { record("ShowInterstitial"); }
void AdsManager::ShowBannerTop() { record("ShowBannerTop"); }
void AdsManager::ShowBannerRectangle() { record("ShowBannerRectangle"); }
void AdsManager::HideQuendoBannerRectangle() { record("HideQuendoBannerRectangle"); }
