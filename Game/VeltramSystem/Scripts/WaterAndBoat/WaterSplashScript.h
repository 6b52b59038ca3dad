#pragma once
// On a splash object: when it starts, plays one of its splash clips, picked at random. Without
// clips or a source it stays silent.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace VeltramSystem {

class WaterSplashScript : public eng::Behaviour {
 public:
  std::vector<eng::ClipPtr> audioClip_Splashes;
  eng::Ref<eng::AudioSource> audioSource;

  void Start() override;
};

}  // namespace VeltramSystem
