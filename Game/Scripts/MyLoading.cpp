/*
 * Fills a bar over time and then changes scene, with the fill running as a sequence beside the
 * music and banner calls made in Start.
 */
#include "Game/Scripts/MyLoading.h"

#include <algorithm>

#include "_Ads/AdsManager.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void MyLoading::Start() {
  startSequence(fill());
  if (SoundManager::Instance) SoundManager::Instance->PlayMenuMusic();
  AdsManager::Instance()->ShowAdaptiveBannerTop();
  AdsManager::Instance()->ShowBannerTop();
}

eng::Sequence MyLoading::fill() {
  const float start = currentTime;
  float t = 0.0f;
  while (t < totalTime) {
    // The bar covers only what is left above its starting value: from 0.25, at 1.5 of 3 seconds,
    // it stands at 0.25 + 0.5 * 0.75 = 0.625. A totalTime of 0 skips the loop, so nothing is
    // divided by it.
    currentTime = start + std::clamp(t / totalTime, 0.0f, 1.0f) * (1.0f - start);
    if (bar) bar->setFillAmount(currentTime);
    co_await eng::NextFrame();
    t += eng::Time::deltaTime();
  }
  currentTime = 1.0f;
  eng::App::current().scenes().load(1);
}
