/*
 * Keeps a material as a list of named properties and keywords, and flattens it into one Resolved
 * struct for drawing. Setters find or add a property through find() and slot(), then raise
 * version_; resolve() notes the version it read, so a difference between the two marks its result
 * as stale. Named materials live in a registry held by the app state, and everyone who asks for a
 * name gets the same object.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/AppState.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// The app's named materials: a new app starts with none.
struct NamedMaterials {
  // The transparent comparator lets find() take a string_view without building a string.
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};
std::map<std::string, std::shared_ptr<Material>, std::less<>>& registry() { return appState<NamedMaterials>().byName; }
bool finite(const glm::vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
}  // namespace

Material::Material(Shader shader, std::string name) : shader_(shader), name_(std::move(name)) { setDefaults(); }

std::shared_ptr<Material> Material::create(Shader shader, std::string name) {
  return std::make_shared<Material>(shader, std::move(name));
}

std::shared_ptr<Material> Material::createSky(std::string name) { return create(Shader::Skybox, std::move(name)); }

// The shader counts only when the name is new; otherwise the existing material comes back with the
// shader it has. The registry holds a reference too, so a material outlives its callers' pointers.
std::shared_ptr<Material> Material::shared(std::string_view name, Shader shader) {
  auto& r = registry();
  if (auto it = r.find(name); it != r.end()) return it->second;
  auto m = create(shader, std::string(name));
  r.emplace(std::string(name), m);
  return m;
}

std::shared_ptr<Material> Material::findShared(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// Names come out sorted, as the map is ordered.
std::vector<std::string> Material::sharedNames() {
  std::vector<std::string> out;
  for (auto& [n, m] : registry()) out.push_back(n);
  return out;
}

// Properties are copied but their textures are shared. With no name given, "Brick" becomes "Brick
// (Instance)" and an unnamed material stays unnamed.
std::shared_ptr<Material> Material::clone(std::string name) const {
  auto m = std::make_shared<Material>(*this);
  if (!name.empty()) m->name_ = std::move(name);
  else if (!name_.empty()) m->name_ = name_ + " (Instance)";
  // The copy also took over the cached Resolved; unequal versions mark it as stale.
  m->version_ = 1;
  m->resolvedVersion_ = 0;
  return m;
}

// Drops every property and adds the shader's own, but leaves keywords and an explicit render queue
// alone. The helpers write values directly, so the version rises once at the end.
void Material::setDefaults() {
  props_.clear();
  auto color = [&](const char* n, glm::vec4 v) { slot(n, Property::Kind::Color).value = v; };
  auto number = [&](const char* n, float v) { slot(n, Property::Kind::Float).value.x = v; };
  auto texture = [&](const char* n) { slot(n, Property::Kind::Texture); };
  switch (shader_) {
    case Shader::Standard:
      color("_Color", {1, 1, 1, 1});
      texture("_MainTex");
      color("_EmissionColor", {0, 0, 0, 1});
      texture("_EmissionMap");
      number("_Cutoff", 0.5f);
      number("_Glossiness", 0.2f);
      number("_Metallic", 0.0f);
      number("_Mode", 0.0f);
      break;
    case Shader::Unlit:
      color("_Color", {1, 1, 1, 1});
      texture("_MainTex");
      number("_Cutoff", 0.5f);
      number("_Mode", 0.0f);
      break;
    case Shader::Particles:
      color("_Color", {1, 1, 1, 1});
      texture("_MainTex");
      number("_Mode", 3.0f);
      break;
    case Shader::Skybox:
      color("_Tint", {1, 1, 1, 1});
      color("_SkyTint", {0.22f, 0.42f, 0.78f, 1});
      color("_HorizonColor", {0.74f, 0.82f, 0.90f, 1});
      color("_GroundColor", {0.36f, 0.36f, 0.37f, 1});
      number("_Exposure", 1.0f);
      number("_Rotation", 0.0f);
      number("_SunSize", 0.04f);
      number("_CloudCover", 0.45f);
      number("_StarIntensity", 1.0f);
      break;
  }
  ++version_;
}

void Material::setShader(Shader s) {
  if (s == shader_) return;
  // Properties the new shader also has keep their values.
  std::vector<Property> old = props_;
  shader_ = s;
  setDefaults();
  for (const Property& p : old) {
    // A property of the same name but another kind keeps the new default. One that the new shader
    // lacks is appended, so switching back restores it. Carried values include _Mode: a Particles
    // material with 3 stays Transparent as Standard.
    if (Property* q = find(p.name); q && q->kind == p.kind) *q = p;
    else if (!find(p.name)) props_.push_back(p);
  }
  ++version_;
}

// The pointer holds only until props_ grows or is cleared.
Material::Property* Material::find(std::string_view name) {
  for (Property& p : props_)
    if (p.name == name) return &p;
  return nullptr;
}

const Material::Property* Material::find(std::string_view name) const {
  for (const Property& p : props_)
    if (p.name == name) return &p;
  return nullptr;
}

// Changing the kind of an existing property keeps its value, texture, scale and offset.
Material::Property& Material::slot(std::string_view name, Property::Kind kind) {
  if (Property* p = find(name)) {
    p->kind = kind;
    return *p;
  }
  // The last four numbers are scale x, y and offset x, y: the texture unchanged.
  props_.push_back({std::string(name), kind, glm::vec4(0), nullptr, {1, 1, 0, 0}});
  return props_.back();
}

void Material::setColor(std::string_view name, const glm::vec4& c) {
  // Checked before slot(), so a rejected value neither creates the property nor raises the
  // version.
  if (!finite(c)) return;
  slot(name, Property::Kind::Color).value = c;
  ++version_;
}

glm::vec4 Material::getColor(std::string_view name) const {
  const Property* p = find(name);
  // A number reads as a colour too: 0.5 gives (0.5, 0, 0, 0).
  return p && p->kind != Property::Kind::Texture ? p->value : glm::vec4(0);
}

void Material::setFloat(std::string_view name, float v) {
  if (!std::isfinite(v)) return;
  // Writes all four components, so nothing of an earlier colour remains in the other three.
  slot(name, Property::Kind::Float).value = glm::vec4(v, 0, 0, 0);
  ++version_;
}

float Material::getFloat(std::string_view name) const {
  const Property* p = find(name);
  return p && p->kind != Property::Kind::Texture ? p->value.x : 0.0f;
}

// A null texture is kept as an empty property, not removed.
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
  Property* p = find(name);
  if (!p) p = &slot(name, Property::Kind::Texture);
  p->kind = Property::Kind::Texture;
  p->texture = std::move(t);
  ++version_;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  const Property* p = find(name);
  return p && p->kind == Property::Kind::Texture ? p->texture : nullptr;
}

void Material::setTextureOffset(std::string_view name, glm::vec2 o) {
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) return;
  Property* p = find(name);
  // Only a missing property is created as a texture; an existing one keeps its kind.
  if (!p) p = &slot(name, Property::Kind::Texture);
  p->st.z = o.x;
  p->st.w = o.y;
  ++version_;
}

glm::vec2 Material::getTextureOffset(std::string_view name) const {
  const Property* p = find(name);
  return p ? glm::vec2(p->st.z, p->st.w) : glm::vec2(0);
}

void Material::setTextureScale(std::string_view name, glm::vec2 s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
  Property* p = find(name);
  if (!p) p = &slot(name, Property::Kind::Texture);
  p->st.x = s.x;
  p->st.y = s.y;
  ++version_;
}

glm::vec2 Material::getTextureScale(std::string_view name) const {
  const Property* p = find(name);
  return p ? glm::vec2(p->st.x, p->st.y) : glm::vec2(1);
}

bool Material::hasProperty(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> Material::propertyNames() const {
  std::vector<std::string> out;
  for (const Property& p : props_) out.push_back(p.name);
  return out;
}

void Material::enableKeyword(std::string_view k) {
  // Leaving early keeps the version, so a repeated call does not make the resolved data stale.
  if (isKeywordEnabled(k)) return;
  keywords_.emplace_back(k);
  ++version_;
}

void Material::disableKeyword(std::string_view k) {
  auto it = std::find(keywords_.begin(), keywords_.end(), k);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  ++version_;
}

bool Material::isKeywordEnabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

Material::BlendMode Material::blendMode() const {
  if (shader_ == Shader::Skybox) return BlendMode::Opaque;
  int mode = int(std::lround(getFloat("_Mode")));
  switch (mode) {
    case 1: return BlendMode::Cutout;
    case 2: return BlendMode::Fade;
    case 3: return BlendMode::Transparent;
    case 4: return BlendMode::Additive;
    default: break;
  }
  if (isKeywordEnabled("_ALPHABLEND_ON")) return BlendMode::Transparent;
  if (isKeywordEnabled("_ALPHATEST_ON")) return BlendMode::Cutout;
  return BlendMode::Opaque;
}

void Material::setBlendMode(BlendMode m) {
  // blendMode() reads this number back, so the enum's values must match its cases.
  setFloat("_Mode", float(int(m)));
  // Both go first: with _Mode 0, a leftover _ALPHABLEND_ON would make an Opaque material read as
  // Transparent.
  disableKeyword("_ALPHATEST_ON");
  disableKeyword("_ALPHABLEND_ON");
  if (m == BlendMode::Cutout) enableKeyword("_ALPHATEST_ON");
  if (m == BlendMode::Fade || m == BlendMode::Transparent) enableKeyword("_ALPHABLEND_ON");
}

int Material::renderQueue() const {
  // A negative renderQueue_ means that the queue follows from the shader and blend mode.
  if (renderQueue_ >= 0) return renderQueue_;
  if (shader_ == Shader::Skybox) return Background;
  switch (blendMode()) {
    case BlendMode::Opaque: return Geometry;
    case BlendMode::Cutout: return AlphaTest;
    // Fade, Transparent and Additive share this queue.
    default: return Transparent;
  }
}

bool Material::castsShadows() const {
  if (shader_ == Shader::Skybox || shader_ == Shader::Particles) return false;
  BlendMode b = blendMode();
  return b == BlendMode::Opaque || b == BlendMode::Cutout;
}

// Overwrites the one cached struct, so a reference from an earlier call sees the new values.
const Material::Resolved& Material::resolve() const {
  Resolved r;
  r.color = getColor("_Color");
  if (const Property* p = find("_MainTex")) {
    r.mainTex = p->texture.get();
    r.mainST = p->st;
  }
  r.emission = getColor("_EmissionColor");
  // The raw pointer outlives the temporary shared_ptr because the property still owns the texture;
  // it is good only while the property keeps it.
  r.emissionMap = getTexture("_EmissionMap").get();
  r.emissionOn = isKeywordEnabled("_EMISSION");
  r.cutoff = getFloat("_Cutoff");
  r.glossiness = getFloat("_Glossiness");
  r.blend = blendMode();
  r.queue = renderQueue();
  r.castsShadows = castsShadows();
  resolved_ = r;
  resolvedVersion_ = version_;
  return resolved_;
}

}  // namespace eng
