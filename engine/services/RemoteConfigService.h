#pragma once
// The remote-configuration service, simulated: an internet check, services initialisation,
// anonymous sign-in, and fetches of the app configuration answered after SimSettings' delay
// through the fetch-completed event. A fetch while unreachable or offline completes as failed and
// carries no configuration.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ServiceHub;

struct RemoteFetchResponse {
  bool ok = false;
  std::string error;
  std::map<std::string, bool> appConfig;  // the boolean keys delivered
};

class RemoteConfigService {
public:
  using Attributes = std::map<std::string, std::string>;
  using FetchHandler = std::function<void(const RemoteFetchResponse&)>;

  struct Fetch {
    std::int64_t requestedFrame = 0;
    std::int64_t completedFrame = -1;  // -1 while under way
    bool ok = false;
    std::optional<bool> removeAds;  // the value delivered, none without the key or on failure
  };

  explicit RemoteConfigService(ServiceHub& hub) : hub_(hub) {}

  bool internetReachable() const;
  void initialize(std::function<void(const std::string& error)> done);
  bool isSignedIn() const { return signedIn_; }
  void signInAnonymously(std::function<void(const std::string& error)> done);

  int addFetchCompleted(FetchHandler handler);
  void removeFetchCompleted(int id);
  void fetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes);

  // The last configuration fetched; false for a key it did not hold.
  bool appConfigBool(const std::string& key, bool fallback = false) const;

  const std::vector<Fetch>& fetches() const { return fetches_; }

private:
  ServiceHub& hub_;
  bool initialized_ = false;
  bool signedIn_ = false;
  int nextHandler_ = 1;
  std::map<int, FetchHandler> handlers_;
  std::map<std::string, bool> config_;
  std::vector<Fetch> fetches_;
};

}  // namespace eng
