#pragma once
// Small steps the enemies and civilians share: random picks that tolerate empty lists, turning
// toward a point without snapping when the point is the character's own, blood at a hit, and
// sounds from a clip list.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Game/VeltramSystem/Scripts/SoundType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

namespace eng {
class AudioSource;
class Component;
class Transform;
}  // namespace eng

namespace VeltramSystem {

// A uniform pick, or none from an empty list (scene data may leave a list empty).
template <class T>
const T* PickRandom(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[size_t(eng::Random::range(0, int(list.size())))];
}

// The look rotation along `direction`, or `current` when there is no direction to look along
// (a target at the character's own position must not snap it to face +Z).
glm::quat LookRotationOr(const glm::vec3& direction, const glm::quat& current);

// Turns `t` toward `target` in the horizontal plane by the normalised interpolation with factor
// `k` (clamped to 1), as engaged enemies do each frame.
void TurnTowardsFlat(eng::Transform& t, const glm::vec3& target, float k);

// Blood where a hit landed, or 1 m above `owner` when the hit point is unknown (zero).
void SpawnBlood(eng::Component& owner, const eng::Template& blood, const glm::vec3& point);

// Blood made in this app since the state report last took it (bounded), for reports.
struct BloodRecord {
  glm::vec3 position;
  std::int64_t frame;
};
std::vector<BloodRecord>& RecentBlood();
void RecordBlood(const glm::vec3& position);

// Plays one clip chosen from `clips` on `source` (looping off); an empty list plays nothing.
void PlayRandomClip(eng::AudioSource* source, const std::vector<eng::ClipPtr>& clips);

// An enemy's sound of a kind, from its clip lists (Idle replays the source's own clip once).
struct EnemyVoice {
  eng::AudioSource* source;
  const std::vector<eng::ClipPtr>& die;
  const std::vector<eng::ClipPtr>& attacks;
  const std::vector<eng::ClipPtr>& realize;
  const std::vector<eng::ClipPtr>& getDamage;
};
void PlayEnemySound(const EnemyVoice& voice, SoundType type);

}  // namespace VeltramSystem
