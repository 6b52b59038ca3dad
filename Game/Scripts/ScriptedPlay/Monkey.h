#pragma once
// `veltram --headless --monkey SEED --seconds N`: plausible random play. Movement, look, every
// action key, taps on shown widgets and control-scheme changes, over every scene of the build
// list; after every frame the hero, camera, locomotion, vehicles and characters are checked for
// values that are not finite or absurd, the log for errors, and the process for memory that keeps
// growing. Every input goes through the script runner as a script line, so a failure writes a
// script that replays the run up to the failing frame.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

namespace ScriptedPlay {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  double seconds = 60;     // game time
  int sceneCount = 1;      // the build list's length
  std::string failureScript = "monkey-failure.play";
  // The start lines the replay needs (start, scheme, seed, store seeding) before the inputs.
  std::string header;
};

struct MonkeyResult {
  int exitCode = 0;
  std::string message;
  long long frames = 0;
  double gameSeconds = 0;  // reached
  double peakMemoryMb = 0;
};

MonkeyResult RunMonkey(ScriptRunner& runner, const MonkeyOptions& options, std::ostream& out);

}  // namespace ScriptedPlay
