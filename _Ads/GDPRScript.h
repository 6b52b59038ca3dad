#pragma once
// The consent flow: refreshes the consent information when its scene starts and shows the
// consent form for as long as the service says consent is required. It never holds up the ads.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/ConsentService.h"

class GDPRScript : public eng::Component {
public:
  static constexpr const char* kTestDeviceId = "TEST-DEVICE-HASHED-ID";

  std::shared_ptr<eng::ConsentForm> _consentForm;

  void Start() override;

private:
  void OnConsentInfoUpdated(const std::string& error);
  void LoadConsentForm();
};
