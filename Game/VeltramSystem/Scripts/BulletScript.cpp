#include "Game/VeltramSystem/Scripts/BulletScript.h"

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "engine/core/AppState.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<BulletScript> kBulletOps{{"EnemyShooted", &BulletScript::EnemyShooted}};

namespace {
// The app's recent bullets: a new app has fired none.
struct RecentBullets {
  std::vector<eng::Ref<BulletScript>> list;
};
}  // namespace

std::vector<eng::Ref<BulletScript>>& BulletScript::recent() { return eng::appState<RecentBullets>().list; }

void BulletScript::Awake() {
  spawnFrame = eng::Time::frameCount();
  auto& list = recent();
  // At 512 entries the oldest 256 go, so the list holds 257 after the push below.
  if (list.size() >= 512) list.erase(list.begin(), list.begin() + 256);  // nobody is reading
  list.emplace_back(this);
}

void BulletScript::EnemyShooted(int Damage) {
  damagePower = Damage;
  isEnemyBullet = true;
}

void BulletScript::OnCollisionEnter(const eng::Collision& collision) {
  // Only the first contact counts: a bullet touching two colliders in one step hurts once.
  if (spent_ || object().isDestroying()) return;
  // Set before any damage is dealt, so a further contact returns at the guard above.
  spent_ = true;
  eng::Object* target = collision.object;
  glm::vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
  if (target && !isEnemyBullet) {
    if (target->compareTag("Character") || target->compareTag("Enemy")) {
      // The tag is read from the struck object itself, while the Human may sit on a parent.
      if (Human* h = target->getComponentInParent<Human>()) h->GetDamage(damagePower, point);
    } else if (target->compareTag("Car")) {
      // The traffic car's damage (its named operation "GetDamage" with the amount).
      for (eng::Object* o = target; o; o = o->parent())
        if (CallOnComponents(*o, "GetDamage", damagePower)) break;
    }
  } else if (target && target->compareTag("Player")) {
    if (HeroController* hero = target->getComponentInParent<HeroController>()) hero->GetDamagePlayer(damagePower);
    // Blood needs only the tag and a template; it appears even if no HeroController was found.
    if (BloodParticle) {
      scene().instantiate(BloodParticle, point, glm::quat(1, 0, 0, 0));
      RecordBlood(point);
    }
  }
  object().destroy();
}

}  // namespace VeltramSystem
