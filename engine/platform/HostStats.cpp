#include "engine/platform/HostStats.h"

#include <cstdio>

namespace eng {

std::string HostStats::summary() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "%lld frames in %.2f s (%.1f fps); per frame: input %.3f ms, update %.3f ms, "
                "render submission %.3f ms, present %.3f ms; %.1f draw calls per frame",
                frames, wallSeconds, fps(), perFrame(inputMs), perFrame(updateMs), perFrame(renderMs),
                perFrame(presentMs), drawCallsPerFrame());
  return buf;
}

}  // namespace eng
