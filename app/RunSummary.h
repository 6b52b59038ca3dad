#pragma once
// The lines a headless or window run prints when it ends: the scene, the last frame's render
// counters, the host's per-frame totals and the App's timings per stage. A script run prints
// them too, so its report's `render` and `frame` sections can be read against them.
#include <string>

namespace eng {
class App;
struct HostStats;
}  // namespace eng

namespace app {

void printRunSummary(eng::App& app, const eng::HostStats& stats, const std::string& scene, bool passes);

}  // namespace app
