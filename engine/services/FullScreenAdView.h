#pragma once
// The full-screen ad as the player sees it: a test ad covering the screen with its format and
// network, a countdown and a close button ("AdOverlay_Close"). Rewarded ads count down to the
// reward and may be closed before it (no reward); interstitial-type ads offer the close button
// when their countdown ends. The simulated player closes it as SimSettings says, or the close
// button does. One full-screen ad at a time. Nothing is frozen: the game runs on behind it.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/SimSettings.h"

namespace eng {

class Button;
class Object;
class ServiceHub;
class Text;

struct FullScreenShow {
  AdFormat format = AdFormat::Interstitial;
  AdNetwork network = AdNetwork::Primary;
  std::string unitId;
  bool rewarded = false;
  AdBehaviour behaviour;             // how the player ends it
  std::function<void()> onEarned;    // the reward was reached (rewarded formats)
  std::function<void(bool earned)> onClosed;
};

class FullScreenAdView {
public:
  explicit FullScreenAdView(ServiceHub& hub);

  bool showing() const { return showing_; }
  // Opens at once; the caller tells the game (opened events) itself.
  void open(FullScreenShow show);
  // The close button: ends the ad now (a rewarded ad before its reward earns nothing).
  void close();
  // Seconds left on the countdown (0 once it ended).
  float remaining() const;
  const FullScreenShow& current() const { return show_; }

private:
  void tick();
  void build();

  ServiceHub& hub_;
  FullScreenShow show_;
  bool showing_ = false;
  bool earned_ = false;
  double openedAt_ = 0;
  Ref<Object> root_;
  Ref<Text> title_;
  Ref<Text> countdown_;
  Ref<Object> closeButton_;
};

}  // namespace eng
