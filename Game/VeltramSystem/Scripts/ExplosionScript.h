#pragma once
// The small component of an explosion effect: when it starts it shakes the third-person camera
// and plays the blast sound. Explosions are made through SpawnExplosion, which also keeps a short
// record of each (what, where, when, why) for the state report.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace eng {
class AudioSource;
class Light;
class Object;
class Scene;
}  // namespace eng

namespace VeltramSystem {

class ExplosionScript : public eng::Behaviour {
public:
  static constexpr float kShakeImpulse = 0.55f;
  eng::Ref<eng::AudioSource> audioSource;
  // A wrecked aircraft's blast also hurts whoever stands near, the hero included; a missile's
  // effect leaves that to the missile (0: no blast of its own).
  int blastDamage = 0;
  float blastRadius = 15.0f;
  // The fireball's light, fading out over flashSeconds.
  eng::Ref<eng::Light> flash;
  float flashSeconds = 0.8f;

  void Start() override;
  void Update() override;

private:
  float flashIntensity_ = 0.0f;
  float age_ = 0.0f;
};

struct ExplosionRecord {
  std::string name;   // the effect object's name (its template's)
  glm::vec3 position{0.0f};
  std::int64_t frame = 0;
  float time = 0.0f;
  std::string cause;  // what blew up or what hit
};

// Creates the effect at `position`, unrotated, and records it.
eng::Object* SpawnExplosion(eng::Scene& scene, const eng::Template& effect, const glm::vec3& position,
                            const std::string& cause);
// Every collider tagged "Enemy" or "Character" within `radius` of `center` hurts its person by
// `damage`, every one tagged "Car" its traffic car (once per collider, so a body made of several
// colliders is hurt several times); with `includeHero` the hero's capsule counts too. Colliders
// whose object carries no person or traffic car are passed over. Returns the hits dealt.
int DealBlastDamage(const glm::vec3& center, float radius, int damage, bool includeHero);

// Explosions in this app since the report last took them (bounded).
std::vector<ExplosionRecord>& RecentExplosions();

}  // namespace VeltramSystem
