/*
 * Each late update turns the leaf by a limited step toward the angle that the door's isOpened asks
 * for, so a door toggled midway turns back from where it stands.
 */
#include "Game/VeltramSystem/Scripts/DoorSwing.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/DoorScript.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace VeltramSystem {

void DoorSwing::LateUpdate() {
  auto* door = getComponent<DoorScript>();
  eng::Object* l = leaf.get();
  if (!door || !l) return;
  float target = door->isOpened ? openAngle : 0.0f;
  float step = degreesPerSecond * eng::Time::deltaTime();
  angle_ += std::clamp(target - angle_, -step, step);
  float shake = 0.0f;
  if (auto* clips = getComponent<eng::ClipPlayer>(); clips && clips->isPlaying("TryToOpen_" + door->doorType))
    shake = 2.5f * std::sin(clips->time() * 60.0f);
  // The shake goes only into the written angle, not into angle_, so it leaves no drift behind.
  l->transform().setLocalEulerAngles({0.0f, angle_ + shake, 0.0f});
}

}  // namespace VeltramSystem
