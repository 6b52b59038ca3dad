/*
 * Collects each stage's milliseconds in the open frame's slots and folds them into running sums
 * and maxima when the next frame begins. Folding whole frames makes the maximum the worst frame
 * total of a stage, even if several timers fed it. Reads add the open frame on top without closing
 * it, so figures asked for mid-frame include its partial times.
 */
#include "engine/core/FrameTimings.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void FrameTimings::beginFrame() {
  if (begun_) {
    for (int i = 0; i < kStages; ++i) {
      sum_[size_t(i)] += open_[size_t(i)];
      max_[size_t(i)] = std::max(max_[size_t(i)], open_[size_t(i)]);
    }
    ++closed_;
  }
  // Times added before the first frame opened are dropped here, since no open frame claimed them.
  open_.fill(0);
  begun_ = true;
}

void FrameTimings::add(FrameStage stage, double ms) {
  // Count would index past the arrays, and the negated test turns away NaN as well as negative
  // times.
  if (stage == FrameStage::Count || !(ms >= 0)) return;
  open_[size_t(stage)] += ms;
}

long long FrameTimings::frames() const { return closed_ + (begun_ ? 1 : 0); }

FrameTimings::Figure FrameTimings::figure(FrameStage stage) const {
  if (stage == FrameStage::Count || frames() == 0) return {};
  auto i = size_t(stage);
  double open = begun_ ? open_[i] : 0.0;
  // With one closed frame of 2 ms and 4 ms so far in the open one, the mean is 6 / 2 = 3 and the
  // maximum 4.
  return {(sum_[i] + open) / double(frames()), std::max(max_[i], open)};
}

void FrameTimings::reset() {
  sum_.fill(0);
  max_.fill(0);
  open_.fill(0);
  closed_ = 0;
  begun_ = false;
}

std::string_view FrameTimings::name(FrameStage stage) {
  switch (stage) {
    case FrameStage::Input: return "input";
    case FrameStage::Ui: return "ui";
    case FrameStage::Behaviours: return "behaviours";
    case FrameStage::Physics: return "physics";
    case FrameStage::Navigation: return "navigation";
    case FrameStage::Animation: return "animation";
    case FrameStage::Audio: return "audio";
    case FrameStage::RenderCollect: return "renderCollect";
    case FrameStage::RenderCull: return "renderCull";
    case FrameStage::RenderSort: return "renderSort";
    case FrameStage::RenderSubmit: return "renderSubmit";
    case FrameStage::Other: return "other";
    case FrameStage::Count: break;
  }
  return "";
}

std::string FrameTimings::summary() const {
  std::string line = "per frame (mean / max ms):";
  for (int i = 0; i < kStages; ++i) {
    Figure f = figure(FrameStage(i));
    char part[96];
    std::snprintf(part, sizeof part, "%s %s %.3f / %.3f", i ? "," : "", std::string(name(FrameStage(i))).c_str(), f.meanMs, f.maxMs);
    line += part;
  }
  return line;
}

}  // namespace eng
