#pragma once
// Draws the loaded scenes: every enabled camera in order of depth (render-target cameras first),
// each culling renderers against its frustum and the quality level's draw distance, drawing
// opaque renderers in instanced batches (one call per mesh and material), the sky, then
// transparent surfaces and particles back to front; the sun's shadow map on levels with shadows;
// finally the 2D overlays of the active and persistent scenes. Without a GL context it still
// culls, batches and collects the 2D overlay, so stats and overlays are testable headless.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Batch2D.h"
#include "engine/render/GL.h"

namespace eng {

class App;
class Camera;
class ParticleSystem;

struct RenderStats {
  long long frame = 0;
  int cameras = 0;
  int drawCalls = 0;        // every draw call of the frame: 3D, shadow, sky, particles, 2D
  int drawCalls3D = 0;      // mesh batches
  int transparentDrawCalls = 0;  // of those, blended meshes drawn one by one after the sky
  int shadowDrawCalls = 0;
  int particleDrawCalls = 0;
  int drawCalls2D = 0;
  int skyDrawCalls = 0;
  int renderers = 0;        // enabled renderers considered (per camera, summed)
  int renderersVisible = 0; // drawn (per camera, summed)
  int renderersCulled = 0;  // outside a frustum or beyond the draw distance
  int instances = 0;        // mesh instances drawn
  long long triangles = 0;
  long long vertices = 0;   // vertices shaded (mesh vertices × instances, shadow pass included)
  int particles = 0;
  int pointLights = 0;      // lights shading the last camera
  bool shadows = false;
  double cpuMs = 0;         // CPU time of render(): culling, batching and GL submission
  // With pass timing on: time until the GL finished each pass (the frame gets slower for it).
  struct PassTimes {
    double culling = 0;      // collecting, culling, batching (CPU) for every camera
    double shadow = 0;       // the sun's shadow map
    double targets = 0;      // cameras drawing into textures (a radar)
    double opaque = 0;       // screen cameras: opaque batches
    double sky = 0;
    double transparent = 0;  // transparent surfaces and particles
    double overlay = 0;      // scaled-picture blit and the 2D overlay
  } passMs;
};

class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // With a current context: loads GL and builds the programs. False (logged) when unusable; the
  // renderer then goes on headless.
  bool initGL(gl::ProcLoader loader);
  // Before the context goes away.
  void releaseGL();
  bool hasGL() const { return gl_ != nullptr; }
  std::string glDescription() const;

  // One frame into the default framebuffer of size width × height (pixels), which also becomes the
  // Screen size; nothing happens for an empty size.
  void render(App& app, int width, int height);
  const RenderStats& stats() const { return stats_; }
  // Measure each pass by waiting for the GL at its end (profiling only: it stalls the pipeline).
  void setPassTiming(bool on) { passTiming_ = on; }
  // The 2D overlay of the last frame, as the overlays emitted it.
  const Batch2D& overlay() const { return overlay_; }

  // The framebuffer just drawn, RGBA, top row first; false without GL.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // readPixels into a PNG file.
  bool screenshot(const std::string& path) const;

private:
  struct GLState;
  struct Work;  // the frame's work lists, kept from frame to frame
  struct View;  // one camera's view of the frame

  // The passes of a frame, in order. collect runs once; the rest per camera, the shadow pass for
  // the first perspective screen camera only; the overlay last.
  void collect(int width, int height);
  View viewOf(Camera& cam) const;
  void gatherLights(const View& v);
  void cull(const View& v);
  bool wantsShadow(const View& v) const;
  void shadowPass(const View& v);
  void batchOpaque(const View& v);
  void bindTarget(const View& v);
  void opaquePass(View& v);
  void skyPass(const View& v);
  void transparentPass(const View& v);
  GLuint prepareParticles(const View& v);
  void drawParticles(const View& v, ParticleSystem& ps, GLuint vbo, std::pair<size_t, size_t> range);
  void overlayPass(App& app, int width, int height);
  // With pass timing on: waits for the GL and charges the time since the last mark to `slot`.
  void endPass(double& slot);
  GLuint upload(const void* data, size_t bytes);

  std::unique_ptr<GLState> gl_;
  std::unique_ptr<Work> work_;
  std::chrono::steady_clock::time_point passMark_;
  RenderStats stats_;
  Batch2D overlay_;
  bool passTiming_ = false;
  int width_ = 0, height_ = 0;
  long long frame_ = 0;
};

// Calls drawOverlay of every scene system of the active and persistent scenes that is also an
// Overlay2D, lowest overlayOrder first (the renderer does this each frame).
void collectOverlays(App& app, Batch2D& batch, int width, int height);

// Writes RGBA pixels (top row first) as a PNG; false (logged) on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace eng
