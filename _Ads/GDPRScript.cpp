/*
 * Runs the consent flow as a chain of asynchronous answers. Start refreshes the consent
 * information, a form is loaded if one is available, and it is shown only while the status is
 * Required. Dismissing it loads a form again, so the cycle ends when the status changes or an
 * error is reported.
 */
#include "_Ads/GDPRScript.h"

#include "engine/core/Log.h"
#include "engine/services/ServiceHub.h"

namespace {
eng::ConsentService& consent() { return eng::ServiceHub::current().consent(); }
}

void GDPRScript::Start() {
  eng::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  params.debugGeographyEea = true;
  params.testDeviceIds = {kTestDeviceId};
  // Answers that come back after the scene is gone are dropped.
  eng::Ref<GDPRScript> self = this;
  consent().requestConsentInfoUpdate(params, [self](const std::string& error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void GDPRScript::OnConsentInfoUpdated(const std::string& error) {
  if (!error.empty()) return eng::Log::error(error);
  if (consent().isConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
  eng::Ref<GDPRScript> self = this;
  consent().loadConsentForm([self](std::shared_ptr<eng::ConsentForm> form, const std::string& error) {
    if (!self) return;
    if (!error.empty()) return eng::Log::error(error);
    self->_consentForm = form;
    // Tested after each load, including those that follow a dismissal, which is what stops the
    // repetition once consent is settled.
    if (consent().consentStatus() != eng::ConsentStatus::Required) return;
    form->show([self](const std::string& dismissError) {
      if (!self) return;
      if (!dismissError.empty()) return eng::Log::error(dismissError);
      // Shown again for as long as consent is still required.
      self->LoadConsentForm();
    });
  });
}
