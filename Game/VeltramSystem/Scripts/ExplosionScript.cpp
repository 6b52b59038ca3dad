/*
 * Creates explosions, plays out their shake, sound, light and optional blast, and logs them.
 * SpawnExplosion instantiates the effect and adds a record to a list kept per app; the effect's
 * own ExplosionScript then does its work in Start and fades the light in Update. DealBlastDamage
 * stands apart from the component, so other code can deal a blast without an effect.
 */
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "engine/core/AppState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"

namespace VeltramSystem {

void ExplosionScript::Start() {
  if (AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance) cam->fCamShakeImpulse = kShakeImpulse;
  if (audioSource) audioSource->play();
  if (blastDamage > 0) DealBlastDamage(transform().position(), blastRadius, blastDamage, true);
  // The fade in Update scales this starting value, not the light's current one, so it does not
  // depend on the frame rate.
  if (flash) flashIntensity_ = flash->intensity;
}

void ExplosionScript::Update() {
  age_ += eng::Time::deltaTime();
  // With flashSeconds at 0.8, an age of 0.2 leaves 75 percent and 0.8 or more leaves none. The
  // small floor avoids dividing by zero.
  if (eng::Light* l = flash.get()) l->intensity = flashIntensity_ * std::max(0.0f, 1.0f - age_ / std::max(flashSeconds, 1e-3f));
}

int DealBlastDamage(const glm::vec3& center, float radius, int damage, bool includeHero) {
  int hits = 0;
  for (eng::Collider* c : eng::Physics::overlapSphere(center, radius)) {
    eng::Object& o = c->object();
    if (o.compareTag("Enemy") || o.compareTag("Character")) {
      // Looks up through the parents because the collider may sit on a child of the person.
      if (Human* h = o.getComponentInParent<Human>()) {
        h->GetDamage(damage, glm::vec3(0.0f));
        // Counts calls, not health lost: a person killed through one collider still adds a hit for
        // the next.
        ++hits;
      }
    } else if (o.compareTag("Car")) {
      if (CarAI* car = o.getComponentInParent<CarAI>()) {
        car->GetDamage(damage);
        ++hits;
      }
    } else if (includeHero && o.compareTag("Player")) {
      if (HeroController* hero = o.getComponentInParent<HeroController>()) {
        hero->GetDamagePlayer(damage);
        ++hits;
      }
    }
  }
  return hits;
}

namespace {
// The app's recent explosions: a new app has seen none.
struct ExplosionLog {
  std::vector<ExplosionRecord> list;
};
}  // namespace

std::vector<ExplosionRecord>& RecentExplosions() { return eng::appState<ExplosionLog>().list; }

eng::Object* SpawnExplosion(eng::Scene& scene, const eng::Template& effect, const glm::vec3& position,
                            const std::string& cause) {
  // An empty effect makes no object and leaves no record.
  if (!effect) return nullptr;
  eng::Object* o = scene.instantiate(effect, position, glm::quat(1, 0, 0, 0));
  auto& list = RecentExplosions();
  // Drops the older half in one go, so the list never holds more than 256 records.
  if (list.size() >= 256) list.erase(list.begin(), list.begin() + 128);  // nobody is reading
  list.push_back({o ? o->name() : "", position, eng::Time::frameCount(), eng::Time::time(), cause});
  return o;
}

}  // namespace VeltramSystem
