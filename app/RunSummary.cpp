/*
 * Prints the closing figures of a run to standard output, reading them from the App, its active
 * scene and the host's statistics without changing any of them. The App and its host must still
 * exist, so a caller prints before it shuts them down.
 */
#include "app/RunSummary.h"

#include <cstdio>

#include "app/demo/DemoCity.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/HostStats.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"

namespace app {

void printRunSummary(eng::App& app, const eng::HostStats& st, const std::string& scene, bool passes) {
  const eng::RenderStats& r = st.last;
  const eng::Scene* active = app.scenes().active();
  // rfind from position 0 is a prefix test: only scenes whose name starts with "Demo" are counted.
  // With no active scene the text stays empty and the line ends after the semicolon.
  const std::string counts = active && scene.rfind("Demo", 0) == 0 ? demo::cityCounts(*active).text() : "";
  std::printf("scene %s: %zu objects, %zu renderers enabled; %s\n", scene.c_str(), app.world().objects().size(),
              eng::MeshRenderer::all().size(), counts.c_str());
  std::printf("last frame: %d cameras, %d draw calls (3D %d, shadow %d, sky %d, particles %d, 2D %d), %d of %d renderers drawn, "
              "%d instances, %lld triangles, %lld vertices, %d particles, %d point lights, shadows %s, quality %s\n",
              r.cameras, r.drawCalls, r.drawCalls3D, r.shadowDrawCalls, r.skyDrawCalls, r.particleDrawCalls, r.drawCalls2D,
              r.renderersVisible, r.renderers, r.instances, r.triangles, r.vertices, r.particles, r.pointLights, r.shadows ? "on" : "off",
              eng::Quality::current().name.c_str());
  std::printf("%s%s\n", st.summary().c_str(), scene.rfind("Demo", 0) == 0 ? "; physics 0 ms (the demo has none)" : "");
  std::printf("%s\n", app.timings().summary().c_str());
  // Script runs pass false here, so they end without the line of pass timings.
  if (passes) std::printf("%s\n", st.passSummary().c_str());
}

}  // namespace app
