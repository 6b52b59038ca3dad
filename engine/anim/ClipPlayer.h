#pragma once
// Clip playback by name ("legacy" animation: doors, props, buttons). One clip plays at a time;
// play(name) starts it from the beginning, a clip that does not loop stops at its end. Only the
// timing is kept: which clip plays and how far, plus the clip's events, which send their named
// operation to this object like animator state events do.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimComponent.h"
#include "engine/anim/AnimatorController.h"

namespace eng {

struct AnimClip {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimEvent> events;

  AnimClip& event(float normalizedTime, std::string operation, OpArg arg = {});
};

class ClipPlayer : public AnimComponent {
public:
  // Adds (or replaces) a clip. The reference stays valid.
  AnimClip& addClip(std::string name, float lengthSeconds, bool loop = false);
  const AnimClip* clip(std::string_view name) const;
  size_t clipCount() const { return clips_.size(); }

  // Starts `name` from its beginning. An unknown name is a warning (once per name) and changes
  // nothing; returns whether the clip started.
  bool play(std::string_view name);
  // Plays the default clip (`defaultClip`, or the first one added).
  bool play();
  bool isPlaying() const { return playing_ >= 0; }
  bool isPlaying(std::string_view name) const;
  void stop();
  void stop(std::string_view name);

  // The clip started last (kept after it ends or is stopped), "" before any.
  const std::string& lastPlayed() const { return lastPlayed_; }
  // Time into the playing clip, seconds and normalized (0 when nothing plays).
  float time() const;
  float normalizedTime() const { return isPlaying() ? float(time_) : 0.0f; }

  std::string defaultClip;
  bool playAutomatically = false;  // plays the default clip when first switched on

  void Start() override;
  void advance(float seconds) override;

private:
  std::deque<AnimClip> clips_;
  int playing_ = -1;
  double time_ = 0.0;  // normalized
  bool fresh_ = true;  // events at the start time are still due
  std::uint64_t generation_ = 0;
  std::string lastPlayed_;
  std::vector<std::string> warned_;
};

}  // namespace eng
