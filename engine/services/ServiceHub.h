#pragma once
// The simulated platform services of one App, kept in its persistent scene so they outlive every
// scene load: the main-thread callback queue, the overlay canvas the ads and the consent form are
// drawn on, and the services themselves. Callbacks always arrive on the main thread on a later
// frame than the call that caused them, as the real client libraries deliver them; the queue is
// pumped once a frame, after Update and the timed sequences.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Batch2D.h"

namespace eng {

class Canvas;
class ConsentService;
class FallbackAdNetwork;
class FullScreenAdView;
class Object;
class PrimaryAdNetwork;
class RemoteConfigService;
class Scene;

class ServiceHub : public SceneSystem, public Overlay2D {
public:
  // Far above every game canvas, for presses; drawing on top is this overlay's own order.
  static constexpr int kSortOrder = 30000;

  explicit ServiceHub(Scene& persistentScene);
  ~ServiceHub() override;

  // The hub of the current App, created on first use.
  static ServiceHub& current();

  // Runs `fn` once at least `frames` frames (at least 1) and `realSeconds` of unscaled time have
  // passed. Callbacks run in the order they became due, then in the order they were posted.
  void post(std::function<void()> fn, int frames = 1, float realSeconds = 0.0f);
  int pending() const { return int(queue_.size()); }

  // The canvas everything of the services draws on (pixels: one canvas unit per screen pixel).
  Object& overlayRoot();

  PrimaryAdNetwork& primary() { return *primary_; }
  FallbackAdNetwork& fallback() { return *fallback_; }
  ConsentService& consent() { return *consent_; }
  RemoteConfigService& remoteConfig() { return *remote_; }
  FullScreenAdView& fullScreen() { return *fullScreen_; }

  // Frame work registered by the services (banner layout, the full-screen countdown).
  void addTicker(std::function<void()> tick) { tickers_.push_back(std::move(tick)); }

  void preLateUpdate(float dt) override;
  void drawOverlay(Batch2D& batch, int screenWidth, int screenHeight) override;
  int overlayOrder() const override { return 1000; }

private:
  struct Entry {
    std::int64_t dueFrame;
    double dueTime;
    std::uint64_t serial;
    std::function<void()> fn;
  };

  Scene& scene_;
  std::vector<Entry> queue_;
  std::uint64_t serial_ = 0;
  Ref<Canvas> canvas_;
  std::vector<std::function<void()>> tickers_;
  std::unique_ptr<PrimaryAdNetwork> primary_;
  std::unique_ptr<FallbackAdNetwork> fallback_;
  std::unique_ptr<ConsentService> consent_;
  std::unique_ptr<RemoteConfigService> remote_;
  std::unique_ptr<FullScreenAdView> fullScreen_;
};

}  // namespace eng
