#pragma once
// Every sound of the game, synthesised from its recipe (nothing is read from or cached on disk).
// Names are listed in docs/audio.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Clips {

struct GameClipInfo {
  std::string name;
  bool loop;  // made to repeat seamlessly
};

// Every synthesised clip, in a stable order (aliases such as "footstep" included).
const std::vector<GameClipInfo>& gameClips();
// Synthesises one clip by name; null for a name the game does not have.
eng::ClipPtr synthesizeClip(std::string_view name);
// Synthesises every game clip into `library`; returns how many clips it now holds of them.
int synthesizeGameClips(eng::ClipLibrary& library = eng::ClipLibrary::global());
// Makes the global clip library synthesise game clips when first asked for, and warms it on
// worker threads meanwhile (once per process; thread-safe). Returns how many clips the game
// has. Called at start-up by the executable and by test fixtures.
int LoadGameClips();
// The clips the warm-up makes, in its order: the short ones a scene's builder assigns first, then
// the long loops; the music is left to where it first plays.
std::vector<std::string> WarmUpOrder();
// Where there are no worker threads (a web page): makes the next clip of the warm-up order;
// false once all are made, and always false where threads warm them.
bool WarmNextGameClip();

}  // namespace Clips
