#pragma once
// The run's own sections of the state report, read from the host rather than the scene:
// `render`, what the renderer drew in the last frame, and `frame`, where the frames' time went
// since the previous report (the App's timings, as the headless summary prints them).
#include <set>
#include <string>

#include "Game/Scripts/ScriptedPlay/StateReport.h"

namespace eng {
struct RenderStats;
class FrameTimings;
}  // namespace eng

namespace ScriptedPlay {

Json RenderSection(const eng::RenderStats& r);
Json FrameSection(const eng::FrameTimings& t);

}  // namespace ScriptedPlay
