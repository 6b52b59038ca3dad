#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <stb_image_write.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

constexpr int kMaxLights = 8;

struct Instance {
  glm::mat4 model;
  glm::vec4 tint;
  // Inverse-transpose of the model's 3×3, computed once here, not per vertex. The w components
  // carry the point lights that reach the instance: how many, and their indices 3 bits each, so
  // a pixel loops over its own few lamps only (software GL runs every iteration of a loop for
  // every pixel, wanted or not).
  glm::vec4 normal[3];
};

struct LightList {
  float count = 0, packed = 0;
};

Instance makeInstance(const glm::mat4& model, const glm::vec4& tint, LightList lights = {}) {
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  return {model, tint, {glm::vec4(n[0], lights.count), glm::vec4(n[1], lights.packed), glm::vec4(n[2], 0)}};
}

struct DrawItem {
  const Material* material;
  const Mesh* mesh;
  Instance instance;
  int queue;
  float distance;
};

struct Batch {
  const Material* material;
  const Mesh* mesh;
  size_t first, count;
  int queue = 0;
  float nearest = 0;
};

struct ParticleInstance {
  glm::vec4 posSize;
  glm::vec4 color;
  glm::vec4 velRot;
};

// Things drawn after the opaque pass, back to front.
struct BlendEntry {
  float distance;
  const DrawItem* item;       // a mesh, or
  ParticleSystem* particles;  // a particle system
};

struct LightSet {
  glm::vec3 sunDir{0, -1, 0};
  glm::vec3 sunColor{0.0f};
  int count = 0;
  glm::vec4 pos[kMaxLights];
  glm::vec4 dir[kMaxLights];
  glm::vec3 color[kMaxLights];
};

struct Fog {
  int mode = 0;  // 0 off, 1 linear, 2 exp, 3 exp2
  glm::vec3 color{0.5f};
  glm::vec3 params{0.0f};
};

struct ShadowSetup {
  bool on = false;
  glm::mat4 lightViewProj{1.0f};
  glm::mat4 sampleMatrix{1.0f};
  Frustum frustum;
};

bool inMask(const Camera& cam, const Object& o) { return (cam.cullingMask >> unsigned(o.layer())) & 1u; }

float distanceToBounds(const glm::vec3& p, const Bounds& b) {
  glm::vec3 q = glm::clamp(p, b.min, b.max);
  return glm::length(p - q);
}

const std::shared_ptr<Texture>& particleTexture() {
  // A soft round spot, the default look of smoke, rain drops and sparks.
  static const std::shared_ptr<Texture> t = [] {
    const int n = 64;
    std::vector<std::uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        a = a * a * (3 - 2 * a);
        size_t i = (size_t(y) * n + size_t(x)) * 4;
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = std::uint8_t(std::lround(a * 255));
      }
    auto tex = Texture::fromRGBA(n, n, std::move(px), "Default-Particle");
    return tex;
  }();
  return t;
}

const std::shared_ptr<Material>& defaultParticleMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::create(Material::Shader::Particles, "Default-Particle");
    mat->setMainTexture(particleTexture());
    return mat;
  }();
  return m;
}

struct Program {
  GLuint id = 0;
  std::vector<std::pair<const char*, GLint>> cache;
  GLint operator[](const char* name) {
    for (auto& [n, l] : cache)
      if (n == name) return l;
    GLint l = gl::GetUniformLocation(id, name);
    cache.emplace_back(name, l);
    return l;
  }
};

GLuint compile(GLenum type, const char* src, const char* what) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error(std::string("shader '") + what + "' does not compile: " + log);
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// The source with `defines` added after its #version line.
std::string variant(const char* src, const char* defines) {
  std::string s(src);
  size_t eol = s.find('\n');
  return eol == std::string::npos ? s : s.substr(0, eol + 1) + defines + s.substr(eol + 1);
}

bool link(Program& p, const char* vs, const char* fs, const char* what, const char* defines = "") {
  std::string vsrc = variant(vs, defines), fsrc = variant(fs, defines);
  GLuint v = compile(GL_VERTEX_SHADER, vsrc.c_str(), what), f = compile(GL_FRAGMENT_SHADER, fsrc.c_str(), what);
  if (!v || !f) return false;
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, v);
  gl::AttachShader(p.id, f);
  gl::LinkProgram(p.id);
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::error(std::string("shader '") + what + "' does not link: " + log);
    return false;
  }
  return true;
}

}  // namespace

struct Renderer::GLState {
  Program lit, litCutout, shadow, sky, particle, ui;
  GLuint particleVao = 0, emptyVao = 0, uiVao = 0, uiVbo = 0;
  // One stream buffer per pass of the frame, each written once: re-filling a buffer that draws
  // of the same frame still read would make software GL wait for them.
  std::vector<GLuint> streams;
  std::vector<size_t> streamCapacity;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  struct Target {
    std::weak_ptr<Texture> texture;
    const Texture* key;
    GLuint fbo, depth;
    int w, h;
  };
  std::vector<Target> targets;
  std::string description;

  ~GLState() {
    if (!gl::available()) return;
    for (Program* p : {&lit, &litCutout, &shadow, &sky, &particle, &ui})
      if (p->id) gl::DeleteProgram(p->id);
    gl::DeleteBuffers(1, &uiVbo);
    if (!streams.empty()) gl::DeleteBuffers(GLsizei(streams.size()), streams.data());
    GLuint vaos[] = {particleVao, emptyVao, uiVao};
    gl::DeleteVertexArrays(3, vaos);
    if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) gl::DeleteTextures(1, &shadowTex);
    releaseScene();
    for (auto& t : targets) {
      gl::DeleteFramebuffers(1, &t.fbo);
      gl::DeleteRenderbuffers(1, &t.depth);
    }
  }

  // Fills stream buffer `i`, keeping its storage between frames (fresh storage every frame
  // costs software GL an allocation and page faults).
  GLuint fillStream(size_t i, const void* data, size_t bytes) {
    while (streams.size() <= i) {
      GLuint b = 0;
      gl::GenBuffers(1, &b);
      streams.push_back(b);
      streamCapacity.push_back(0);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, streams[i]);
    if (bytes > streamCapacity[i]) {
      streamCapacity[i] = std::max<size_t>(bytes + bytes / 2, 4096);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity[i]), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    return streams[i];
  }

  void releaseScene() {
    if (sceneFbo) gl::DeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) gl::DeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) gl::DeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneW = sceneH = 0;
  }

  // An off-screen picture of the scaled screen (quality levels below full resolution).
  GLuint sceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return sceneFbo;
    releaseScene();
    gl::GenFramebuffers(1, &sceneFbo);
    gl::GenRenderbuffers(1, &sceneColor);
    gl::GenRenderbuffers(1, &sceneDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneW = w;
    sceneH = h;
    return sceneFbo;
  }

  GLuint textureTarget(const std::shared_ptr<Texture>& tex) {
    // Forget targets whose texture is gone.
    for (size_t i = 0; i < targets.size();) {
      if (targets[i].texture.expired()) {
        gl::DeleteFramebuffers(1, &targets[i].fbo);
        gl::DeleteRenderbuffers(1, &targets[i].depth);
        targets.erase(targets.begin() + long(i));
      } else {
        ++i;
      }
    }
    for (auto& t : targets)
      if (t.key == tex.get() && t.w == tex->width() && t.h == tex->height()) return t.fbo;
    Target t{tex, tex.get(), 0, 0, tex->width(), tex->height()};
    GLuint color = tex->glHandle();
    gl::GenFramebuffers(1, &t.fbo);
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.w, t.h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::warning("render target '" + tex->name() + "' is incomplete");
    targets.push_back(t);
    return t.fbo;
  }

  bool ensureShadowMap(int size) {
    if (shadowTex && shadowSize == size) return true;
    if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) gl::DeleteTextures(1, &shadowTex);
    gl::GenTextures(1, &shadowTex);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    shadowSize = size;
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::warning("shadow map framebuffer is incomplete; shadows are off");
      return false;
    }
    return true;
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() { releaseGL(); }

bool Renderer::initGL(gl::ProcLoader loader) {
  releaseGL();
  if (!gl::load(loader)) return false;
  auto st = std::make_unique<GLState>();
  bool ok = link(st->lit, shaders::kLitVertex, shaders::kLitFragment, "lit") &&
            link(st->litCutout, shaders::kLitVertex, shaders::kLitFragment, "lit cut-out", "#define ALPHA_TEST 1\n") &&
            link(st->shadow, shaders::kShadowVertex, shaders::kShadowFragment, "shadow") &&
            link(st->sky, shaders::kSkyVertex, shaders::kSkyFragment, "sky") &&
            link(st->particle, shaders::kParticleVertex, shaders::kParticleFragment, "particles") &&
            link(st->ui, shaders::k2DVertex, shaders::k2DFragment, "2d");
  if (!ok) {
    st.reset();
    gl::unload();
    return false;
  }
  gl::GenVertexArrays(1, &st->emptyVao);
  gl::GenVertexArrays(1, &st->particleVao);
  gl::GenVertexArrays(1, &st->uiVao);
  gl::GenBuffers(1, &st->uiVbo);
  gl::BindVertexArray(st->uiVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, st->uiVbo);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  gl::BindVertexArray(0);
  auto str = [](GLenum e) {
    const GLubyte* s = gl::GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  st->description = str(GL_VERSION) + " on " + str(GL_RENDERER);
  gl_ = std::move(st);
  return true;
}

void Renderer::releaseGL() {
  if (!gl_) return;
  gl_.reset();
  gl::unload();
}

std::string Renderer::glDescription() const { return gl_ ? gl_->description : std::string("no GL"); }

void collectOverlays(App& app, Batch2D& batch, int width, int height) {
  std::vector<Overlay2D*> overlays;
  auto gather = [&](SceneSystem& s) {
    if (auto* o = dynamic_cast<Overlay2D*>(&s)) overlays.push_back(o);
  };
  app.scenes().persistent().forEachSystem(gather);
  if (Scene* a = app.scenes().active()) a->forEachSystem(gather);
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](Overlay2D* a, Overlay2D* b) { return a->overlayOrder() < b->overlayOrder(); });
  for (Overlay2D* o : overlays) o->drawOverlay(batch, width, height);
}

void Renderer::render(App& app, int width, int height) {
  auto t0 = std::chrono::steady_clock::now();
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  Screen::setSize(width, height);
  ++frame_;
  stats_ = RenderStats{};
  stats_.frame = frame_;
  MeshRenderer::setLastRenderedFrame(frame_);

  const QualityLevel& quality = Quality::current();
  RenderSettings& settings = RenderSettings::active();
  GLState* g = gl_.get();

  // Pass timing: wait for the GL at each boundary and charge the time to that pass.
  auto mark = std::chrono::steady_clock::now();
  auto pass = [&](double& slot) {
    if (!passTiming_ || !g) return;
    gl::Finish();
    auto n = std::chrono::steady_clock::now();
    slot += std::chrono::duration<double, std::milli>(n - mark).count();
    mark = n;
  };
  if (passTiming_ && g) {
    gl::Finish();
    mark = std::chrono::steady_clock::now();
  }

  // Cameras: render targets first, then the screen, each group by depth.
  std::vector<Camera*> cameras;
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  stats_.cameras = int(cameras.size());

  // Sun, ambient, fog: shared by every camera of the frame.
  LightSet lights;
  Light* sun = settings.sunLight();
  if (sun) {
    lights.sunDir = glm::normalize(sun->direction());
    lights.sunColor = sun->radiance();
  }
  glm::vec3 ambient = settings.ambient();
  Fog fog;
  if (settings.fog) {
    fog.mode = settings.fogMode == RenderSettings::FogMode::Linear ? 1
               : settings.fogMode == RenderSettings::FogMode::Exponential ? 2 : 3;
    fog.color = settings.effectiveFogColor();
    fog.params = {std::max(0.0f, settings.fogDensity), settings.fogStartDistance, settings.fogEndDistance};
  }

  float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
  int sceneW = std::max(1, int(std::lround(float(width) * scale)));
  int sceneH = std::max(1, int(std::lround(float(height) * scale)));
  bool scaled = sceneW != width || sceneH != height;
  bool screenDrawn = false;
  bool shadowDone = false;
  ShadowSetup shadow;

  std::vector<DrawItem> items;
  std::vector<Instance> instances;
  std::vector<Batch> batches;
  std::vector<ParticleInstance> particleData;

  // Fills `batches` and `instances` from sorted opaque items; consecutive equal pairs merge.
  auto makeBatches = [&](std::vector<const DrawItem*>& list) {
    batches.clear();
    instances.clear();
    for (const DrawItem* it : list) {
      if (!batches.empty() && batches.back().material == it->material && batches.back().mesh == it->mesh) {
        ++batches.back().count;
      } else {
        batches.push_back({it->material, it->mesh, instances.size(), 1, it->queue, it->distance});
      }
      instances.push_back(it->instance);
    }
  };

  size_t streamIndex = 0;
  auto upload = [&](const void* data, size_t bytes) { return g->fillStream(streamIndex++, data, bytes); };

  // Draws batches whose instances are already in `instanceVbo`.
  auto drawMeshBatches = [&](GLuint instanceVbo, const std::vector<Batch>& bs, bool depthOnly) {
    const Material* bound = nullptr;
    const Program* boundProgram = nullptr;
    for (const Batch& b : bs) {
      GLuint vao = b.mesh->glVertexArray();
      if (!vao) continue;
      gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      size_t base = b.first * sizeof(Instance);
      for (int i = 0; i < 4; ++i) {
        gl::EnableVertexAttribArray(GLuint(4 + i));
        gl::VertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(base + size_t(i) * sizeof(glm::vec4)));
        gl::VertexAttribDivisor(GLuint(4 + i), 1);
      }
      gl::EnableVertexAttribArray(8);
      gl::VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, tint)));
      gl::VertexAttribDivisor(8, 1);
      for (int i = 0; i < 3; ++i) {
        if (depthOnly) {
          gl::DisableVertexAttribArray(GLuint(9 + i));
          continue;
        }
        gl::EnableVertexAttribArray(GLuint(9 + i));
        gl::VertexAttribPointer(GLuint(9 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(base + offsetof(Instance, normal) + size_t(i) * sizeof(glm::vec4)));
        gl::VertexAttribDivisor(GLuint(9 + i), 1);
      }
      if (!depthOnly && b.material != bound) {
        bound = b.material;
        const Material::Resolved& r = b.material->resolved();
        Program& p = r.blend == Material::BlendMode::Cutout ? g->litCutout : g->lit;
        if (&p != boundProgram) {
          gl::UseProgram(p.id);
          boundProgram = &p;
        }
        gl::Uniform4fv(p["uColor"], 1, glm::value_ptr(r.color));
        gl::Uniform4fv(p["uMainST"], 1, glm::value_ptr(r.mainST));
        gl::Uniform1i(p["uLit"], b.material->shader() == Material::Shader::Unlit ? 0 : 1);
        gl::Uniform1f(p["uCutoff"], r.cutoff);
        gl::Uniform1f(p["uGloss"], std::clamp(r.glossiness, 0.0f, 1.0f));
        glm::vec3 em = r.emissionOn ? glm::vec3(r.emission) : glm::vec3(0.0f);
        gl::Uniform3fv(p["uEmission"], 1, glm::value_ptr(em));
        gl::ActiveTexture(GL_TEXTURE0);
        GLuint mt = r.mainTex ? r.mainTex->glHandle() : 0;
        gl::BindTexture(GL_TEXTURE_2D, mt ? mt : Texture::white()->glHandle());
        gl::Uniform1i(p["uHasMainTex"], mt ? 1 : 0);
        gl::ActiveTexture(GL_TEXTURE1);
        GLuint et = r.emissionOn && r.emissionMap ? r.emissionMap->glHandle() : 0;
        gl::BindTexture(GL_TEXTURE_2D, et ? et : Texture::white()->glHandle());
        gl::Uniform1i(p["uHasEmissionMap"], et ? 1 : 0);
        gl::ActiveTexture(GL_TEXTURE0);
        if (b.material->doubleSided()) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
        bool blend = r.blend == Material::BlendMode::Fade || r.blend == Material::BlendMode::Transparent ||
                     r.blend == Material::BlendMode::Additive;
        if (blend) {
          gl::Enable(GL_BLEND);
          if (r.blend == Material::BlendMode::Additive) gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
          else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          gl::DepthMask(GL_FALSE);
        } else {
          gl::Disable(GL_BLEND);
          gl::DepthMask(GL_TRUE);
        }
      }
      gl::DrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->indices.size()), GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
    gl::DisableVertexAttribArray(8);
    gl::VertexAttrib4f(8, 1, 1, 1, 1);
  };

  for (Camera* cam : cameras) {
    bool toTexture = cam->targetTexture != nullptr;
    glm::mat4 view = cam->worldToCameraMatrix();
    glm::mat4 proj = cam->projectionMatrix();
    glm::mat4 viewProj = proj * view;
    Frustum frustum(viewProj);
    glm::vec3 camPos = cam->transform().position();
    float drawDistance = cam->orthographic ? cam->farClipPlane : std::min(cam->farClipPlane, quality.drawDistance);

    // Point and spot lights near this camera.
    lights.count = 0;
    {
      std::vector<std::pair<float, Light*>> near;
      for (Light* l : Light::all()) {
        if (l->type == Light::Type::Directional || !l->isActiveAndEnabled() || !(l->range > 0)) continue;
        if (glm::length(l->radiance()) <= 0) continue;
        glm::vec3 p = l->transform().position();
        if (!frustum.intersectsSphere(p, l->range)) continue;
        near.emplace_back(glm::length(p - camPos) - l->range, l);
      }
      std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
      int maxLights = std::clamp(quality.maxPointLights, 0, kMaxLights);
      for (auto& [d, l] : near) {
        if (lights.count >= maxLights) break;
        int i = lights.count++;
        lights.pos[i] = glm::vec4(l->transform().position(), l->range);
        float cosHalf = l->type == Light::Type::Spot ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)) : -2.0f;
        lights.dir[i] = glm::vec4(l->direction(), cosHalf);
        lights.color[i] = l->radiance();
      }
      stats_.pointLights = lights.count;
    }

    // Which of those lights reach a renderer: a pixel then only walks the lamps that can touch it.
    auto lightList = [&](const Bounds& b) {
      unsigned n = 0, packed = 0;
      for (int i = 0; i < lights.count; ++i) {
        glm::vec3 c = glm::vec3(lights.pos[i]);
        if (distanceToBounds(c, b) < lights.pos[i].w) packed |= unsigned(i) << (3 * n++);
      }
      return LightList{float(n), float(packed)};  // 24 bits: exact in a float
    };

    // Cull and collect.
    items.clear();
    for (MeshRenderer* r : detail::Registered<MeshRenderer>::list()) {
      if (!r->mesh || r->mesh->indices.empty() || !inMask(*cam, r->object())) continue;
      ++stats_.renderers;
      glm::mat4 model = r->transform().localToWorldMatrix();
      Bounds wb = r->mesh->bounds().transformed(model);
      float d = distanceToBounds(camPos, wb);
      float limit = r->cullDistance > 0 && !cam->orthographic ? std::min(drawDistance, r->cullDistance) : drawDistance;
      if (d > limit || !frustum.intersects(wb)) {
        ++stats_.renderersCulled;
        continue;
      }
      bool any = false;
      for (const auto& m : r->sharedMaterials()) {
        if (!m || m->shader() == Material::Shader::Skybox) continue;
        items.push_back({m.get(), r->mesh.get(), makeInstance(model, r->tint, lightList(wb)), m->renderQueue(),
                         glm::length(wb.center() - camPos)});
        any = true;
      }
      if (any) {
        ++stats_.renderersVisible;
        r->markVisible(frame_);
      }
    }
    std::vector<const DrawItem*> opaque;
    std::vector<BlendEntry> blended;
    for (const DrawItem& it : items) {
      if (it.queue < Material::Transparent) opaque.push_back(&it);
      else blended.push_back({it.distance, &it, nullptr});
    }
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (ps->particleCount() == 0 || !inMask(*cam, ps->object())) continue;
      Bounds pb = ps->bounds();
      if (!frustum.intersects(pb) || distanceToBounds(camPos, pb) > drawDistance) continue;
      float d = glm::length(ps->transform().position() - camPos);
      blended.push_back({d, nullptr, ps});
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
      if (a->queue != b->queue) return a->queue < b->queue;
      if (a->material != b->material) return a->material < b->material;
      if (a->mesh != b->mesh) return a->mesh < b->mesh;
      return a->distance < b->distance;  // front to back inside a batch: early depth rejects
    });
    std::stable_sort(blended.begin(), blended.end(), [](const BlendEntry& a, const BlendEntry& b) { return a.distance > b.distance; });

    // The sun's shadow map, once per frame, fitted to the first perspective screen camera.
    bool wantShadow = !toTexture && !cam->orthographic && !shadowDone && quality.shadows && sun && sun->shadows &&
                      glm::length(lights.sunColor) > 0;
    if (wantShadow) {
      shadowDone = true;
      float D = std::min(quality.shadowDistance, cam->farClipPlane);
      glm::vec3 fwd = cam->transform().forward();
      glm::vec3 center = camPos + fwd * (D * 0.5f);
      float radius = 0;
      for (float z : {cam->nearClipPlane, D})
        for (float x : {0.0f, 1.0f})
          for (float y : {0.0f, 1.0f}) radius = std::max(radius, glm::length(cam->viewportToWorldPoint({x, y, z}) - center));
      glm::vec3 ldir = lights.sunDir;
      glm::vec3 up = std::fabs(ldir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      glm::mat4 lview = glm::lookAtLH(glm::vec3(0.0f), ldir, up);
      // Snap the centre to whole texels in light space so shadows do not shimmer as the camera moves.
      int size = std::max(256, quality.shadowMapSize);
      float texel = 2 * radius / float(size);
      glm::vec3 lc = glm::vec3(lview * glm::vec4(center, 1.0f));
      lc.x = std::floor(lc.x / texel) * texel;
      lc.y = std::floor(lc.y / texel) * texel;
      float back = radius * 3.0f;
      glm::mat4 lproj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - back, lc.z + radius);
      shadow.lightViewProj = lproj * lview;
      glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
      shadow.sampleMatrix = bias * shadow.lightViewProj;
      shadow.frustum = Frustum(shadow.lightViewProj);
      shadow.on = true;

      std::vector<DrawItem> casters;
      for (MeshRenderer* r : detail::Registered<MeshRenderer>::list()) {
        if (!r->castShadows || !r->mesh || r->mesh->indices.empty()) continue;
        const auto& m = r->sharedMaterial();
        if (!m || !m->castsShadows()) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        Bounds wb = r->mesh->bounds().transformed(model);
        // A prop hidden by its cull distance casts no shadow either (it would float unexplained).
        if (r->cullDistance > 0 && distanceToBounds(camPos, wb) > r->cullDistance) continue;
        if (!shadow.frustum.intersects(wb)) continue;
        casters.push_back({nullptr, r->mesh.get(), Instance{model, glm::vec4(1), {}}, 0, 0});
      }
      std::vector<const DrawItem*> cl;
      for (auto& c : casters) cl.push_back(&c);
      std::sort(cl.begin(), cl.end(), [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
      makeBatches(cl);
      stats_.shadowDrawCalls += int(batches.size());
      for (const Batch& b : batches) stats_.vertices += (long long)(b.mesh->vertices.size() * b.count);
      if (g && g->ensureShadowMap(size)) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, g->shadowFbo);
        gl::Viewport(0, 0, size, size);
        gl::Disable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_BLEND);
        // Back faces only: a closed solid casts from its far side (no self-shadowing acne), and a
        // ground plane facing the sun costs the map nothing.
        gl::Enable(GL_CULL_FACE);
        gl::FrontFace(GL_CW);
        gl::CullFace(GL_FRONT);
        gl::Enable(GL_POLYGON_OFFSET_FILL);
        gl::PolygonOffset(1.5f, 3.0f);
        gl::UseProgram(g->shadow.id);
        gl::UniformMatrix4fv(g->shadow["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
        GLuint vbo = upload(instances.data(), instances.size() * sizeof(Instance));
        drawMeshBatches(vbo, batches, true);
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        pass(stats_.passMs.shadow);
      }
    }

    makeBatches(opaque);
    // Nearest batches first, so what they hide is rejected before it is shaded.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      return a.queue != b.queue ? a.queue < b.queue : a.nearest < b.nearest;
    });
    stats_.drawCalls3D += int(batches.size());
    stats_.instances += int(instances.size());
    for (const Batch& b : batches) {
      stats_.triangles += (long long)(b.mesh->triangleCount() * b.count);
      stats_.vertices += (long long)(b.mesh->vertices.size() * b.count);
    }
    bool sky = cam->clearFlags == Camera::ClearFlags::Skybox && settings.skybox;
    if (sky) ++stats_.skyDrawCalls;
    for (const BlendEntry& e : blended) {
      if (e.particles) {
        ++stats_.particleDrawCalls;
        stats_.particles += e.particles->particleCount();
      } else {
        ++stats_.drawCalls3D;
        ++stats_.instances;
        stats_.triangles += (long long)e.item->mesh->triangleCount();
      }
    }
    if (!g) continue;
    pass(stats_.passMs.culling);

    // --- GL submission.
    Rect pr = cam->pixelRect();
    GLuint fbo = 0;
    float s = 1.0f;
    if (toTexture) {
      fbo = g->textureTarget(cam->targetTexture);
    } else {
      if (scaled) {
        fbo = g->sceneTarget(sceneW, sceneH);
        s = scale;
        if (!screenDrawn) {
          // The scaled picture starts black like the screen would.
          gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
          gl::Disable(GL_SCISSOR_TEST);
          gl::ClearColor(0, 0, 0, 1);
          gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
      }
      screenDrawn = true;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLint vx = GLint(std::lround(pr.x * s)), vy = GLint(std::lround(pr.y * s));
    GLsizei vw = std::max(1, GLsizei(std::lround(pr.width * s))), vh = std::max(1, GLsizei(std::lround(pr.height * s)));
    gl::Viewport(vx, vy, vw, vh);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(vx, vy, vw, vh);
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam->clearFlags) {
      case Camera::ClearFlags::Skybox:
      case Camera::ClearFlags::SolidColor: {
        glm::vec4 bg = cam->backgroundColor;
        if (sky) bg = glm::vec4(fog.mode ? fog.color : glm::vec3(settings.skybox->getColor("_HorizonColor")), 1.0f);
        gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case Camera::ClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
      case Camera::ClearFlags::Nothing: break;
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);

    Fog camFog = cam->applyFog ? fog : Fog{};
    bool receive = shadow.on && !toTexture && !cam->orthographic;
    for (Program* litp : {&g->litCutout, &g->lit}) {
    Program& lit = *litp;
    gl::UseProgram(lit.id);
    gl::UniformMatrix4fv(lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Uniform3fv(lit["uCameraPos"], 1, glm::value_ptr(camPos));
    gl::Uniform3fv(lit["uAmbient"], 1, glm::value_ptr(ambient));
    gl::Uniform3fv(lit["uSunDir"], 1, glm::value_ptr(lights.sunDir));
    gl::Uniform3fv(lit["uSunColor"], 1, glm::value_ptr(lights.sunColor));
    if (lights.count > 0) {
      gl::Uniform4fv(lit["uLightPos"], lights.count, glm::value_ptr(lights.pos[0]));
      gl::Uniform4fv(lit["uLightDir"], lights.count, glm::value_ptr(lights.dir[0]));
      gl::Uniform3fv(lit["uLightColor"], lights.count, glm::value_ptr(lights.color[0]));
    }
    gl::Uniform1i(lit["uFogMode"], camFog.mode);
    gl::Uniform3fv(lit["uFogColor"], 1, glm::value_ptr(camFog.color));
    gl::Uniform3fv(lit["uFogParams"], 1, glm::value_ptr(camFog.params));
    gl::Uniform1i(lit["uMainTex"], 0);
    gl::Uniform1i(lit["uEmissionMap"], 1);
    gl::Uniform1i(lit["uShadowMap"], 2);
    gl::Uniform1i(lit["uShadowOn"], receive ? 1 : 0);
    gl::UniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadow.sampleMatrix));
    gl::Uniform1f(lit["uShadowTexel"], g->shadowSize > 0 ? 1.0f / float(g->shadowSize) : 0.0f);
    }
    gl::ActiveTexture(GL_TEXTURE2);
    gl::BindTexture(GL_TEXTURE_2D, receive ? g->shadowTex : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    // Transparent meshes' instances follow the opaque ones in the same upload.
    std::vector<Batch> blendBatches(blended.size());
    for (size_t i = 0; i < blended.size(); ++i)
      if (const DrawItem* it = blended[i].item) {
        blendBatches[i] = {it->material, it->mesh, instances.size(), 1, it->queue, blended[i].distance};
        instances.push_back(it->instance);
      }
    GLuint instanceVbo = upload(instances.data(), instances.size() * sizeof(Instance));
    drawMeshBatches(instanceVbo, batches, false);
    if (!toTexture) pass(stats_.passMs.opaque);

    if (sky) {
      const Material& m = *settings.skybox;
      Program& p = g->sky;
      gl::UseProgram(p.id);
      gl::Disable(GL_CULL_FACE);
      gl::Disable(GL_BLEND);
      gl::DepthMask(GL_FALSE);
      glm::mat4 inv = glm::inverse(viewProj);
      gl::UniformMatrix4fv(p["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(inv));
      gl::Uniform3fv(p["uTint"], 1, glm::value_ptr(glm::vec3(m.getColor("_Tint"))));
      gl::Uniform3fv(p["uSkyTint"], 1, glm::value_ptr(glm::vec3(m.getColor("_SkyTint"))));
      gl::Uniform3fv(p["uHorizon"], 1, glm::value_ptr(glm::vec3(m.getColor("_HorizonColor"))));
      gl::Uniform3fv(p["uGround"], 1, glm::value_ptr(glm::vec3(m.getColor("_GroundColor"))));
      gl::Uniform1f(p["uExposure"], m.getFloat("_Exposure"));
      gl::Uniform1f(p["uRotation"], glm::radians(m.getFloat("_Rotation")));
      gl::Uniform1f(p["uSunSize"], std::max(0.0f, m.getFloat("_SunSize")));
      gl::Uniform1f(p["uCloud"], std::clamp(m.getFloat("_CloudCover"), 0.0f, 1.0f));
      gl::Uniform1f(p["uStars"], std::max(0.0f, m.getFloat("_StarIntensity")));
      glm::vec3 toSun = -lights.sunDir;
      gl::Uniform3fv(p["uToSun"], 1, glm::value_ptr(toSun));
      glm::vec3 sunCol = glm::min(lights.sunColor, glm::vec3(1.5f));
      gl::Uniform3fv(p["uSunColor"], 1, glm::value_ptr(sunCol));
      gl::Uniform1i(p["uFogOn"], camFog.mode ? 1 : 0);
      gl::Uniform3fv(p["uFogColor"], 1, glm::value_ptr(camFog.color));
      gl::BindVertexArray(g->emptyVao);
      gl::DrawArrays(GL_TRIANGLES, 0, 3);
    }

    if (!toTexture) pass(stats_.passMs.sky);
    // Transparent meshes and particles, back to front.
    if (!blended.empty()) {
      gl::Enable(GL_BLEND);
      gl::DepthMask(GL_FALSE);
      glm::vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
      // Every particle of the pass in one upload; each system draws its own range.
      particleData.clear();
      std::vector<std::pair<size_t, size_t>> ranges(blended.size());
      for (size_t bi = 0; bi < blended.size(); ++bi) {
        if (!blended[bi].particles) continue;
        ParticleSystem& ps = *blended[bi].particles;
        const auto& mat = ps.material ? ps.material : defaultParticleMaterial();
        bool additive = mat->resolved().blend == Material::BlendMode::Additive;
        size_t first = particleData.size();
        glm::mat4 toWorld = ps.transform().localToWorldMatrix();
        glm::quat rot = ps.transform().rotation();
        bool local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local;
        for (const auto& p : ps.particles()) {
          glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
          glm::vec3 vel = local ? rot * p.velocity : p.velocity;
          particleData.push_back({glm::vec4(pos, p.size), p.color, glm::vec4(vel, p.rotation)});
        }
        if (!additive) {
          std::sort(particleData.begin() + long(first), particleData.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
            glm::vec3 da = glm::vec3(a.posSize) - camPos, db = glm::vec3(b.posSize) - camPos;
            return glm::dot(da, da) > glm::dot(db, db);
          });
        }
        ranges[bi] = {first, particleData.size() - first};
      }
      GLuint particleVbo = particleData.empty() ? 0 : upload(particleData.data(), particleData.size() * sizeof(ParticleInstance));
      for (size_t bi = 0; bi < blended.size(); ++bi) {
        const BlendEntry& e = blended[bi];
        if (e.item) {
          drawMeshBatches(instanceVbo, {blendBatches[bi]}, false);
          continue;
        }
        ParticleSystem& ps = *e.particles;
        const auto& mat = ps.material ? ps.material : defaultParticleMaterial();
        const Material::Resolved& r = mat->resolved();
        bool additive = r.blend == Material::BlendMode::Additive;
        Program& p = g->particle;
        gl::UseProgram(p.id);
        gl::Disable(GL_CULL_FACE);
        if (additive) gl::BlendFunc(GL_ONE, GL_ONE);
        else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::UniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        gl::Uniform3fv(p["uCamRight"], 1, glm::value_ptr(right));
        gl::Uniform3fv(p["uCamUp"], 1, glm::value_ptr(up));
        gl::Uniform3fv(p["uCameraPos"], 1, glm::value_ptr(camPos));
        gl::Uniform1i(p["uMode"], int(ps.renderMode));
        gl::Uniform1f(p["uLengthScale"], ps.lengthScale);
        gl::Uniform1f(p["uVelocityScale"], ps.velocityScale);
        gl::Uniform4fv(p["uColor"], 1, glm::value_ptr(r.color));
        gl::Uniform1i(p["uAdditive"], additive ? 1 : 0);
        gl::Uniform1i(p["uFogMode"], camFog.mode);
        gl::Uniform3fv(p["uFogColor"], 1, glm::value_ptr(camFog.color));
        gl::Uniform3fv(p["uFogParams"], 1, glm::value_ptr(camFog.params));
        gl::Uniform1i(p["uMainTex"], 0);
        gl::ActiveTexture(GL_TEXTURE0);
        GLuint tex = r.mainTex ? r.mainTex->glHandle() : 0;
        gl::BindTexture(GL_TEXTURE_2D, tex ? tex : Texture::white()->glHandle());
        gl::BindVertexArray(g->particleVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo);
        size_t base = ranges[bi].first * sizeof(ParticleInstance);
        for (int i = 0; i < 3; ++i) {
          gl::EnableVertexAttribArray(GLuint(4 + i));
          gl::VertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                  reinterpret_cast<void*>(base + size_t(i) * sizeof(glm::vec4)));
          gl::VertexAttribDivisor(GLuint(4 + i), 1);
        }
        gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(ranges[bi].second));
      }
      gl::DepthMask(GL_TRUE);
      gl::Disable(GL_BLEND);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    pass(toTexture ? stats_.passMs.targets : stats_.passMs.transparent);
  }

  // --- 2D overlays, at full resolution on top.
  overlay_.clear();
  collectOverlays(app, overlay_, width, height);
  stats_.drawCalls2D = int(overlay_.runs().size());

  if (g) {
    if (scaled && screenDrawn) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g->sceneFbo);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      gl::BlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    if (!screenDrawn) {
      gl::Disable(GL_SCISSOR_TEST);
      gl::ClearColor(0, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!overlay_.vertices().empty()) {
      gl::Disable(GL_DEPTH_TEST);
      gl::Disable(GL_CULL_FACE);
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      Program& p = g->ui;
      gl::UseProgram(p.id);
      gl::Uniform2f(p["uScreen"], float(width), float(height));
      gl::Uniform1i(p["uTex"], 0);
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindVertexArray(g->uiVao);
      gl::BindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay_.vertices().size() * sizeof(Vertex2D)), overlay_.vertices().data(), GL_STREAM_DRAW);
      for (const Batch2D::Run& run : overlay_.runs()) {
        if (run.clip.width > 0 && run.clip.height > 0) {
          gl::Enable(GL_SCISSOR_TEST);
          gl::Scissor(GLint(std::floor(run.clip.x)), GLint(std::floor(run.clip.y)), GLsizei(std::ceil(run.clip.width)),
                      GLsizei(std::ceil(run.clip.height)));
        } else {
          gl::Disable(GL_SCISSOR_TEST);
        }
        GLuint tex = run.texture ? run.texture->glHandle() : 0;
        gl::BindTexture(GL_TEXTURE_2D, tex ? tex : Texture::white()->glHandle());
        gl::DrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
      }
      gl::Disable(GL_SCISSOR_TEST);
      gl::Disable(GL_BLEND);
      gl::BindVertexArray(0);
    }
  }

  pass(stats_.passMs.overlay);
  stats_.drawCalls = stats_.drawCalls3D + stats_.shadowDrawCalls + stats_.particleDrawCalls + stats_.drawCalls2D + stats_.skyDrawCalls;
  stats_.shadows = shadow.on;
  stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  if (!gl_ || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  std::vector<std::uint8_t> raw(size_t(width) * size_t(height) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads bottom-up; images are stored top row first.
  rgba.resize(raw.size());
  size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen has no transparency
  return true;
}

bool Renderer::screenshot(const std::string& path) const {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!readPixels(px, w, h)) {
    Log::warning("screenshot '" + path + "' not taken: no GL context");
    return false;
  }
  return writePng(path, w, h, px);
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::error("PNG '" + path + "': pixel data does not match its size");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::error("cannot write PNG '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace eng
