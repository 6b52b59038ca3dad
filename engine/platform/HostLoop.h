#pragma once
// The part of a frame every host runs the same way: the frame opened on one clock, the input
// hook with the frame number, App::frame, and the frame's figures. A host polls its devices after
// begin(), draws between runApp() and end(), and stops when the app or a signal asks it to.
#include <cstdint>
#include <functional>

#include "engine/platform/HostStats.h"

namespace eng {

class App;

class HostLoop {
public:
  explicit HostLoop(App& app) : app_(app) {}

  // Called each frame with the frame number (0 first), right before App::frame.
  void setInputHook(std::function<void(std::int64_t frame)> hook) { hook_ = std::move(hook); }

  // Seconds on the hosts' steady clock.
  static double now();
  // Opens a frame; the first one starts the wall clock. Returns its start.
  double begin();
  // The hook, then the app's frame of `seconds`; time since begin() counts as input.
  void runApp(double seconds);
  // Closes the frame with the renderer's figures of it.
  void end(const RenderStats& render);
  // Seconds since the first frame began.
  double elapsed() const;
  // The app asked to quit or the process was told to stop.
  bool stopAsked() const;

  HostStats& stats() { return stats_; }
  const HostStats& stats() const { return stats_; }

private:
  App& app_;
  HostStats stats_;
  std::function<void(std::int64_t)> hook_;
  double started_ = 0;
  double frameStart_ = 0;
};

}  // namespace eng
