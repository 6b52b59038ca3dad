/*
 * Draws a frame from the enabled cameras, mesh renderers, lights and particle systems, then lays
 * the 2D overlay on top. render() sets the order: collect() makes what the cameras share, then for
 * each camera lights are gathered, renderers culled, the shadow map made if due and items batched
 * before the camera's picture is submitted. Work carries these lists from step to step, and
 * GLState owns the renderer's own GL objects. Without GL the culling, batching and counting still
 * run. Passes rely on state left by earlier ones, such as the uniforms opaquePass() sets for
 * transparent meshes too.
 */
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
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRuns.h"
#include "engine/render/Fog.h"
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

// Eight is the most that 3-bit indices can name, and 8 × 3 = 24 bits is the most a float holds
// exactly. Raising it breaks the packing in cull().
constexpr int kMaxLights = 8;

// The layout is a contract with drawMeshBatches(): the model's columns go to attributes 4 to 7,
// tint to 8, normal to 9 to 11 and palette to 12. The model has to stay first, because its
// pointers are computed from the start of the struct.
struct Instance {
  glm::mat4 model;
  glm::vec4 tint;
  // Inverse-transpose of the model's 3×3, computed once here, not per vertex. The w components
  // carry the point lights that reach the instance: how many, and their indices 3 bits each, so
  // a pixel loops over its own few lamps only (software GL runs every iteration of a loop for
  // every pixel, wanted or not).
  glm::vec4 normal[3];
  glm::vec4 palette;  // MeshRenderer::packedPalette
};

// Both numbers are kept as floats because they travel in the w components of the instance's normal
// columns.
struct LightList {
  float count = 0, packed = 0;
};

// One renderer × material of a camera's picture (or a shadow caster): small, so sorting moves
// little; its instance data is made from the renderer's entry when batches are filled.
struct DrawItem {
  const Material* material;
  const Mesh* mesh;
  std::uint32_t entry;  // into Work::entries
  LightList lights;
  int queue;
  // From the camera to the centre of the renderer's box; it orders items, while culling uses the
  // distance to the box's nearest point.
  float distance;
};

// A run of instances, from first to first + count - 1, that share material and mesh and go out in
// one draw call. For opaque batches nearest is the distance of the run's first item, which is the
// closest because items are sorted front to back.
struct Batch {
  const Material* material;
  const Mesh* mesh;
  size_t first, count;
  int queue = 0;
  float nearest = 0;
};

// Three vec4s read as attributes 4 to 6 by drawParticles(): size rides in the w of the position
// and rotation in the w of the velocity.
struct ParticleInstance {
  glm::vec4 posSize;
  glm::vec4 color;
  glm::vec4 velRot;
};

// Things drawn after the opaque pass, back to front.
struct BlendEntry {
  float distance;
  // One of the two pointers is set and the other is null. This one points into Work::items, so
  // that list may not grow while the blended list is in use.
  const DrawItem* item;       // a mesh, or
  ParticleSystem* particles;  // a particle system
};

// The sun's part is filled once a frame by collect(); the other lights are filled again for each
// camera by gatherLights(). The w of pos is the light's range and the w of dir the cosine of its
// half cone angle. The defaults mean no sun: a direction straight down with black light.
struct LightSet {
  glm::vec3 sunDir{0, -1, 0};
  glm::vec3 sunColor{0.0f};
  int count = 0;
  glm::vec4 pos[kMaxLights];
  glm::vec4 dir[kMaxLights];
  glm::vec3 color[kMaxLights];
};

// Filled by shadowPass(). One matrix takes world positions to the light's clip space (-1 to 1),
// the other to texture coordinates and depth (0 to 1) for lookups in the map.
struct ShadowSetup {
  bool on = false;
  glm::mat4 lightViewProj{1.0f};
  glm::mat4 sampleMatrix{1.0f};
  Frustum frustum;
};

// The layer number is a bit position: layer 5 is drawn when bit 5 of the mask, value 32, is set.
bool inMask(const Camera& cam, const Object& o) { return (cam.cullingMask >> unsigned(o.layer())) & 1u; }

// Clamping the point into the box gives the box's nearest point, so the distance is 0 when the
// point is inside.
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
        // Takes the pixel's centre into the range -1 to 1: pixel 0 of 64 lies at -0.984 and pixel
        // 63 at 0.984, so the spot is symmetric.
        float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        // Smoothstep flattens the slope at the centre and at the rim, so no edge shows: 0.25
        // becomes 0.156 and 0.5 stays 0.5.
        a = a * a * (3 - 2 * a);
        size_t i = (size_t(y) * n + size_t(x)) * 4;
        // The colour is white everywhere, also where alpha is 0, so linear filtering brings no
        // dark fringe to the rim.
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

// A linked program with its uniform locations remembered. Names are compared by address, not by
// text, so they have to be string literals or live as long as the program. The same text at
// another address merely costs one more lookup. A location of -1 is remembered too; GL ignores
// writes to it.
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

// Returns 0 after logging the driver's message, so link() can give up without asking GL again.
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
  // GLSL wants #version before anything else but comments and blank space, so the defines cannot
  // simply go in front. A source without a line break comes back unchanged.
  std::string s(src);
  size_t eol = s.find('\n');
  return eol == std::string::npos ? s : s.substr(0, eol + 1) + defines + s.substr(eol + 1);
}

bool link(Program& p, const char* vs, const char* fs, const char* what, const char* defines = "") {
  // Both stages get the fog code and the same defines, so they agree on what they exchange.
  std::string vsrc = variant(fog::withFog(vs).c_str(), defines), fsrc = variant(fog::withFog(fs).c_str(), defines);
  GLuint v = compile(GL_VERTEX_SHADER, vsrc.c_str(), what), f = compile(GL_FRAGMENT_SHADER, fsrc.c_str(), what);
  if (!v || !f) return false;
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, v);
  gl::AttachShader(p.id, f);
  gl::LinkProgram(p.id);
  // A shader attached to a program is only marked here; GL frees it together with the program.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  // The program's id stays set after a failed link, and GLState's destructor deletes it.
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::error(std::string("shader '") + what + "' does not link: " + log);
    return false;
  }
  return true;
}

void setFogUniforms(Program& p, const fog::Uniforms& f) {
  gl::Uniform1i(p["uFogMode"], f.mode);
  gl::Uniform3fv(p["uFogColor"], 1, glm::value_ptr(f.color));
  gl::Uniform3fv(p["uFogParams"], 1, glm::value_ptr(f.params));
}

}  // namespace

// Has to be destroyed while the GL functions are still loaded, since the destructor calls them.
// releaseGL() and the failure path of initGL() therefore reset it before they unload.
struct Renderer::GLState {
  Program lit, litCutout, shadow, sky, particle, ui;
  GLuint particleVao = 0, emptyVao = 0, uiVao = 0, uiVbo = 0;
  // One stream buffer per pass of the frame, each written once: re-filling a buffer that draws
  // of the same frame still read would make software GL wait for them.
  std::vector<GLuint> streams;
  // Allocated bytes of the stream with the same index; the two vectors grow together.
  std::vector<size_t> streamCapacity;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  struct Target {
    // Weak, so the cache does not keep a texture alive after the game has dropped it.
    std::weak_ptr<Texture> texture;
    const Texture* key;
    GLuint fbo, depth;
    int w, h;
  };
  std::vector<Target> targets;
  std::string description;
  // Fences of the last frames: a frame waits for the one before last, so at most two are in
  // flight. Without a swap to pace it (headless, offscreen) the CPU would queue frame after frame
  // on software GL, each holding its shaded vertices: hundreds of megabytes.
  static constexpr int kFramesInFlight = 2;
  GLsync fences[kFramesInFlight] = {};
  int fenceSlot = 0;

  void paceFrames() {
#ifndef __EMSCRIPTEN__  // a browser paces frames itself, and WebGL may not wait on a fence
    // With two slots used in turn, this one holds the fence of two frames ago: frame 5 waits for
    // frame 3 and then leaves its own fence here for frame 7. The first two frames find null and
    // do not wait.
    GLsync& f = fences[fenceSlot];
    if (f) {
      // The flush bit sends off commands still queued; without it the wait could be for a fence
      // the GPU has not been given.
      gl::ClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(2'000'000'000));  // 2 s at most
      gl::DeleteSync(f);
    }
    f = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    fenceSlot = (fenceSlot + 1) % kFramesInFlight;
#endif
  }

  ~GLState() {
    // Once the functions are unloaded there is nothing to call, so the ids are just dropped.
    if (!gl::available()) return;
    for (GLsync f : fences)
      if (f) gl::DeleteSync(f);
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
    // Streams are made on demand. The count settles at the number of uploads in the busiest frame
    // so far.
    while (streams.size() <= i) {
      GLuint b = 0;
      gl::GenBuffers(1, &b);
      streams.push_back(b);
      streamCapacity.push_back(0);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, streams[i]);
    if (bytes > streamCapacity[i]) {
      // Half as much again leaves room for a growing scene: 10000 bytes reserve 15000, and smaller
      // needs get at least 4096. Later frames that fit only overwrite the contents.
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
    // Zeroed ids keep a second call from deleting the same names again, which matters because
    // sceneTarget() and the destructor both come here.
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneW = sceneH = 0;
  }

  // An off-screen picture of the scaled screen (quality levels below full resolution).
  GLuint sceneTarget(int w, int h) {
    // Reused until the scaled size changes, through the window, the quality level or the player's
    // multiplier.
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
      // This has to come before the lookup: a new texture can be given the address of a dead one,
      // and the address comparison below would then find the dead one's framebuffer.
      if (targets[i].texture.expired()) {
        gl::DeleteFramebuffers(1, &targets[i].fbo);
        gl::DeleteRenderbuffers(1, &targets[i].depth);
        targets.erase(targets.begin() + long(i));
      } else {
        ++i;
      }
    }
    // The size is compared as well, because the depth buffer has to fit the texture it is paired
    // with.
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
    // The target is still cached and returned, so the warning appears once per target and not
    // every frame.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::warning("render target '" + tex->name() + "' is incomplete");
    targets.push_back(t);
    return t.fbo;
  }

  bool ensureShadowMap(int size) {
    // A change of quality level changes the size; otherwise the map is kept and merely cleared by
    // each shadow pass.
    if (shadowTex && shadowSize == size) return true;
    if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) gl::DeleteTextures(1, &shadowTex);
    gl::GenTextures(1, &shadowTex);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex);
    // 16 bits: half the bytes of 24 (held in 32), and far finer than the bias of a texel.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With the comparison mode set below, linear filtering blends the results of neighbouring
    // depth tests, which softens the shadow's edge. Without it the filter would average depths.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // The framebuffer has no colour attachment, so drawing and reading of colour are turned off;
    // some drivers would call it incomplete otherwise.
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

  // Draws batches whose instances are already in `instanceVbo`.
  void drawMeshBatches(GLuint instanceVbo, const Batch* bs, size_t n, bool depthOnly) {
    // Used for the shadow pass (depthOnly, with program and state set by the caller), for opaque
    // batches and for single transparent meshes. In the colour passes the caller must have set the
    // camera's uniforms on both lit programs beforehand.
    GLState* g = this;
    // Both start at null in each call, so the first colour batch sets its whole state, whatever a
    // particle or sky draw left behind.
    const Material* bound = nullptr;
    const Program* boundProgram = nullptr;
    for (size_t bi = 0; bi < n; ++bi) {
      const Batch& b = bs[bi];
      GLuint vao = b.mesh->glVertexArray();
      if (!vao) continue;
      gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // The batch's start goes into the attribute pointers, because the draw call used here takes
      // no first instance: a batch at instance 10 reads from byte 10 × sizeof(Instance).
      size_t base = b.first * sizeof(Instance);
      // A mat4 attribute takes four locations, one a column. The divisor of 1 moves on once per
      // instance, not per vertex.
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
          // Attribute arrays belong to the mesh's vertex array, so those a colour pass turned on
          // are still on here. The shadow pass needs neither normals nor palette, so they are not
          // fetched.
          gl::DisableVertexAttribArray(GLuint(9 + i));
          continue;
        }
        gl::EnableVertexAttribArray(GLuint(9 + i));
        gl::VertexAttribPointer(GLuint(9 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(base + offsetof(Instance, normal) + size_t(i) * sizeof(glm::vec4)));
        gl::VertexAttribDivisor(GLuint(9 + i), 1);
      }
      if (depthOnly) {
        gl::DisableVertexAttribArray(12);
      } else {
        gl::EnableVertexAttribArray(12);
        gl::VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, palette)));
        gl::VertexAttribDivisor(12, 1);
      }
      // Batches that follow each other with the same material skip all of this. The depth-only
      // pass never enters, which keeps its program, culling and depth state intact.
      if (!depthOnly && b.material != bound) {
        bound = b.material;
        const Material::Resolved& r = b.material->resolved();
        // Cut-out materials use the program compiled with ALPHA_TEST. Keeping that test out of the
        // plain program leaves early depth rejection to the solid surfaces.
        Program& p = r.blend == Material::BlendMode::Cutout ? g->litCutout : g->lit;
        // Uniforms belong to a program, so the material's values below go to the one in use, while
        // the camera's values are already in both.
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
        // A missing texture, or one without a GL handle, is replaced by plain white so the sampler
        // has something valid bound; the flag tells the shader there is no map.
        gl::BindTexture(GL_TEXTURE_2D, mt ? mt : Texture::white()->glHandle());
        gl::Uniform1i(p["uHasMainTex"], mt ? 1 : 0);
        gl::ActiveTexture(GL_TEXTURE1);
        GLuint et = r.emissionOn && r.emissionMap ? r.emissionMap->glHandle() : 0;
        gl::BindTexture(GL_TEXTURE_2D, et ? et : Texture::white()->glHandle());
        gl::Uniform1i(p["uHasEmissionMap"], et ? 1 : 0);
        // Back to unit 0, which other code expects to be active when it binds a texture.
        gl::ActiveTexture(GL_TEXTURE0);
        if (b.material->doubleSided()) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
        bool blend = r.blend == Material::BlendMode::Fade || r.blend == Material::BlendMode::Transparent ||
                     r.blend == Material::BlendMode::Additive;
        if (blend) {
          gl::Enable(GL_BLEND);
          // Additive light is weighted by its alpha and added to what is there. The other modes
          // mix colour by alpha but gather alpha as coverage: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 =
          // 0.75.
          if (r.blend == Material::BlendMode::Additive) gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
          else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          // A see-through surface must not write depth, or it would hide what is drawn later
          // behind it. bindTarget() turns writing on again before the next clear.
          gl::DepthMask(GL_FALSE);
        } else {
          gl::Disable(GL_BLEND);
          gl::DepthMask(GL_TRUE);
        }
      }
      gl::DrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->indexCount()), b.mesh->glIndexType(), nullptr, GLsizei(b.count));
    }
    // With its array off, attribute 8 reads the constant set here, a white tint.
    gl::DisableVertexAttribArray(8);
    gl::VertexAttrib4f(8, 1, 1, 1, 1);
  }
};

// --- The frame's work lists. They live as long as the renderer, so a frame reuses the storage of
// the last one instead of allocating again.

// One renderer's share of the frame, made once by the collect pass and read by every camera and by
// the shadow pass.
struct RendererEntry {
  // Pointers are borrowed for the frame: the renderer owns its mesh through a shared pointer, and
  // world points at the cache inside the renderer. Removing a renderer or moving a transform
  // between collect and the last pass would leave them stale.
  MeshRenderer* renderer;
  const Mesh* mesh;
  const Mesh* lowMesh;  // the mesh's lighter version, or null
  const MeshRenderer::World* world;
  unsigned layer;
  // An index and a count, not a pointer, because Work::materials may move while later renderers
  // add to it.
  std::uint32_t firstMaterial, materialCount;  // into Work::materials
  bool caster;
};

struct MaterialEntry {
  const Material* material;
  int queue;
};

// Filled in order by collect(), gatherLights(), cull(), shadowPass() and batchOpaque(). The lists
// of batches and instances are shared: the shadow pass fills and uploads them first, then
// batchOpaque() overwrites them for the camera, so the two cannot be swapped or interleaved.
struct Renderer::Work {
  std::vector<Camera*> cameras;
  std::vector<RendererEntry> entries;
  std::vector<MaterialEntry> materials;
  SharedWorldMatrices parents;
  std::vector<std::pair<float, Light*>> nearLights;
  std::vector<DrawItem> items;   // transparent ones (the blended list points into it)
  std::vector<DrawItem> opaque;
  std::vector<BlendEntry> blended;
  std::vector<DrawItem> casters;
  std::vector<DrawItem> scratch;  // the sorts' spare buffer
  DrawRuns runs;
  std::vector<Instance> instances;
  std::vector<Batch> batches;
  std::vector<Batch> blendBatches;
  std::vector<ParticleInstance> particleData;
  std::vector<std::pair<size_t, size_t>> particleRanges;

  // Shared by every camera of the frame.
  const QualityLevel* quality = nullptr;
  RenderSettings* settings = nullptr;
  Light* sun = nullptr;
  LightSet lights;
  glm::vec3 ambient{0.0f};
  fog::Uniforms fog;
  ShadowSetup shadow;
  // Set when the shadow pass runs, so cameras after that reuse its map instead of making their
  // own.
  bool shadowDone = false;
  float scale = 1.0f;
  int sceneW = 0, sceneH = 0;
  bool scaled = false, screenDrawn = false;
  // The next unused stream buffer. It starts at 0 each frame and goes up with each upload.
  size_t streamIndex = 0;
  std::int64_t gameFrame = 0;  // Time::frameCount of the frame drawn

  // Puts the light list into the spare w components: the count beside the first normal column, the
  // packed indices beside the second.
  Instance instanceOf(const DrawItem& it) const {
    const RendererEntry& e = entries[it.entry];
    const glm::vec3* n = e.world->normal;
    return {e.world->model, e.renderer->tint,
            {glm::vec4(n[0], it.lights.count), glm::vec4(n[1], it.lights.packed), glm::vec4(n[2], 0)},
            e.renderer->packedPalette()};
  }

  // Fills `batches` and `instances` from sorted items; consecutive equal pairs merge. Shadow
  // casters need only their model matrix.
  void makeBatches(const std::vector<DrawItem>& list, bool casters) {
    batches.clear();
    instances.clear();
    for (const DrawItem& it : list) {
      // Only neighbours are compared, so the list has to be sorted first. Items (A, M), (A, M),
      // (B, M) give two batches: first 0 with count 2, and first 2 with count 1. In an unsorted
      // list A would appear twice.
      if (!batches.empty() && batches.back().material == it.material && batches.back().mesh == it.mesh) {
        ++batches.back().count;
      } else {
        batches.push_back({it.material, it.mesh, instances.size(), 1, it.queue, it.distance});
      }
      // Normals and palette stay zero because the depth-only pass switches their attributes off.
      // Tint keeps its attribute on and gets white.
      if (casters) instances.push_back({entries[it.entry].world->model, glm::vec4(1), {}, {}});
      else instances.push_back(instanceOf(it));
    }
  }
};

// One camera's view of the frame.
struct Renderer::View {
  // Made by viewOf() and passed along the passes. It lives for one turn of the camera loop, while
  // Work lasts.
  Camera* cam;
  bool toTexture;
  glm::mat4 view, viewProj;
  Frustum frustum;
  glm::vec3 pos;
  float drawDistance;
  // Pixels a metre covers: at a distance of one metre (perspective) or anywhere (orthographic).
  float pixelsPerMetre;
  fog::Uniforms fog;
  bool sky;
  // Set by opaquePass() and read by transparentPass(), whose meshes lie in the same buffer.
  GLuint instanceVbo = 0;
};

// Work exists without GL, so a headless run can collect, cull and count.
Renderer::Renderer() : work_(std::make_unique<Work>()) {}
Renderer::~Renderer() { releaseGL(); }

bool Renderer::initGL(gl::ProcLoader loader) {
  // Starting again frees the old context's objects first, while the functions that delete them are
  // still the loaded ones.
  releaseGL();
  if (!gl::load(loader)) return false;
  auto st = std::make_unique<GLState>();
  // All programs or none: the first failure stops the chain, and the state is destroyed before the
  // GL functions are unloaded, since its destructor needs them.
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
  // Core GL refuses to draw without a vertex array bound, even for the sky, which reads no
  // attributes.
  gl::GenVertexArrays(1, &st->emptyVao);
  gl::GenVertexArrays(1, &st->particleVao);
  gl::GenVertexArrays(1, &st->uiVao);
  gl::GenBuffers(1, &st->uiVbo);
  // The overlay's layout is recorded once. The pointers remember the buffer's name, so refilling
  // uiVbo each frame does not disturb them.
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
  // The persistent scene goes first and the sort is stable, so at equal order its overlays lie
  // under those of the active scene.
  app.scenes().persistent().forEachSystem(gather);
  if (Scene* a = app.scenes().active()) a->forEachSystem(gather);
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](Overlay2D* a, Overlay2D* b) { return a->overlayOrder() < b->overlayOrder(); });
  for (Overlay2D* o : overlays) o->drawOverlay(batch, width, height);
}

void Renderer::render(App& app, int width, int height) {
  auto t0 = std::chrono::steady_clock::now();
  // A window without area, such as a minimised one, draws nothing and does not advance the frame
  // number, so visibility still refers to the last real frame.
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  Screen::setSize(width, height);
  // The number has to be raised before culling: markVisible() stores it, and isVisible() compares
  // it with the one published just below.
  ++frame_;
  stats_ = RenderStats{};
  stats_.frame = frame_;
  MeshRenderer::setLastRenderedFrame(frame_);
  work_->gameFrame = Time::frameCount();
  MeshRenderer::setRenderedGameFrame(work_->gameFrame);
  // Waits for work left over from before, so it is not charged to the first timed pass. This
  // stalls the GPU and is done only while timing is on.
  if (passTiming_ && gl_) gl::Finish();
  passMark_ = std::chrono::steady_clock::now();

  using Stage = FrameStage;
  app.timed(Stage::RenderCollect, [&] { collect(width, height); });
  Work& w = *work_;
  for (Camera* cam : w.cameras) {
    View v = viewOf(*cam);
    app.timed(Stage::RenderCull, [&] {
      // Lights come first, because cull() packs the indices of these very lights into each item.
      gatherLights(v);
      cull(v);
    });
    // Before batchOpaque(), which reuses the same batch and instance lists, and before the opaque
    // pass, which samples the map.
    if (wantsShadow(v)) app.timed(Stage::RenderSubmit, [&] { shadowPass(v); });
    app.timed(Stage::RenderSort, [&] { batchOpaque(v); });
    // Without GL the camera's work is fully counted by now, and the rest is submission.
    if (!gl_) continue;
    FrameTimings::Scope submit(app.timings(), Stage::RenderSubmit);
    endPass(stats_.passMs.culling);
    bindTarget(v);
    opaquePass(v);
    if (!v.toTexture) endPass(stats_.passMs.opaque);
    skyPass(v);
    if (!v.toTexture) endPass(stats_.passMs.sky);
    transparentPass(v);
    // Unbinding keeps later buffer and attribute calls from changing the last mesh's vertex array.
    // The scissor has to go as well, since it would cut the blit in overlayPass().
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    endPass(v.toTexture ? stats_.passMs.targets : stats_.passMs.transparent);
  }
  app.timed(Stage::RenderSubmit, [&] {
    overlayPass(app, width, height);
    endPass(stats_.passMs.overlay);
    // Last, so the fence stands behind all commands of the frame.
    if (gl_) gl_->paceFrames();
  });

  stats_.drawCalls = stats_.drawCalls3D + stats_.shadowDrawCalls + stats_.particleDrawCalls + stats_.drawCalls2D + stats_.skyDrawCalls;
  stats_.shadows = w.shadow.on;
  stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Finish makes the GPU's work count towards the pass that issued it. Times are added up, because
// several cameras go through the same passes in one frame. The mark moves on, so the next pass is
// measured from here.
void Renderer::endPass(double& slot) {
  if (!passTiming_ || !gl_) return;
  gl::Finish();
  auto n = std::chrono::steady_clock::now();
  slot += std::chrono::duration<double, std::milli>(n - passMark_).count();
  passMark_ = n;
}

// Each call takes a fresh stream buffer of the frame, so no buffer is refilled while earlier draws
// may still read it. Requires GL.
GLuint Renderer::upload(const void* data, size_t bytes) { return gl_->fillStream(work_->streamIndex++, data, bytes); }

// --- Collect: what every camera of the frame shares.
void Renderer::collect(int width, int height) {
  Work& w = *work_;
  w.quality = &Quality::current();
  w.settings = &RenderSettings::active();
  w.streamIndex = 0;
  w.shadow = ShadowSetup{};
  w.shadowDone = false;
  w.screenDrawn = false;

  // Cameras: render targets first, then the screen, each group by depth.
  w.cameras.clear();
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled()) w.cameras.push_back(c);
  // Pictures drawn into textures come first, so a screen camera that shows such a texture, like a
  // mirror or a monitor, sees this frame's picture. Cameras of equal depth keep their listed
  // order.
  std::stable_sort(w.cameras.begin(), w.cameras.end(), [](Camera* a, Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  stats_.cameras = int(w.cameras.size());

  // Sun, ambient, fog.
  w.lights = LightSet{};
  w.sun = w.settings->sunLight();
  // Without a sun the fresh LightSet stays black, which also makes wantsShadow() say no.
  if (w.sun) {
    w.lights.sunDir = glm::normalize(w.sun->direction());
    w.lights.sunColor = w.sun->radiance();
  }
  w.ambient = w.settings->ambient();
  w.fog = fog::from(*w.settings);

  // Medium's 0.8 with the player's 0.5 gives 0.4, so a 1280 wide screen is drawn 512 wide and
  // stretched up. The lower bound of 0.25 keeps a picture recognisable.
  w.scale = std::clamp(w.quality->resolutionScale * Quality::resolutionMultiplier(), 0.25f, 1.0f);
  w.sceneW = std::max(1, int(std::lround(float(width) * w.scale)));
  w.sceneH = std::max(1, int(std::lround(float(height) * w.scale)));
  // Compared after rounding, so a scale that changes no pixel count draws straight to the screen
  // and saves the blit.
  w.scaled = w.sceneW != width || w.sceneH != height;

  // Every drawable renderer's world matrix, bounds and materials, once for all passes.
  w.entries.clear();
  w.materials.clear();
  w.parents.clear();
  for (MeshRenderer* r : detail::Registered<MeshRenderer>::list()) {
    if (!r->mesh || r->mesh->indexCount() == 0) continue;
    RendererEntry e;
    e.renderer = r;
    e.mesh = r->mesh.get();
    const Mesh* low = r->mesh->lowDetail.get();
    // A lighter version counts only when it is another mesh and has triangles; null then means the
    // full mesh at any distance.
    e.lowMesh = low && low != e.mesh && low->indexCount() > 0 ? low : nullptr;
    // Passing the table lets renderers under the same parents share matrices. It was cleared just
    // above, since transforms may have moved since the last frame.
    e.world = &r->world(&w.parents);
    e.layer = unsigned(r->object().layer());
    e.firstMaterial = std::uint32_t(w.materials.size());
    // Null and skybox materials are left out, so a renderer can end with a count of 0 and still
    // stay in the list.
    for (const auto& m : r->sharedMaterials())
      if (m && m->shader() != Material::Shader::Skybox) w.materials.push_back({m.get(), m->resolved().queue});
    e.materialCount = std::uint32_t(w.materials.size()) - e.firstMaterial;
    const auto& first = r->sharedMaterial();
    // Casting is decided by the first material alone, as the shadow pass draws each caster once,
    // whatever its number of materials.
    e.caster = r->castShadows && first && first->resolved().castsShadows;
    w.entries.push_back(e);
  }
}

Renderer::View Renderer::viewOf(Camera& cam) const {
  const Work& w = *work_;
  View v;
  v.cam = &cam;
  v.toTexture = cam.targetTexture != nullptr;
  v.view = cam.worldToCameraMatrix();
  v.viewProj = cam.projectionMatrix() * v.view;
  v.frustum = Frustum(v.viewProj);
  v.pos = cam.transform().position();
  // An orthographic camera, such as a map seen from high above, is far from what it shows, so the
  // quality level's draw distance does not apply to it.
  v.drawDistance = cam.orthographic ? cam.farClipPlane : std::min(cam.farClipPlane, w.quality->drawDistance);
  v.fog = cam.applyFog ? w.fog : fog::Uniforms{};
  // A camera that asks for the sky while none is set falls back to its background colour in
  // bindTarget().
  v.sky = cam.clearFlags == Camera::ClearFlags::Skybox && w.settings->skybox;
  // Half the height seen at one metre. At 60 degrees that is tan 30° = 0.577, so 1080 pixels give
  // 540 / 0.577, about 935 pixels a metre. The clamp keeps the tangent finite and positive.
  float halfHeight = cam.orthographic ? cam.orthographicSize : std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  v.pixelsPerMetre = float(cam.pixelHeight()) * 0.5f / std::max(halfHeight, 1e-6f);
  return v;
}

// Point and spot lights in the camera's frustum, nearest first, up to the level's limit.
void Renderer::gatherLights(const View& v) {
  Work& w = *work_;
  LightSet& lights = w.lights;
  // Only the count is reset; the sun in the same LightSet stays from collect().
  lights.count = 0;
  w.nearLights.clear();
  for (Light* l : Light::all()) {
    // Written as a negation so that a NaN range is turned away as well.
    if (l->type == Light::Type::Directional || !l->isActiveAndEnabled() || !(l->range > 0)) continue;
    if (glm::length(l->radiance()) <= 0) continue;
    glm::vec3 p = l->transform().position();
    if (!v.frustum.intersectsSphere(p, l->range)) continue;
    // Sorted by the distance to the edge of the light's reach, negative inside it. A lamp 20 m
    // away with range 15 gives 5 and beats one 10 m away with range 2, which gives 8.
    w.nearLights.emplace_back(glm::length(p - v.pos) - l->range, l);
  }
  std::stable_sort(w.nearLights.begin(), w.nearLights.end(), [](auto& a, auto& b) { return a.first < b.first; });
  int maxLights = std::clamp(w.quality->maxPointLights, 0, kMaxLights);
  for (auto& [d, l] : w.nearLights) {
    if (lights.count >= maxLights) break;
    int i = lights.count++;
    lights.pos[i] = glm::vec4(l->transform().position(), l->range);
    // The spot angle is the full cone, so it is halved. Other lights get -2, which lies below
    // every possible cosine, so no direction falls outside such a cone.
    float cosHalf = l->type == Light::Type::Spot ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)) : -2.0f;
    lights.dir[i] = glm::vec4(l->direction(), cosHalf);
    lights.color[i] = l->radiance();
  }
  stats_.pointLights = lights.count;
}

// The mesh a renderer draws at distance d from the camera: its lighter version where the level
// asks for it.
const Mesh* meshAt(const RendererEntry& e, float d, const QualityLevel& q) {
  // On Medium the lighter mesh starts at 30 m, on Low at 0 and thus everywhere. High's -1 switches
  // it off.
  return e.lowMesh && q.lowDetailDistance >= 0 && d >= q.lowDetailDistance ? e.lowMesh : e.mesh;
}

// Culls the frame's renderers for one camera into draw items: opaque ones sorted into batch order,
// transparent meshes and particle systems back to front.
void Renderer::cull(const View& v) {
  Work& w = *work_;
  const LightSet& lights = w.lights;
  // Which of the lights reach a renderer: a pixel then only walks the lamps that can touch it.
  auto lightList = [&](const Bounds& b) {
    // Lights 2 and 5 give n = 2 and packed = 2 + 5 × 8 = 42. The shift uses n before it is raised,
    // so the first index lands in the lowest 3 bits.
    unsigned n = 0, packed = 0;
    for (int i = 0; i < lights.count; ++i) {
      glm::vec3 c = glm::vec3(lights.pos[i]);
      if (distanceToBounds(c, b) < lights.pos[i].w) packed |= unsigned(i) << (3 * n++);
    }
    return LightList{float(n), float(packed)};  // 24 bits: exact in a float
  };
  const Camera& cam = *v.cam;
  w.items.clear();
  w.opaque.clear();
  for (std::uint32_t index = 0; index < std::uint32_t(w.entries.size()); ++index) {
    const RendererEntry& e = w.entries[index];
    if (!((cam.cullingMask >> e.layer) & 1u)) continue;
    ++stats_.renderers;
    MeshRenderer& r = *e.renderer;
    const Bounds& bounds = e.world->bounds;
    float d = distanceToBounds(v.pos, bounds);
    // A prop with a cull distance of 60 m disappears at 21 m on Low (× 0.35) and at 60 m on High.
    // A distance of 0 means no limit of its own, and orthographic cameras ignore it.
    float own = r.cullDistance * w.quality->detailDistanceScale;
    float limit = r.cullDistance > 0 && !cam.orthographic ? std::min(v.drawDistance, own) : v.drawDistance;
    if (d > limit || !v.frustum.intersects(bounds)) {
      ++stats_.renderersCulled;
      continue;
    }
    // Nothing to draw: such a renderer is counted as looked at, but neither as culled nor as
    // visible.
    if (e.materialCount == 0) continue;
    LightList ll = lightList(bounds);
    float centre = glm::length(bounds.center() - v.pos);
    // Chosen by the distance to the box, like culling, so a large object keeps its full mesh while
    // any part of it is near.
    const Mesh* mesh = meshAt(e, d, *w.quality);
    for (std::uint32_t k = 0; k < e.materialCount; ++k) {
      const MaterialEntry& m = w.materials[e.firstMaterial + k];
      (m.queue < Material::Transparent ? w.opaque : w.items).push_back({m.material, mesh, index, ll, m.queue, centre});
    }
    ++stats_.renderersVisible;
    r.markVisible(frame_);
    // Drawn for the player's eye when it covers a pixel or more: how a person far away or on
    // the radar is posed does not show.
    float pixels = glm::length(bounds.extents()) * v.pixelsPerMetre / (cam.orthographic ? 1.0f : std::max(centre, 1e-3f));
    // Half a metre of extents at 500 m, with 935 pixels a metre, covers 0.935 pixels and is not
    // marked. It is still drawn and counts as visible; only drawnIn() leaves it out.
    if (pixels >= 1.0f) r.markDrawn(w.gameFrame);
  }
  w.blended.clear();
  // The addresses are taken after the loop above has finished, because adding to items could move
  // them.
  for (const DrawItem& it : w.items) w.blended.push_back({it.distance, &it, nullptr});
  for (ParticleSystem* ps : ParticleSystem::all()) {
    if (ps->particleCount() == 0 || !inMask(cam, ps->object())) continue;
    Bounds pb = ps->bounds();
    if (!v.frustum.intersects(pb) || distanceToBounds(v.pos, pb) > v.drawDistance) continue;
    // The whole system is placed by its object's position, so it lies entirely before or behind a
    // given mesh in the order.
    w.blended.push_back({glm::length(ps->transform().position() - v.pos), nullptr, ps});
  }
  // Brings equal queue, material and mesh together, which makeBatches() needs to merge them. The
  // entry index breaks ties in distance, so the order does not change from run to run.
  w.runs.sort(
      w.opaque, w.scratch, [](const DrawItem& it) { return DrawRuns::Key{it.queue, it.material, it.mesh}; },
      [](const DrawItem& a, const DrawItem& b) {
        if (a.distance != b.distance) return a.distance < b.distance;  // front to back inside a batch: early depth rejects
        return a.entry < b.entry;
      },
      true);
  std::stable_sort(w.blended.begin(), w.blended.end(), [](const BlendEntry& a, const BlendEntry& b) { return a.distance > b.distance; });
}

// --- Shadow: the sun's map, once a frame, fitted to the first perspective screen camera.
bool Renderer::wantsShadow(const View& v) const {
  // Render targets and orthographic cameras never ask for the map, and after the first pass no
  // camera does. A black sun would cast shadows that no one sees.
  const Work& w = *work_;
  return !v.toTexture && !v.cam->orthographic && !w.shadowDone && w.quality->shadows && w.sun && w.sun->shadows &&
         glm::length(w.lights.sunColor) > 0;
}

void Renderer::shadowPass(const View& v) {
  Work& w = *work_;
  const Camera& cam = *v.cam;
  ShadowSetup& shadow = w.shadow;
  w.shadowDone = true;
  float D = std::min(w.quality->shadowDistance, cam.farClipPlane);
  glm::vec3 fwd = cam.transform().forward();
  // The middle of the view between the camera and the shadow's reach, so the map is not spent on
  // what lies behind the camera.
  glm::vec3 center = v.pos + fwd * (D * 0.5f);
  // The distance to the farthest of the eight corners of that part of the view. A sphere keeps its
  // size when the camera turns, so the texels stay the same size too.
  float radius = 0;
  for (float z : {cam.nearClipPlane, D})
    for (float x : {0.0f, 1.0f})
      for (float y : {0.0f, 1.0f}) radius = std::max(radius, glm::length(cam.viewportToWorldPoint({x, y, z}) - center));
  glm::vec3 ldir = w.lights.sunDir;
  // The look-at matrix breaks down when direction and up are parallel, so a sun near the zenith
  // uses Z instead.
  glm::vec3 up = std::fabs(ldir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Looks from the origin, so the matrix holds only the rotation. The texel grid is then fixed in
  // the world and does not travel with the camera.
  glm::mat4 lview = glm::lookAtLH(glm::vec3(0.0f), ldir, up);
  // Snap the centre to whole texels in light space so shadows do not shimmer as the camera moves.
  int size = std::max(256, w.quality->shadowMapSize);
  // A radius of 64 m on a 2048 map gives 0.0625 m a texel; a centre at 10.1 moves down to 10.0625.
  float texel = 2 * radius / float(size);
  glm::vec3 lc = glm::vec3(lview * glm::vec4(center, 1.0f));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // The box reaches three radii towards the sun, so tall things outside the view still cast into
  // it.
  float back = radius * 3.0f;
  glm::mat4 lproj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - back, lc.z + radius);
  shadow.lightViewProj = lproj * lview;
  // Maps -1..1 to 0..1 by halving, then adding a half; depth needs it as much as the coordinates,
  // since the comparison is made in 0..1.
  glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  shadow.sampleMatrix = bias * shadow.lightViewProj;
  shadow.frustum = Frustum(shadow.lightViewProj);
  shadow.on = true;

  w.casters.clear();
  for (std::uint32_t index = 0; index < std::uint32_t(w.entries.size()); ++index) {
    const RendererEntry& e = w.entries[index];
    if (!e.caster) continue;
    float cull = e.renderer->cullDistance * w.quality->detailDistanceScale;
    // A prop hidden by its cull distance casts no shadow either (it would float unexplained).
    float d = distanceToBounds(v.pos, e.world->bounds);
    if (cull > 0 && d > cull) continue;
    if (!shadow.frustum.intersects(e.world->bounds)) continue;
    // Casters draw their lighter mesh on every level: a head's outline differs by a centimetre,
    // a fraction of a shadow texel, and the shadow pass shades half the frame's vertices.
    w.casters.push_back({nullptr, e.lowMesh ? e.lowMesh : e.mesh, index, {}, 0, 0});
    // Its shadow shows if it can fall into the camera's view within the shadow's reach.
    if (!e.renderer->drawnIn(w.gameFrame) && v.frustum.intersectsSwept(e.world->bounds, w.lights.sunDir * D))
      e.renderer->markDrawn(w.gameFrame);
  }
  // By mesh; inside a mesh's run in the order of the entries, as they were gathered.
  w.runs.sort(
      w.casters, w.scratch, [](const DrawItem& it) { return DrawRuns::Key{0, nullptr, it.mesh}; },
      [](const DrawItem&, const DrawItem&) { return false; }, false);
  // Batches and counts are made before GL is asked for, so headless statistics include the shadow
  // pass.
  w.makeBatches(w.casters, true);
  stats_.shadowDrawCalls += int(w.batches.size());
  for (const Batch& b : w.batches) stats_.vertices += (long long)(b.mesh->vertexCount() * b.count);
  GLState* g = gl_.get();
  if (!g || !g->ensureShadowMap(size)) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, g->shadowFbo);
  gl::Viewport(0, 0, size, size);
  // Both a leftover scissor and a disabled depth mask would limit the clear below, so they are set
  // first.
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
  // Together with the clockwise front above, this drops the faces that look at the sun.
  // opaquePass() sets it back to GL_BACK.
  gl::CullFace(GL_FRONT);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on slopes, so surfaces do not shadow
  // themselves through rounding.
  gl::PolygonOffset(1.5f, 3.0f);
  gl::UseProgram(g->shadow.id);
  gl::UniformMatrix4fv(g->shadow["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
  GLuint vbo = upload(w.instances.data(), w.instances.size() * sizeof(Instance));
  g->drawMeshBatches(vbo, w.batches.data(), w.batches.size(), true);
  // Left on, it would shift the depth of the camera's own meshes.
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  endPass(stats_.passMs.shadow);
}

// Batches the camera's opaque items (nearest batches first, so what they hide is rejected before
// it is shaded) and counts the camera's work.
void Renderer::batchOpaque(const View& v) {
  Work& w = *work_;
  w.makeBatches(w.opaque, false);
  // Batches move but instances do not: each batch keeps its own start in the instance list. The
  // queue goes before distance, so a material's chosen order wins over early depth rejection.
  std::stable_sort(w.batches.begin(), w.batches.end(), [](const Batch& a, const Batch& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.nearest < b.nearest;
  });
  stats_.drawCalls3D += int(w.batches.size());
  stats_.instances += int(w.instances.size());
  for (const Batch& b : w.batches) {
    stats_.triangles += (long long)(b.mesh->triangleCount() * b.count);
    stats_.vertices += (long long)(b.mesh->vertexCount() * b.count);
  }
  if (v.sky) ++stats_.skyDrawCalls;
  // Blended entries are not merged, so each counts as one draw call, just as transparentPass()
  // issues them.
  for (const BlendEntry& e : w.blended) {
    if (e.particles) {
      ++stats_.particleDrawCalls;
      stats_.particles += e.particles->particleCount();
    } else {
      ++stats_.drawCalls3D;
      ++stats_.transparentDrawCalls;
      ++stats_.instances;
      stats_.triangles += (long long)e.item->mesh->triangleCount();
    }
  }
}

// The camera's framebuffer (a texture, the scaled picture or the screen), viewport and clear.
void Renderer::bindTarget(const View& v) {
  Work& w = *work_;
  GLState* g = gl_.get();
  const Camera& cam = *v.cam;
  Rect pr = cam.pixelRect();
  GLuint fbo = 0;
  float s = 1.0f;
  if (v.toTexture) {
    fbo = g->textureTarget(cam.targetTexture);
  } else {
    if (w.scaled) {
      fbo = g->sceneTarget(w.sceneW, w.sceneH);
      s = w.scale;
      // Only for the first screen camera of the frame. The whole picture is cleared here, since
      // its cameras may cover only parts of it and the rest would show the last frame.
      if (!w.screenDrawn) {
        // The scaled picture starts black like the screen would.
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::Disable(GL_SCISSOR_TEST);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
    }
    // Tells overlayPass() that there is a picture to blit, or that the screen needs no clear of
    // its own.
    w.screenDrawn = true;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  // The camera's rectangle is in full-size pixels; at scale 0.8 a left edge of 640 becomes 512.
  // Texture targets keep a scale of 1.
  GLint vx = GLint(std::lround(pr.x * s)), vy = GLint(std::lround(pr.y * s));
  GLsizei vw = std::max(1, GLsizei(std::lround(pr.width * s))), vh = std::max(1, GLsizei(std::lround(pr.height * s)));
  gl::Viewport(vx, vy, vw, vh);
  gl::Enable(GL_SCISSOR_TEST);
  // A clear ignores the viewport but obeys the scissor, so this keeps one split-screen camera from
  // wiping another's part.
  gl::Scissor(vx, vy, vw, vh);
  // Clears obey the write masks, and the previous camera may have left depth writing off.
  gl::DepthMask(GL_TRUE);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (cam.clearFlags) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::SolidColor: {
      glm::vec4 bg = cam.backgroundColor;
      // Under a sky the clear colour is the fog's, or the horizon's without fog, so a gap left by
      // the sky would blend in.
      if (v.sky) bg = glm::vec4(v.fog.mode != fog::Off ? v.fog.color : glm::vec3(w.settings->skybox->getColor("_HorizonColor")), 1.0f);
      gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the picture of earlier cameras and draws over it, as for a weapon held before the
    // view.
    case Camera::ClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
  }
}

// --- Opaque: the camera's uniforms, then its instanced batches.
void Renderer::opaquePass(View& v) {
  Work& w = *work_;
  GLState* g = gl_.get();
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  gl::Enable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);

  const LightSet& lights = w.lights;
  // The map was fitted to a perspective screen camera; the others would look up places it does not
  // cover.
  bool receive = w.shadow.on && !v.toTexture && !v.cam->orthographic;
  // Both programs get the camera's values, since drawMeshBatches() switches between them by
  // material without setting these again.
  for (Program* litp : {&g->litCutout, &g->lit}) {
    Program& lit = *litp;
    gl::UseProgram(lit.id);
    gl::UniformMatrix4fv(lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(v.viewProj));
    gl::Uniform3fv(lit["uCameraPos"], 1, glm::value_ptr(v.pos));
    gl::Uniform3fv(lit["uAmbient"], 1, glm::value_ptr(w.ambient));
    gl::Uniform3fv(lit["uSunDir"], 1, glm::value_ptr(lights.sunDir));
    gl::Uniform3fv(lit["uSunColor"], 1, glm::value_ptr(lights.sunColor));
    // With no lights the arrays keep old values, which nobody reads because each instance then
    // carries a count of 0.
    if (lights.count > 0) {
      gl::Uniform4fv(lit["uLightPos"], lights.count, glm::value_ptr(lights.pos[0]));
      gl::Uniform4fv(lit["uLightDir"], lights.count, glm::value_ptr(lights.dir[0]));
      gl::Uniform3fv(lit["uLightColor"], lights.count, glm::value_ptr(lights.color[0]));
    }
    setFogUniforms(lit, v.fog);
    // Units 0 and 1 are bound per material in drawMeshBatches(); unit 2 holds the shadow map for
    // the whole pass.
    gl::Uniform1i(lit["uMainTex"], 0);
    gl::Uniform1i(lit["uEmissionMap"], 1);
    gl::Uniform1i(lit["uShadowMap"], 2);
    gl::Uniform1i(lit["uShadowOn"], receive ? 1 : 0);
    gl::UniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(w.shadow.sampleMatrix));
    gl::Uniform1f(lit["uShadowTexel"], g->shadowSize > 0 ? 1.0f / float(g->shadowSize) : 0.0f);
  }
  gl::ActiveTexture(GL_TEXTURE2);
  gl::BindTexture(GL_TEXTURE_2D, receive ? g->shadowTex : 0);
  gl::ActiveTexture(GL_TEXTURE0);
  // Transparent meshes' instances follow the opaque ones in the same upload.
  w.blendBatches.assign(w.blended.size(), Batch{});
  // The list runs parallel to blended, so a particle system leaves an empty batch at its index.
  // Appending does not disturb the opaque batches, whose starts lie before these instances.
  for (size_t i = 0; i < w.blended.size(); ++i)
    if (const DrawItem* it = w.blended[i].item) {
      w.blendBatches[i] = {it->material, it->mesh, w.instances.size(), 1, it->queue, w.blended[i].distance};
      w.instances.push_back(w.instanceOf(*it));
    }
  // Has to follow the loop above, or the transparent instances would be missing from the buffer.
  v.instanceVbo = upload(w.instances.data(), w.instances.size() * sizeof(Instance));
  g->drawMeshBatches(v.instanceVbo, w.batches.data(), w.batches.size(), false);
}

// --- Sky: after the opaque pass, so only the pixels nothing covered are shaded.
void Renderer::skyPass(const View& v) {
  if (!v.sky) return;
  Work& w = *work_;
  const Material& m = *w.settings->skybox;
  Program& p = gl_->sky;
  gl::UseProgram(p.id);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  // The sky must not write depth, or transparent things drawn after it could be rejected.
  gl::DepthMask(GL_FALSE);
  // Takes positions on the screen back into the world, from which the view direction of a pixel
  // can be had.
  glm::mat4 inv = glm::inverse(v.viewProj);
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
  // sunDir is the way the light travels, so the sun itself stands in the opposite direction.
  glm::vec3 toSun = -w.lights.sunDir;
  gl::Uniform3fv(p["uToSun"], 1, glm::value_ptr(toSun));
  // Caps a very bright sun for the sky's sake; the meshes still get the full value.
  glm::vec3 sunCol = glm::min(w.lights.sunColor, glm::vec3(1.5f));
  gl::Uniform3fv(p["uSunColor"], 1, glm::value_ptr(sunCol));
  gl::Uniform1i(p["uFogOn"], v.fog.mode != fog::Off ? 1 : 0);
  gl::Uniform3fv(p["uFogColor"], 1, glm::value_ptr(v.fog.color));
  gl::BindVertexArray(gl_->emptyVao);
  // One triangle made without vertex data; the empty vertex array is there only because GL demands
  // one.
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

// --- Transparent: meshes and particle systems in one walk back to front (drawing either kind
// first would put it wrongly behind or in front of the other).
void Renderer::transparentPass(const View& v) {
  Work& w = *work_;
  if (w.blended.empty()) return;
  gl::Enable(GL_BLEND);
  gl::DepthMask(GL_FALSE);
  // All systems are uploaded before the walk begins, so drawing them in between meshes costs no
  // further uploads.
  GLuint particleVbo = prepareParticles(v);
  for (size_t i = 0; i < w.blended.size(); ++i) {
    const BlendEntry& e = w.blended[i];
    // One batch per call, even for equal neighbours, keeps the order from back to front. The state
    // is set anew each time, as a particle draw may have come between.
    if (e.item) gl_->drawMeshBatches(v.instanceVbo, &w.blendBatches[i], 1, false);
    else drawParticles(v, *e.particles, particleVbo, w.particleRanges[i]);
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

// --- Particles: every particle of the camera in one upload; each system draws its own range.
GLuint Renderer::prepareParticles(const View& v) {
  Work& w = *work_;
  w.particleData.clear();
  // Indexed like blended; entries that are meshes keep an empty range.
  w.particleRanges.assign(w.blended.size(), {0, 0});
  for (size_t bi = 0; bi < w.blended.size(); ++bi) {
    if (!w.blended[bi].particles) continue;
    ParticleSystem& ps = *w.blended[bi].particles;
    const auto& mat = ps.material ? ps.material : defaultParticleMaterial();
    bool additive = mat->resolved().blend == Material::BlendMode::Additive;
    size_t first = w.particleData.size();
    glm::mat4 toWorld = ps.transform().localToWorldMatrix();
    glm::quat rot = ps.transform().rotation();
    bool local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local;
    for (const auto& p : ps.particles()) {
      // Local particles follow their object, so they are moved into the world here; world ones
      // already are. Velocity is turned but not scaled or shifted, since it is a direction with a
      // speed.
      glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
      glm::vec3 vel = local ? rot * p.velocity : p.velocity;
      w.particleData.push_back({glm::vec4(pos, p.size), p.color, glm::vec4(vel, p.rotation)});
    }
    // Adding light gives the same sum in any order, so sorting is needed only for the mixing
    // modes. Squared distances order the same way and save the root.
    if (!additive) {
      glm::vec3 camPos = v.pos;
      // Starts at this system's first particle: the earlier ones belong to other systems, whose
      // ranges are already fixed.
      std::sort(w.particleData.begin() + long(first), w.particleData.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
        glm::vec3 da = glm::vec3(a.posSize) - camPos, db = glm::vec3(b.posSize) - camPos;
        return glm::dot(da, da) > glm::dot(db, db);
      });
    }
    w.particleRanges[bi] = {first, w.particleData.size() - first};
  }
  // Returns 0 when no system is in the list; then no range is drawn and no stream buffer is used
  // up.
  return w.particleData.empty() ? 0 : upload(w.particleData.data(), w.particleData.size() * sizeof(ParticleInstance));
}

void Renderer::drawParticles(const View& v, ParticleSystem& ps, GLuint vbo, std::pair<size_t, size_t> range) {
  GLState* g = gl_.get();
  const auto& mat = ps.material ? ps.material : defaultParticleMaterial();
  const Material::Resolved& r = mat->resolved();
  bool additive = r.blend == Material::BlendMode::Additive;
  // The rows of the view matrix are the camera's axes in the world. glm indexes by column first,
  // so a row is gathered across three columns.
  glm::vec3 right{v.view[0][0], v.view[1][0], v.view[2][0]}, up{v.view[0][1], v.view[1][1], v.view[2][1]};
  Program& p = g->particle;
  gl::UseProgram(p.id);
  gl::Disable(GL_CULL_FACE);
  // The source factor is one here, so alpha does not weight the colour in blending; uAdditive
  // tells the shader which case it is in.
  if (additive) gl::BlendFunc(GL_ONE, GL_ONE);
  else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::UniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(v.viewProj));
  gl::Uniform3fv(p["uCamRight"], 1, glm::value_ptr(right));
  gl::Uniform3fv(p["uCamUp"], 1, glm::value_ptr(up));
  gl::Uniform3fv(p["uCameraPos"], 1, glm::value_ptr(v.pos));
  // Sent by its position in the enum, 0 to 2, so reordering RenderMode changes what the shader
  // does.
  gl::Uniform1i(p["uMode"], int(ps.renderMode));
  gl::Uniform1f(p["uLengthScale"], ps.lengthScale);
  gl::Uniform1f(p["uVelocityScale"], ps.velocityScale);
  gl::Uniform4fv(p["uColor"], 1, glm::value_ptr(r.color));
  gl::Uniform1i(p["uAdditive"], additive ? 1 : 0);
  setFogUniforms(p, v.fog);
  gl::Uniform1i(p["uMainTex"], 0);
  gl::ActiveTexture(GL_TEXTURE0);
  GLuint tex = r.mainTex ? r.mainTex->glHandle() : 0;
  gl::BindTexture(GL_TEXTURE_2D, tex ? tex : Texture::white()->glHandle());
  gl::BindVertexArray(g->particleVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  // As with meshes, the range's start goes into the attribute pointers.
  size_t base = range.first * sizeof(ParticleInstance);
  for (int i = 0; i < 3; ++i) {
    gl::EnableVertexAttribArray(GLuint(4 + i));
    gl::VertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(base + size_t(i) * sizeof(glm::vec4)));
    gl::VertexAttribDivisor(GLuint(4 + i), 1);
  }
  // Six vertices, two triangles, for each particle in the range.
  gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(range.second));
}

// --- Overlay: the scaled picture blitted up, then the 2D overlay at full resolution on top.
void Renderer::overlayPass(App& app, int width, int height) {
  Work& w = *work_;
  overlay_.clear();
  // Gathered without GL as well, so the overlay's draw calls are counted in headless runs.
  collectOverlays(app, overlay_, width, height);
  stats_.drawCalls2D = int(overlay_.runs().size());
  GLState* g = gl_.get();
  if (!g) return;
  if (w.scaled && w.screenDrawn) {
    // The depth is left behind: only colour is copied, and the overlay does not test depth. Linear
    // filtering smooths the enlargement.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g->sceneFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, w.sceneW, w.sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
  // No camera drew to the screen, so it is cleared here; otherwise the last frame would show
  // behind the overlay.
  if (!w.screenDrawn) {
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (overlay_.vertices().empty()) return;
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
  // Giving the buffer new storage each frame lets the driver keep the old contents for draws still
  // under way.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay_.vertices().size() * sizeof(Vertex2D)), overlay_.vertices().data(), GL_STREAM_DRAW);
  // Runs are drawn in their given order, which decides what lies on top, since the depth test is
  // off.
  for (const Batch2D::Run& run : overlay_.runs()) {
    // A clip without area means no clipping, not that nothing is drawn.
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

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  // Fails without GL or before a size is known, and leaves the output arguments untouched. It
  // reads the screen's framebuffer, so the picture is the last one rendered, overlay included.
  if (!gl_ || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  std::vector<std::uint8_t> raw(size_t(width) * size_t(height) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding, which the row size computed below relies on.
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
  // The writer reads width × height × 4 bytes without knowing the vector's length, so a short
  // buffer has to be refused here.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::error("PNG '" + path + "': pixel data does not match its size");
    return false;
  }
  // Four channels, and width × 4 bytes from one row to the next.
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::error("cannot write PNG '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace eng
