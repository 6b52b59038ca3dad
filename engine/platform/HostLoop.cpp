/*
 * Times a host's frames, which need begin(), runApp() and end() in that order: runApp() measures
 * input time from the start begin() stored, and end() raises the count by which begin() knows the
 * first frame and the hook gets its number.
 */
#include "engine/platform/HostLoop.h"

#include <chrono>

#include "engine/core/App.h"
#include "engine/platform/Platform.h"

namespace eng {

double HostLoop::now() {
  // This clock never runs backwards, so differences hold when the system time is changed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double HostLoop::begin() {
  frameStart_ = now();
  if (stats_.frames == 0) started_ = frameStart_;
  return frameStart_;
}

void HostLoop::runApp(double seconds) {
  if (hook_) hook_(stats_.frames);
  double t1 = now();
  stats_.inputMs += (t1 - frameStart_) * 1000.0;
  app_.frame(seconds);
  stats_.updateMs += (now() - t1) * 1000.0;
}

void HostLoop::end(const RenderStats& render) {
  ++stats_.frames;
  stats_.addRender(render);
  stats_.wallSeconds = elapsed();
}

double HostLoop::elapsed() const { return now() - started_; }

bool HostLoop::stopAsked() const { return app_.quitRequested() || Platform::stopRequested(); }

}  // namespace eng
