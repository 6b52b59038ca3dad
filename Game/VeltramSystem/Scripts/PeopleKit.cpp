/*
 * Gives characters their shared turning, blood and sound steps. Turning blends the present
 * rotation toward a flattened look direction and keeps the present one when no direction is left.
 * Blood is instantiated in the owner's scene and its place and frame go into a log held in the
 * app's state, so spawning and reporting meet only through RecentBlood. Sounds reach the source
 * through a random pick, after the kind has selected the list.
 */
#include "Game/VeltramSystem/Scripts/PeopleKit.h"

#include <algorithm>

#include "engine/core/AppState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VeltramSystem {

glm::quat LookRotationOr(const glm::vec3& direction, const glm::quat& current) {
  // The limit is on the squared length, so directions shorter than 0.00001 count as none.
  if (glm::dot(direction, direction) < 1e-10f) return current;
  return eng::lookRotation(direction);
}

void TurnTowardsFlat(eng::Transform& t, const glm::vec3& target, float k) {
  glm::vec3 d = target - t.position();
  // Without the height the character stays upright; a target straight overhead becomes a zero
  // direction and leaves the rotation alone.
  d.y = 0.0f;
  glm::quat from = t.rotation();
  glm::quat to = LookRotationOr(d, from);
  if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
  float w = std::clamp(k, 0.0f, 1.0f);
  // After the sign flip the two unit rotations are at most a right angle apart as 4D vectors, so
  // their blend cannot reach zero length and normalising is defined.
  t.setRotation(glm::normalize(from * (1.0f - w) + to * w));
}

void SpawnBlood(eng::Component& owner, const eng::Template& blood, const glm::vec3& point) {
  // An empty template also skips the log, which therefore holds only blood that was asked of the
  // scene.
  if (!blood) return;
  glm::vec3 at = glm::dot(point, point) < 1e-10f ? owner.transform().position() + glm::vec3(0, 1, 0) : point;
  owner.scene().instantiate(blood, at, glm::quat(1, 0, 0, 0));
  RecordBlood(at);
}

void RecordBlood(const glm::vec3& position) {
  auto& log = RecentBlood();
  // Drops the older half at 256, so the push below leaves 129 entries and the log never exceeds
  // 256.
  if (log.size() >= 256) log.erase(log.begin(), log.begin() + 128);  // nobody is reading
  log.push_back({position, eng::Time::frameCount()});
}

namespace {
// The app's recent blood: a new app has spilt none.
struct BloodLog {
  std::vector<BloodRecord> list;
};
}  // namespace

std::vector<BloodRecord>& RecentBlood() { return eng::appState<BloodLog>().list; }

void PlayRandomClip(eng::AudioSource* source, const std::vector<eng::ClipPtr>& clips) {
  if (!source) return;
  source->setLoop(false);
  const eng::ClipPtr* clip = PickRandom(clips);
  // A list may hold an empty slot; picking it leaves the source's clip as it was.
  if (!clip || !*clip) return;
  source->setClip(*clip);
  source->play();
}

void PlayEnemySound(const EnemyVoice& v, SoundType type) {
  switch (type) {
    case SoundType::Die: PlayRandomClip(v.source, v.die); break;
    case SoundType::Hit: PlayRandomClip(v.source, v.attacks); break;
    case SoundType::Realize: PlayRandomClip(v.source, v.realize); break;
    case SoundType::GetDamage: PlayRandomClip(v.source, v.getDamage); break;
    case SoundType::Idle:
      // Idle picks from no list, so it needs the null check that PlayRandomClip makes for the
      // other kinds.
      if (v.source) {
        v.source->setLoop(false);
        v.source->play();
      }
      break;
  }
}

}  // namespace VeltramSystem
