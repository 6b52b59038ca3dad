#pragma once
// Every sound of the game, synthesised at start-up into the clip library (nothing is read from
// or cached on disk). Names are listed in docs/audio.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

struct GameClipInfo {
  std::string name;
  bool loop;  // made to repeat seamlessly
};

// Every synthesised clip, in a stable order (aliases such as "footstep" included).
const std::vector<GameClipInfo>& gameClips();
// Synthesises one clip by name; null for a name the game does not have.
ClipPtr synthesizeClip(std::string_view name);
// Synthesises every game clip into `library`; returns how many clips it now holds of them.
int synthesizeGameClips(ClipLibrary& library = ClipLibrary::global());

}  // namespace eng
