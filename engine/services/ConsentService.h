#pragma once
// The consent service, simulated: an information update reports whether a form is available and
// the consent status (from SimSettings); a loaded form is a dialog over everything ("ConsentForm")
// with "Consent" (status becomes obtained) and "Close" (dismissed, status unchanged).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/SimSettings.h"

namespace eng {

class Object;
class ServiceHub;
class ConsentService;

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  bool debugGeographyEea = false;
  std::vector<std::string> testDeviceIds;
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
  explicit ConsentForm(ConsentService& service) : service_(service) {}
  // Shows the dialog; `dismissed` gets an empty error once the player has closed it.
  void show(std::function<void(const std::string& error)> dismissed);

private:
  ConsentService& service_;
};

class ConsentService {
public:
  explicit ConsentService(ServiceHub& hub) : hub_(hub) {}

  void requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                std::function<void(const std::string& error)> done);
  bool isConsentFormAvailable() const { return formAvailable_; }
  ConsentStatus consentStatus() const { return status_; }
  void loadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form, const std::string& error)> done);

  // The player's answers on the dialog (buttons "ConsentForm_Consent" and "ConsentForm_Close").
  bool formVisible() const;
  void accept();
  void dismiss();

  int updates() const { return updates_; }
  int formLoads() const { return formLoads_; }
  int formShows() const { return formShows_; }
  const ConsentRequestParameters& lastParameters() const { return params_; }

private:
  friend class ConsentForm;
  void showDialog(std::function<void(const std::string&)> dismissed);
  void closeDialog();

  ServiceHub& hub_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
  int updates_ = 0, formLoads_ = 0, formShows_ = 0;
  ConsentRequestParameters params_;
  Ref<Object> dialog_;
  std::function<void(const std::string&)> dismissed_;
};

}  // namespace eng
