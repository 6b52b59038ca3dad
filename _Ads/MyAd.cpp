#include "_Ads/MyAd.h"

#include "_Ads/AdsManager.h"

void MyAd::OnDisable() {
  // Only an existing manager: a panel switched off while the App shuts down must not create one,
  // and without a manager there is no banner to change.
  if (AdsManager* ads = AdsManager::Existing()) {
    ads->HideQuendoBannerRectangle();
    ads->ShowBannerTop();
  }
}
