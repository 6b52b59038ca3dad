#include "_Ads/MyAppOpen.h"

#include "_Ads/AdsManager.h"

namespace {
const eng::OperationRegistrar<MyAppOpen> kMyAppOpenOps{{"AppOpen", &MyAppOpen::AppOpen}};
}

void MyAppOpen::Start() { invoke("AppOpen", kDelaySeconds); }

// The show sequence runs on the ad manager's object so that it survives a scene change.
void MyAppOpen::AppOpen() {
  AdsManager* ads = AdsManager::Instance();
  ads->startSequence(ads->Showappopen());
}
