#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

// Sounds play in real time: a frozen game (time scale 0) does not hold them.
void AudioSystem::postLateUpdate(float) { Audio::update(Time::unscaledDeltaTime()); }

void AudioSystem::ensure() {
  if (App::exists()) App::current().scenes().persistent().system<AudioSystem>();
}

}  // namespace eng
