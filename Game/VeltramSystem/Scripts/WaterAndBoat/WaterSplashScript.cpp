/*
 * Plays one randomly chosen clip through the assigned source when the component starts.
 */
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterSplashScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace VeltramSystem {

void WaterSplashScript::Start() {
  // An empty list must stop here, since no index would be valid.
  if (audioClip_Splashes.empty() || !audioSource) return;
  const eng::ClipPtr& clip = audioClip_Splashes[size_t(eng::Random::range(0, int(audioClip_Splashes.size())))];
  if (!clip) return;
  audioSource->setClip(clip);
  audioSource->play();
}

}  // namespace VeltramSystem
