#pragma once
// How a surface is drawn: a shader and its named properties, readable and writable headless.
// Property names follow the usual engine vocabulary: "_Color", "_MainTex" (with a texture scale
// and offset), "_EmissionColor" + "_EmissionMap" (glow, on with the keyword "_EMISSION"),
// "_Cutoff", "_Glossiness", "_Mode" (0 opaque, 1 cut-out, 2 fade, 3 transparent, 4 additive).
// The sky shader reads "_Tint", "_SkyTint", "_HorizonColor", "_GroundColor", "_Exposure",
// "_Rotation" (degrees about the vertical), "_SunSize", "_CloudCover", "_StarIntensity".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Texture;

class Material {
public:
  enum class Shader { Standard, Unlit, Particles, Skybox };
  enum class BlendMode { Opaque, Cutout, Fade, Transparent, Additive };
  enum RenderQueue { Background = 1000, Geometry = 2000, AlphaTest = 2450, Transparent = 3000, Overlay = 4000 };

  explicit Material(Shader shader = Shader::Standard, std::string name = "");
  static std::shared_ptr<Material> create(Shader shader = Shader::Standard, std::string name = "");
  // A sky with a daylight look.
  static std::shared_ptr<Material> createSky(std::string name = "Sky");
  // Process-wide named material assets, shared across scenes (a skin material the garage sets
  // and the city draws with). Created on first request with `shader`.
  static std::shared_ptr<Material> shared(std::string_view name, Shader shader = Shader::Standard);
  static std::shared_ptr<Material> findShared(std::string_view name);
  static std::vector<std::string> sharedNames();
  // A copy with its own properties (a renderer's instance material).
  std::shared_ptr<Material> clone(std::string name = "") const;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  Shader shader() const { return shader_; }
  void setShader(Shader s);

  // --- Named properties. Getters of a property never set give the shader's default, or zero.
  void setColor(std::string_view name, const glm::vec4& c);
  glm::vec4 getColor(std::string_view name) const;
  void setVector(std::string_view name, const glm::vec4& v) { setColor(name, v); }
  glm::vec4 getVector(std::string_view name) const { return getColor(name); }
  void setFloat(std::string_view name, float v);
  float getFloat(std::string_view name) const;
  void setInt(std::string_view name, int v) { setFloat(name, float(v)); }
  int getInt(std::string_view name) const { return int(getFloat(name)); }
  void setTexture(std::string_view name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  void setTextureOffset(std::string_view name, glm::vec2 offset);
  glm::vec2 getTextureOffset(std::string_view name) const;
  void setTextureScale(std::string_view name, glm::vec2 scale);
  glm::vec2 getTextureScale(std::string_view name) const;
  bool hasProperty(std::string_view name) const;
  std::vector<std::string> propertyNames() const;

  // --- Keywords ("_EMISSION", "_ALPHATEST_ON", ...).
  void enableKeyword(std::string_view k);
  void disableKeyword(std::string_view k);
  bool isKeywordEnabled(std::string_view k) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  // --- Shortcuts for the main colour and texture.
  glm::vec4 color() const { return getColor("_Color"); }
  void setColor(const glm::vec4& c) { setColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
  glm::vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
  void setMainTextureOffset(glm::vec2 o) { setTextureOffset("_MainTex", o); }
  glm::vec2 mainTextureScale() const { return getTextureScale("_MainTex"); }
  void setMainTextureScale(glm::vec2 s) { setTextureScale("_MainTex", s); }

  // --- Drawing state.
  // -1 (default) takes the queue from the blend mode.
  int renderQueue() const;
  void setRenderQueue(int q) { renderQueue_ = q; ++version_; }
  // From "_Mode" and the alpha keywords.
  BlendMode blendMode() const;
  // Writes "_Mode" and the matching keywords.
  void setBlendMode(BlendMode m);
  bool doubleSided() const { return doubleSided_; }
  void setDoubleSided(bool d) { doubleSided_ = d; ++version_; }
  // Whether this material writes into shadow maps (opaque and cut-out surfaces do by default).
  bool castsShadows() const;

  // Increases on every change (the renderer caches what it derives).
  std::uint64_t version() const { return version_; }

  // What the renderer reads, refreshed when the version changes.
  struct Resolved {
    glm::vec4 color{1}, emission{0, 0, 0, 1};
    glm::vec4 mainST{1, 1, 0, 0};  // scale xy, offset zw
    const Texture* mainTex = nullptr;
    const Texture* emissionMap = nullptr;
    bool emissionOn = false;
    float cutoff = 0.5f, glossiness = 0.2f;
    BlendMode blend = BlendMode::Opaque;
    int queue = Geometry;
    bool castsShadows = true;
  };
  const Resolved& resolved() const { return resolvedVersion_ == version_ ? resolved_ : resolve(); }

private:
  struct Property {
    std::string name;
    enum class Kind { Color, Float, Texture } kind;
    glm::vec4 value{0};
    std::shared_ptr<Texture> texture;
    glm::vec4 st{1, 1, 0, 0};
  };
  Property* find(std::string_view name);
  const Property* find(std::string_view name) const;
  Property& slot(std::string_view name, Property::Kind kind);
  void setDefaults();
  const Resolved& resolve() const;

  Shader shader_;
  std::string name_;
  std::vector<Property> props_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
  bool doubleSided_ = false;
  std::uint64_t version_ = 1;
  mutable std::uint64_t resolvedVersion_ = 0;
  mutable Resolved resolved_;
};

}  // namespace eng
