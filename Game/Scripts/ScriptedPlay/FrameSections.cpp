/*
 * Turns the renderer's counters and the per-stage frame timings into JSON objects for the state
 * report. Neither function keeps anything between calls.
 */
#include "Game/Scripts/ScriptedPlay/FrameSections.h"

#include "engine/core/FrameTimings.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

namespace ScriptedPlay {

// Opaque draws are derived: 100 3D draws with 12 transparent ones give 88. Particle draws count
// under both "transparent" and "particles", so the passes must not be summed.
Json RenderSection(const eng::RenderStats& r) {
  return {
      {"frame", r.frame},
      {"cameras", r.cameras},
      {"drawCalls", r.drawCalls},
      // Per pass; transparent meshes are drawn one by one after the sky, particles with them.
      {"passes",
       {{"opaque", r.drawCalls3D - r.transparentDrawCalls},
        {"shadow", r.shadowDrawCalls},
        {"sky", r.skyDrawCalls},
        {"transparent", r.transparentDrawCalls + r.particleDrawCalls},
        {"particles", r.particleDrawCalls},
        {"overlay2D", r.drawCalls2D}}},
      {"triangles", r.triangles},
      {"vertices", r.vertices},
      {"instances", r.instances},
      {"renderers", r.renderers},
      {"renderersDrawn", r.renderersVisible},
      {"renderersCulled", r.renderersCulled},
      {"particles", r.particles},
      {"pointLights", r.pointLights},
      {"shadows", r.shadows},
      {"quality", eng::Quality::current().name},
  };
}

// Stages sit beside "frames" in one object, so a stage of that name would replace the count. The
// loop needs stage values without gaps from 0 to Count.
Json FrameSection(const eng::FrameTimings& t) {
  Json frame = {{"frames", t.frames()}};
  for (int i = 0; i < int(eng::FrameStage::Count); ++i) {
    auto stage = eng::FrameStage(i);
    eng::FrameTimings::Figure f = t.figure(stage);
    frame[std::string(eng::FrameTimings::name(stage))] = {{"meanMs", f.meanMs}, {"maxMs", f.maxMs}};
  }
  return frame;
}

}  // namespace ScriptedPlay
