/*
 * Plays one named clip at a time as a normalized clock and sends the clip's events to the object
 * as the clock crosses them. Starting a clip rewinds the clock; each advance moves it, collects
 * the events crossed and then sends them in time order. Every play or stop raises a generation
 * number, which tells a running advance that a handler changed playback.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {
namespace {
// Bounds the looping case: a clip of length 0 at speed 1 makes 10000 laps in a one-second step.
constexpr size_t kMaxEventsPerPass = 256;
}

AnimClip& AnimClip::event(float normalizedTime, std::string operation, OpArg arg) {
  events.push_back({normalizedTime, std::move(operation), std::move(arg)});
  return *this;
}

AnimClip& ClipPlayer::addClip(std::string name, float lengthSeconds, bool loop) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) {
      if (playing_ == int(i)) stop();
      clips_[i] = AnimClip{std::move(name), lengthSeconds, loop, 1.0f, {}};
      return clips_[i];
    }
  // A deque does not move its elements on push_back, so references handed out earlier stay valid.
  clips_.push_back(AnimClip{std::move(name), lengthSeconds, loop, 1.0f, {}});
  return clips_.back();
}

const AnimClip* ClipPlayer::clip(std::string_view name) const {
  for (const AnimClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool ClipPlayer::play(std::string_view name) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) {
      playing_ = int(i);
      time_ = 0.0;
      fresh_ = true;
      ++generation_;
      lastPlayed_ = clips_[i].name;
      return true;
    }
  std::string key(name);
  if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
    warned_.push_back(key);
    Log::warning("clip player on '" + object().name() + "': no clip named '" + key + "'");
  }
  return false;
}

bool ClipPlayer::play() {
  if (!defaultClip.empty()) return play(defaultClip);
  if (clips_.empty()) return false;
  return play(clips_.front().name);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[size_t(playing_)].name == name;
}

void ClipPlayer::stop() {
  playing_ = -1;
  time_ = 0.0;
  ++generation_;
}

void ClipPlayer::stop(std::string_view name) {
  if (isPlaying(name)) stop();
}

float ClipPlayer::time() const {
  return playing_ >= 0 ? float(time_ * double(clips_[size_t(playing_)].length)) : 0.0f;
}

void ClipPlayer::Start() {
  AnimComponent::Start();
  if (playAutomatically && !isPlaying()) play();
}

void ClipPlayer::advance(float seconds) {
  if (playing_ < 0 || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
  const AnimClip& c = clips_[size_t(playing_)];
  // A 2 s clip at speed 1 gains 0.5 per second. The floor on the length avoids dividing by zero,
  // and a negative speed counts as 0.
  double rate = double(std::max(0.0f, c.speed)) / std::max(double(c.length), 1e-4);
  double from = time_, to = time_ + double(seconds) * rate;
  // A clip that does not loop ends at 1: its events up to and including the end fire.
  bool ends = !c.loop && to >= 1.0;
  if (ends) to = 1.0;
  // Events due in (from, to], or [from, to] on the first advance after play().
  std::vector<std::pair<double, int>> due;
  for (size_t i = 0; i < c.events.size(); ++i) {
    double at = std::clamp(double(c.events[i].time), 0.0, 1.0);
    if (!c.loop) {
      if ((at > from || (fresh_ && at == from)) && at <= to) due.push_back({at, int(i)});
      continue;
    }
    // A looping clock is not wrapped but counts laps, and k starts at the first lap that can be
    // due. From 0.9 to 1.4, an event at 0.25 starts with k = 1 and is due at 1.25.
    for (double k = std::max(0.0, std::ceil(from - at)); due.size() < kMaxEventsPerPass; k += 1.0) {
      double x = at + k;
      if (x > to) break;
      if (x > from || (fresh_ && x == from)) due.push_back({x, int(i)});
    }
  }
  time_ = to;
  fresh_ = false;
  const int clipIndex = playing_;
  // Cleared before the events go out, so a handler for the end sees nothing playing and can start
  // another clip.
  if (ends) playing_ = -1;
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
  const std::uint64_t gen = generation_;
  auto token = lifeToken();
  for (const auto& entry : due) {
    // Copied, since the handler may replace the clip or change its events while the operation
    // runs.
    const AnimEvent ev = clips_[size_t(clipIndex)].events[size_t(entry.second)];
    object().sendMessage(ev.operation, ev.arg);
    // A play or stop from inside an event starts a fresh pass.
    if (!token->alive || removed() || !isActiveAndEnabled() || object().isDestroying() || generation_ != gen) return;
  }
}

}  // namespace eng
