#pragma once
// The primary ad network, simulated: initialisation with per-adapter status, banner views docked
// at anchors, and loads of the full-screen formats (interstitial, rewarded, rewarded
// interstitial, app open). Loads answer after the delay SimSettings gives their format; every
// event reaches the game through the hub's queue on the main thread, never inside the call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Batch2D.h"
#include "engine/services/SimSettings.h"
#include "engine/ui/SafeArea.h"

namespace eng {

class Object;
class ServiceHub;

// Left and Right are the middles of those sides.
enum class AdAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Left, Right };
enum class BannerSize { Standard, AdaptiveAnchored, MediumRectangle };
const char* toString(AdAnchor anchor);

// What a rewarded ad unit pays when watched to the end, as the network's console holds it for
// that unit: the game names it (its currency), the network only passes it on.
struct AdReward {
  std::string type;
  double amount = 1;
};

// One loaded full-screen ad. Shown at most once; events after destroy() are dropped.
class PrimaryAd : public std::enable_shared_from_this<PrimaryAd> {
public:
  PrimaryAd(ServiceHub& hub, AdFormat format, std::string unitId, AdReward reward = {});

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  const AdReward& reward() const { return reward_; }
  std::string responseInfo() const;
  bool canShow() const { return !shown_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  void show();
  void destroy() { destroyed_ = true; }

  std::function<void(long long valueMicros, const std::string& currency)> onPaid;
  std::function<void()> onImpression, onClicked, onOpened, onClosed;
  std::function<void(const std::string& error)> onFailedToOpen;
  std::function<void(const std::string& type, double amount)> onRewardEarned;

private:
  void fire(const std::function<void()>& event);

  ServiceHub& hub_;
  AdFormat format_;
  std::string unitId_;
  AdReward reward_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// A banner view: hidden or shown, filled once its load answers. Drawn as a rectangle of the
// format's size (density-independent pixels scaled to the screen) at its anchor. A standard or
// adaptive banner docked at the top or bottom edge is a strip: the game's canvases lay out below
// (above) it. Any other banner (the medium rectangle, a centred one) is placed in what the strips
// leave and is a spot the game's controls keep clear of.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
  BannerView(ServiceHub& hub, std::string unitId, BannerSize size, AdAnchor anchor);

  void load();
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  void destroy();

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_ && !destroyed_; }
  bool drawn() const { return visible() && loaded_; }
  BannerSize size() const { return size_; }
  AdAnchor anchor() const { return anchor_; }
  const std::string& unitId() const { return unitId_; }
  // Its size on the current screen, pixels.
  glm::vec2 pixelSize() const;
  bool isStrip() const;
  // Where it is drawn (pixels, origin bottom-left) when the strips take `strips` of the screen.
  Rect screenRect(const ScreenInsets& strips) const;
  std::string objectName() const;

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;

  void layout(const ScreenInsets& strips);  // per frame, by the network
  Object* object() const { return object_.get(); }

private:
  ServiceHub& hub_;
  std::string unitId_;
  BannerSize size_;
  AdAnchor anchor_;
  bool loaded_ = false;
  bool visible_ = true;  // a new view shows itself, as the network's do
  bool destroyed_ = false;
  Ref<Object> object_;
};

struct AdapterStatus {
  std::string name;
  bool ready = false;
};

class PrimaryAdNetwork {
public:
  explicit PrimaryAdNetwork(ServiceHub& hub);

  // Screen pixels per density-independent pixel (a phone-like 411 dp across the short side).
  static float density();

  // What the drawn banners take of the screen: strips at the edges, spots over the rest.
  Reservation reservation() const;

  void setPauseWhileFullScreen(bool pause) { pauseWhileFullScreen_ = pause; }  // not honoured on the desktop
  void setRaiseEventsOnMainThread(bool on) { mainThread_ = on; }
  void initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
  bool initialized() const { return initialized_; }

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, AdAnchor anchor);
  using LoadDone = std::function<void(std::shared_ptr<PrimaryAd> ad, const std::string& error)>;
  // An empty error and a null ad is possible on a real network; the simulation always gives one.
  void load(AdFormat format, const std::string& unitId, const std::string& keyword, LoadDone done);
  int loadRequests(AdFormat format) const { return loadRequests_[int(format)]; }
  // The reward of a unit's ads loaded from now on; a unit never given one pays an unnamed reward
  // of 1.
  void setReward(const std::string& unitId, AdReward reward) { rewards_[unitId] = std::move(reward); }

private:
  ServiceHub& hub_;
  bool initialized_ = false;
  bool pauseWhileFullScreen_ = false;
  bool mainThread_ = false;
  int loadRequests_[kAdFormatCount] = {};
  std::map<std::string, AdReward> rewards_;
  struct Banner {
    std::weak_ptr<BannerView> view;
    Ref<Object> object;  // removed by the network once the view is released
  };
  std::vector<Banner> banners_;
  // What the last reservation was worked out from: the screen and each drawn banner's place.
  struct ReservationKey {
    int width = 0, height = 0;
    std::vector<std::pair<AdAnchor, BannerSize>> drawn;
    bool operator==(const ReservationKey&) const = default;
  };
  mutable std::optional<ReservationKey> cacheKey_;
  mutable Reservation cached_;
};

// Delay of a load as its behaviour gives it, posted on the hub.
void postAfterLoadDelay(ServiceHub& hub, const AdBehaviour& b, std::function<void()> fn);

}  // namespace eng
