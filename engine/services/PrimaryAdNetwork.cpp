/*
 * Simulates an ad network on top of the hub's queue: loads and shows are requests whose answers
 * are posted, with the outcome taken from SimSettings. A full-screen load yields a PrimaryAd,
 * which hands itself to the hub's shared FullScreenAdView and relays that view's callbacks to the
 * game. Banners are owned by the caller; the network holds them weakly, and its ticker places them
 * each time it runs and clears up after released ones. The space they take comes from
 * reservation(), which the ticker and layout queries share.
 */
#include "engine/services/PrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace eng {

const char* toString(AdAnchor anchor) {
  switch (anchor) {
    case AdAnchor::Top: return "top";
    case AdAnchor::Bottom: return "bottom";
    case AdAnchor::TopLeft: return "topLeft";
    case AdAnchor::TopRight: return "topRight";
    case AdAnchor::BottomLeft: return "bottomLeft";
    case AdAnchor::BottomRight: return "bottomRight";
    case AdAnchor::Center: return "center";
    case AdAnchor::Left: return "left";
    case AdAnchor::Right: return "right";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

// Picks one of three delays. Loaded ignores the configured delay, a delayFrames of 0 or more wins
// over the seconds, and a negative one selects delaySeconds, with values below zero raised to 0.
void postAfterLoadDelay(ServiceHub& hub, const AdBehaviour& b, std::function<void()> fn) {
  if (b.load == AdLoadResult::Loaded)
    hub.post(std::move(fn));
  else if (b.delayFrames >= 0)
    hub.post(std::move(fn), b.delayFrames);
  else
    hub.post(std::move(fn), 1, std::max(0.0f, b.delaySeconds));
}

// --- Full-screen ads.

PrimaryAd::PrimaryAd(ServiceHub& hub, AdFormat format, std::string unitId, AdReward reward)
    : hub_(hub), format_(format), unitId_(std::move(unitId)), reward_(std::move(reward)) {}

std::string PrimaryAd::responseInfo() const {
  return "{ \"network\": \"simulated\", \"format\": \"" + std::string(toString(format_)) + "\", \"unit\": \"" +
         unitId_ + "\" }";
}

// Checks destroyed_ when the event is delivered, not when it is posted, so a destroy() in between
// still drops it. The captured self keeps the ad alive until then, which requires the ad to be
// held by a shared_ptr.
void PrimaryAd::fire(const std::function<void()>& event) {
  auto self = shared_from_this();
  hub_.post([self, event] {
    if (!self->destroyed_ && event) event();
  });
}

// Refusals are posted like any other event, so a handler never runs inside show(). A simulated
// failure returns before shown_ is set, which leaves canShow() true for another try.
void PrimaryAd::show() {
  AdBehaviour b = SimSettings::get().behaviour(AdNetwork::Primary, format_);
  auto failed = [this](std::string why) {
    auto self = shared_from_this();
    hub_.post([self, why] {
      if (!self->destroyed_ && self->onFailedToOpen) self->onFailedToOpen(why);
    });
  };
  if (shown_) return failed("The ad has already been shown.");
  if (destroyed_) return failed("The ad was destroyed.");
  if (b.showFails) return failed("The ad could not be shown (simulated show failure).");
  // Set before posting, so a second show() made before the queue runs is refused instead of
  // opening the ad twice.
  shown_ = true;
  auto self = shared_from_this();
  hub_.post([self, b] {
    FullScreenAdView& view = self->hub_.fullScreen();
    // Tested when the queue runs, since two different ads may both have been asked to show before
    // either opened.
    if (view.showing()) {
      if (self->onFailedToOpen && !self->destroyed_) self->onFailedToOpen("Another full-screen ad is being shown.");
      return;
    }
    FullScreenShow show;
    show.format = self->format_;
    show.network = AdNetwork::Primary;
    show.unitId = self->unitId_;
    show.rewarded = self->format_ == AdFormat::Rewarded || self->format_ == AdFormat::RewardedInterstitial;
    show.behaviour = b;
    // Called by the view later on; going through fire() queues the event and applies the destroyed
    // check. The captured self keeps the ad alive while the view holds these callbacks, even if
    // the game lets go of it.
    show.onEarned = [self] {
      self->fire([self] {
        if (self->onRewardEarned) self->onRewardEarned(self->reward_.type, self->reward_.amount);
      });
    };
    // The earned flag is ignored because the reward travels through onEarned alone.
    show.onClosed = [self](bool) { self->fire([self] { if (self->onClosed) self->onClosed(); }); };
    view.open(std::move(show));
    // These run directly, as this code is already called from the queue. The paid value is in
    // millionths: 1200 is 0.0012 USD.
    if (!self->destroyed_) {
      if (self->onOpened) self->onOpened();
      if (self->onImpression) self->onImpression();
      if (self->onPaid) self->onPaid(1200, "USD");
    }
  });
}

// --- Banners.

BannerView::BannerView(ServiceHub& hub, std::string unitId, BannerSize size, AdAnchor anchor)
    : hub_(hub), unitId_(std::move(unitId)), size_(size), anchor_(anchor) {
  Image* img = UiFactory::panel(&hub_.overlayRoot(), objectName(), {0.93f, 0.93f, 0.90f, 1.0f});
  Image* inner = UiFactory::panel(&img->object(), objectName() + "_Face", {0.18f, 0.45f, 0.85f, 1.0f});
  inner->rectTransform()->stretch(4, 4, 4, 4);
  inner->raycastTarget = false;
  const char* label = size_ == BannerSize::MediumRectangle ? "Test Ad  300 x 250"
                      : size_ == BannerSize::Standard      ? "Test Ad  320 x 50"
                                                           : "Test Ad  adaptive banner";
  Text* t = UiFactory::text(&img->object(), objectName() + "_Label", label, 30);
  t->rectTransform()->stretch();
  t->bestFit = true;
  t->minSize = 8;
  t->maxSize = 40;
  object_ = &img->object();
  // Stays inactive until layout() finds the banner both loaded and visible.
  object_->setActive(false);
}

// Depends on size_ alone, so the constructor may call it before the object exists. Banners of the
// same size share a name.
std::string BannerView::objectName() const {
  switch (size_) {
    case BannerSize::Standard: return "AdBanner_Standard";
    case BannerSize::AdaptiveAnchored: return "AdBanner_Adaptive";
    case BannerSize::MediumRectangle: return "AdBanner_Rectangle";
  }
  return "AdBanner";
}

void BannerView::load() {
  if (destroyed_) return;
  // The outcome is fixed at the request, but being online is judged when the answer arrives:
  // losing the network in between turns a fill into a failure. A failed load leaves loaded_ alone,
  // so a banner filled earlier stays drawn.
  AdBehaviour b = SimSettings::get().behaviour(AdNetwork::Primary, AdFormat::Banner);
  // The game may release the view before its answer arrives.
  std::weak_ptr<BannerView> weak = weak_from_this();
  postAfterLoadDelay(hub_, b, [weak, b] {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (!PlatformServices::online()) {
      if (self->onFailedToLoad) self->onFailedToLoad("Network error: the device is offline.");
    } else if (b.load == AdLoadResult::Fill || b.load == AdLoadResult::Loaded) {
      self->loaded_ = true;
      if (self->onLoaded) self->onLoaded();
    } else if (self->onFailedToLoad) {
      self->onFailedToLoad(b.load == AdLoadResult::NoFill ? "No fill." : "Internal error (simulated).");
    }
  });
}

void BannerView::destroy() {
  if (destroyed_) return;
  // Makes drawn() false at once, so the next reservation() leaves this banner out without waiting
  // for a tick.
  destroyed_ = true;
  if (Object* o = object_.get()) o->destroy();
}

// On an 822 x 1644 screen the density is 2, so a standard banner is 640 x 100 pixels. The adaptive
// one works out at 123 dp, is held to 90 and becomes 822 x 180. Turned to 1644 x 822 it gets 62
// dp, so 124 pixels.
glm::vec2 BannerView::pixelSize() const {
  float d = PrimaryAdNetwork::density();
  switch (size_) {
    case BannerSize::Standard: return glm::vec2(320, 50) * d;
    case BannerSize::MediumRectangle: return glm::vec2(300, 250) * d;
    case BannerSize::AdaptiveAnchored: {
      // Full width; the anchored adaptive height is about 15% of the screen height in dp,
      // between 50 and 90 dp.
      float heightDp = std::clamp(std::round(0.15f * float(Screen::height()) / d), 50.0f, 90.0f);
      return {float(Screen::width()), heightDp * d};
    }
  }
  return {0, 0};
}

// Center, Left and Right touch neither the top nor the bottom edge, so they cannot be strips
// whatever the size.
bool BannerView::isStrip() const {
  if (size_ == BannerSize::MediumRectangle) return false;
  switch (anchor_) {
    case AdAnchor::Top: case AdAnchor::TopLeft: case AdAnchor::TopRight:
    case AdAnchor::Bottom: case AdAnchor::BottomLeft: case AdAnchor::BottomRight: return true;
    default: return false;
  }
}

Rect BannerView::screenRect(const ScreenInsets& strips) const {
  glm::vec2 screen{float(Screen::width()), float(Screen::height())};
  // Strips dock at the screen's edge; everything else stays inside what the strips leave.
  Rect area{0, 0, screen.x, screen.y};
  if (!isStrip()) area = {strips.left, strips.bottom, screen.x - strips.left - strips.right,
                          screen.y - strips.bottom - strips.top};
  glm::vec2 at{0.5f, 1.0f};
  switch (anchor_) {
    case AdAnchor::Top: at = {0.5f, 1.0f}; break;
    case AdAnchor::Bottom: at = {0.5f, 0.0f}; break;
    case AdAnchor::TopLeft: at = {0.0f, 1.0f}; break;
    case AdAnchor::TopRight: at = {1.0f, 1.0f}; break;
    case AdAnchor::BottomLeft: at = {0.0f, 0.0f}; break;
    case AdAnchor::BottomRight: at = {1.0f, 0.0f}; break;
    case AdAnchor::Center: at = {0.5f, 0.5f}; break;
    case AdAnchor::Left: at = {0.0f, 0.5f}; break;
    case AdAnchor::Right: at = {1.0f, 0.5f}; break;
  }
  glm::vec2 size = pixelSize();
  // The same fraction picks a point in the area and in the banner, and the two are made to
  // coincide, so a banner no larger than the area stays inside it. On an 822 x 1644 screen with a
  // 100 pixel bottom strip, a centred 600 x 500 rectangle starts at x = 411 - 300 = 111 and y =
  // 100 + 772 - 250 = 622.
  glm::vec2 corner = glm::vec2(area.x, area.y) + at * glm::vec2(area.width, area.height) - at * size;
  return {std::round(corner.x), std::round(corner.y), size.x, size.y};
}

void BannerView::layout(const ScreenInsets& strips) {
  Object* o = object_.get();
  if (!o) return;
  // Touches the active state only when it changes, as this runs again and again.
  if (o->activeSelf() != drawn()) o->setActive(drawn());
  if (!drawn()) return;
  Rect r = screenRect(strips);
  o->getComponent<RectTransform>()->place({0, 0}, {r.x, r.y}, {r.width, r.height});
}

// --- The network.

PrimaryAdNetwork::PrimaryAdNetwork(ServiceHub& hub) : hub_(hub) {
  // The ticker holds a bare pointer, so the network must live as long as the hub calls it. Objects
  // of released views are destroyed before their entries are erased, because the entry holds the
  // network's only reference to the object. The strips are then worked out once, so that every
  // banner is placed against the same insets.
  hub_.addTicker([this] {
    for (auto& b : banners_)
      if (b.view.expired())
        if (Object* o = b.object.get()) o->destroy();
    std::erase_if(banners_, [](const Banner& b) { return b.view.expired(); });
    ScreenInsets strips = reservation().strips;
    for (auto& b : banners_)
      if (auto v = b.view.lock()) v->layout(strips);
  });
}

Reservation PrimaryAdNetwork::reservation() const {
  // Asked at every layout query: answered from the last result while the screen and the set of
  // drawn banners are the same.
  ReservationKey key{Screen::width(), Screen::height(), {}};
  std::vector<std::shared_ptr<BannerView>> drawn;
  for (auto& b : banners_)
    if (auto v = b.view.lock(); v && v->drawn()) {
      key.drawn.emplace_back(v->anchor(), v->size());
      drawn.push_back(std::move(v));
    }
  if (cacheKey_ && *cacheKey_ == key) return cached_;
  Reservation out;
  float top = float(Screen::height()) * 0.5f;
  for (auto& v : drawn) {
    if (!v->isStrip()) continue;
    Rect r = v->screenRect({});
    // Strips on one edge overlap rather than stack, so the tallest counts: 100 and 180 pixels at
    // the bottom reserve 180.
    if (r.y + r.height * 0.5f >= top) out.strips.top = std::max(out.strips.top, r.height);
    else out.strips.bottom = std::max(out.strips.bottom, r.height);
  }
  // A second pass, because spots are placed in what all the strips leave and need the final
  // insets.
  for (auto& v : drawn)
    if (!v->isStrip()) out.spots.push_back(v->screenRect(out.strips));
  cacheKey_ = std::move(key);
  cached_ = out;
  return out;
}

float PrimaryAdNetwork::density() {
  float shortSide = float(std::min(Screen::width(), Screen::height()));
  // A short side of 411 pixels gives 1, 822 gives 2, and 1644 or more gives 4; smaller windows
  // stay at 1.
  return std::clamp(shortSide / 411.0f, 1.0f, 4.0f);
}

void PrimaryAdNetwork::initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
  hub_.post([this, done] {
    // Set before the callback, so initialized() is already true inside it; until the queue runs it
    // stays false.
    initialized_ = true;
    std::vector<AdapterStatus> adapters{{"SimulatedPrimaryAdapter", true}, {"SimulatedMediationAdapter", true}};
    if (done) done(adapters);
  });
}

std::shared_ptr<BannerView> PrimaryAdNetwork::createBanner(const std::string& unitId, BannerSize size,
                                                            AdAnchor anchor) {
  auto view = std::make_shared<BannerView>(hub_, unitId, size, anchor);
  // Only a weak reference is kept, so dropping the returned pointer releases the banner. The
  // object is stored beside it because an expired view can no longer be asked for it.
  banners_.push_back({view, view->object()});
  return view;
}

void PrimaryAdNetwork::load(AdFormat format, const std::string& unitId, const std::string&, LoadDone done) {
  // Counts requests, not ads: failed loads and those without a callback are included.
  ++loadRequests_[int(format)];
  AdBehaviour b = SimSettings::get().behaviour(AdNetwork::Primary, format);
  postAfterLoadDelay(hub_, b, [this, format, unitId, b, done] {
    if (!done) return;
    if (!PlatformServices::online()) return done(nullptr, "Network error: the device is offline.");
    if (b.load == AdLoadResult::NoFill) return done(nullptr, "No fill.");
    if (b.load == AdLoadResult::Error) return done(nullptr, "Internal error (simulated).");
    // Looked up when the answer arrives, so a reward set after the request but before the answer
    // still applies. The ad copies it, and later changes do not reach ads already loaded.
    auto reward = rewards_.find(unitId);
    done(std::make_shared<PrimaryAd>(hub_, format, unitId, reward == rewards_.end() ? AdReward{} : reward->second), "");
  });
}

}  // namespace eng
