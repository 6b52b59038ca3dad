#include "scenes/MissionsProbe.h"

#include "engine/core/Time.h"

namespace Scenes {

static const eng::OperationRegistrar<EventProbe> kProbeOps{
    {"OnPrev", std::function<void(EventProbe&, const eng::OpArg&)>([](EventProbe& p, const eng::OpArg&) { p.record("OnPrev"); })},
    {"OnSpeechOver",
     std::function<void(EventProbe&, const eng::OpArg&)>([](EventProbe& p, const eng::OpArg&) { p.record("OnSpeechOver"); })},
    {"OnDone", std::function<void(EventProbe&, const eng::OpArg&)>([](EventProbe& p, const eng::OpArg&) { p.record("OnDone"); })},
};

// Out of line, so that linking the probe in brings its operations with it.
EventProbe::EventProbe() = default;

void EventProbe::record(const std::string& operation) { calls.push_back({operation, long(eng::Time::frameCount())}); }

}  // namespace Scenes
