/*
 * Sums the renderer's figures over the frames and formats the totals as per-frame averages,
 * relying on the host to count frames and fill in the other stages.
 */
#include "engine/platform/HostStats.h"

#include <cstdio>

namespace eng {

// Before the first frame the averages and fps print as 0, since the helpers guard their divisions.
// 30 ms of input over 60 frames prints as 0.500 ms.
std::string HostStats::summary() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "%lld frames in %.2f s (%.1f fps); per frame: input %.3f ms, update %.3f ms, "
                "render submission %.3f ms, present %.3f ms; %.1f draw calls per frame",
                frames, wallSeconds, fps(), perFrame(inputMs), perFrame(updateMs), perFrame(renderMs),
                perFrame(presentMs), drawCallsPerFrame());
  return buf;
}

// Call once per frame, as every call adds to the totals; `frames` is left to the caller. Only
// `last` is overwritten.
void HostStats::addRender(const RenderStats& r) {
  renderMs += r.cpuMs;
  drawCalls += r.drawCalls;
  passMs.culling += r.passMs.culling;
  passMs.shadow += r.passMs.shadow;
  passMs.targets += r.passMs.targets;
  passMs.opaque += r.passMs.opaque;
  passMs.sky += r.passMs.sky;
  passMs.transparent += r.passMs.transparent;
  passMs.overlay += r.passMs.overlay;
  last = r;
}

std::string HostStats::passSummary() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "passes per frame: culling %.2f ms, shadow map %.2f ms, render targets %.2f ms, opaque %.2f ms, "
                "sky %.2f ms, transparent and particles %.2f ms, 2D %.2f ms",
                perFrame(passMs.culling), perFrame(passMs.shadow), perFrame(passMs.targets), perFrame(passMs.opaque),
                perFrame(passMs.sky), perFrame(passMs.transparent), perFrame(passMs.overlay));
  return buf;
}

}  // namespace eng
