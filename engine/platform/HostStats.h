#pragma once
// What a host measured over its frames: CPU time per stage and draw calls.
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

struct HostStats {
  long long frames = 0;
  double wallSeconds = 0;  // real time from the first frame's start to the last frame's end
  // Totals in milliseconds over all frames.
  double inputMs = 0;    // polling devices or applying the script
  double updateMs = 0;   // App::frame: fixed steps (physics), updates, sequences, late updates
  double renderMs = 0;   // culling, batching and GL submission (the renderer's own figure)
  double presentMs = 0;  // buffer swap (with software GL, where the rasteriser is waited for)
  long long drawCalls = 0;
  RenderStats::PassTimes passMs;  // totals, when the renderer times its passes
  RenderStats last;

  // Adds one frame's renderer figures.
  void addRender(const RenderStats& r);

  double fps() const { return wallSeconds > 0 ? double(frames) / wallSeconds : 0.0; }
  double perFrame(double totalMs) const { return frames > 0 ? totalMs / double(frames) : 0.0; }
  double drawCallsPerFrame() const { return frames > 0 ? double(drawCalls) / double(frames) : 0.0; }
  // One line: frames, fps, ms per frame per stage, draw calls.
  std::string summary() const;
  // One line of pass times per frame (meaningful with pass timing on).
  std::string passSummary() const;
};

}  // namespace eng
