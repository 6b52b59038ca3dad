/*
 * Plays the consent flow of an ad service against simulated settings: an information update, then
 * loading a form, showing it, and the player's answer. Update, load and show are queued on the
 * hub, so their effects come after the call returns, and the service has to outlive the queued
 * jobs that hold its pointer. The dialog is built at the first show and afterwards only hidden and
 * shown again. Both answers end in closeDialog, which hands the stored callback back to the hub.
 */
#include "engine/services/ConsentService.h"

#include "engine/core/Object.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace eng {

void ConsentForm::show(std::function<void(const std::string& error)> dismissed) {
  // The queued job holds a shared pointer, keeping the form alive even if the caller drops it. The
  // form must therefore be owned by a shared_ptr.
  auto self = shared_from_this();
  service_.hub_.post([self, dismissed] { self->service_.showDialog(dismissed); });
}

// The count and parameters are recorded at once, even if the update later fails. A failure leaves
// availability and status as they were. Obtained survives a simulated Required; any other
// simulated status replaces it.
void ConsentService::requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                              std::function<void(const std::string& error)> done) {
  ++updates_;
  params_ = params;
  hub_.post([this, done] {
    const SimSettings& s = SimSettings::get();
    if (s.consentUpdateFails) {
      if (done) done("Consent information update failed (simulated).");
      return;
    }
    formAvailable_ = s.consentFormAvailable;
    // An answer the player already gave stands until the service asks again.
    if (status_ != ConsentStatus::Obtained || s.consentStatus != ConsentStatus::Required) status_ = s.consentStatus;
    if (done) done("");
  }, 1, 0.2f);
}

// Availability is tested when the job runs, so an update finishing in between counts. Only
// successful loads are counted.
void ConsentService::loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const std::string&)> done) {
  hub_.post([this, done] {
    if (!formAvailable_) {
      if (done) done(nullptr, "No consent form is available.");
      return;
    }
    ++formLoads_;
    if (done) done(std::make_shared<ConsentForm>(*this), "");
  }, 1, 0.1f);
}

bool ConsentService::formVisible() const { return dialog_ && dialog_->activeSelf(); }

void ConsentService::showDialog(std::function<void(const std::string&)> dismissed) {
  // The refusal is reported directly, without the hub, and leaves the first caller's callback in
  // place.
  if (formVisible()) {
    if (dismissed) dismissed("A consent form is already shown.");
    return;
  }
  ++formShows_;
  dismissed_ = std::move(dismissed);
  // Built once: the click handlers are added here, so rebuilding or re-adding them per show would
  // answer twice.
  if (!dialog_) {
    Image* dim = UiFactory::panel(&hub_.overlayRoot(), "ConsentForm", {0, 0, 0, 0.6f});
    dim->rectTransform()->stretch();
    Image* box = UiFactory::panel(&dim->object(), "ConsentForm_Box", {0.97f, 0.97f, 0.98f, 1});
    box->rectTransform()->place({0.5f, 0.5f}, {0, 0}, {1000, 640});
    Text* title = UiFactory::text(&box->object(), "ConsentForm_Title", "Your privacy", 56, {0.1f, 0.1f, 0.15f, 1});
    title->rectTransform()->place({0.5f, 1.0f}, {0, -70}, {900, 80});
    Text* body = UiFactory::text(&box->object(), "ConsentForm_Text",
                                 "We and our partners use data from your device to show you ads that suit "
                                 "you and to measure how they perform. You can change your choice at any time.",
                                 32, {0.2f, 0.2f, 0.25f, 1});
    body->rectTransform()->place({0.5f, 0.5f}, {0, 30}, {880, 260});
    Button* consent = UiFactory::button(&box->object(), "ConsentForm_Consent", "Consent");
    consent->getComponent<RectTransform>()->place({0.5f, 0.0f}, {-220, 80}, {380, 100});
    consent->onClick.add([this] { accept(); });
    consent->getComponent<Image>()->color = {0.16f, 0.40f, 0.85f, 1};
    if (Object* label = consent->object().find("Text")) label->getComponent<Text>()->color = {1, 1, 1, 1};
    Button* close = UiFactory::button(&box->object(), "ConsentForm_Close", "Close");
    close->getComponent<RectTransform>()->place({0.5f, 0.0f}, {220, 80}, {380, 100});
    close->onClick.add([this] { dismiss(); });
    close->getComponent<Image>()->color = {0.82f, 0.83f, 0.86f, 1};
    dialog_ = &dim->object();
  }
  dialog_->setActive(true);
}

void ConsentService::closeDialog() {
  if (!formVisible()) return;
  dialog_->setActive(false);
  // Taken out before posting, so it fires once and a later show can store its own. The explicit
  // null is needed because a moved-from function has an unspecified state.
  auto dismissed = std::move(dismissed_);
  dismissed_ = nullptr;
  if (dismissed) hub_.post([dismissed] { dismissed(""); });
}

void ConsentService::accept() {
  if (!formVisible()) return;
  // Set before closing, so the dismissed callback already sees Obtained. The guard above keeps a
  // hidden form from granting consent.
  status_ = ConsentStatus::Obtained;
  closeDialog();
}

void ConsentService::dismiss() { closeDialog(); }

}  // namespace eng
