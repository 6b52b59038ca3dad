#pragma once
// Command line of the veltram executable.
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string scene;            // empty: the first scene of the build list
  bool headless = false;
  std::string store;            // empty: the store's default path
  std::string screenshot;       // PNG path
  double screenshotAt = 1.0;    // seconds (game time headless, real time in a window)
  double seconds = 0;           // unset: until quit (windowed) / 10 s (headless); given: above 0
  int width = 0, height = 0;    // 0: 1280 × 720 windowed, 1920 × 1080 headless
  bool touch = false;
  int quality = -1;             // -1: the app's default
  bool vsync = true;
  bool passTiming = false;
  bool help = false;
  bool listScenes = false;
  std::string script;           // a play script to run (docs/scripting.md)
  bool monkey = false;          // random play (--monkey SEED), headless
  unsigned long long monkeySeed = 1;
  std::string record;           // write the play as a script
};

// False with a message in `error` for an unknown option or a bad value: a missing value (an
// option is never taken as one), an empty path or a folder where a file is meant, a number
// that is not plain decimal or out of its range.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();

// Why `path` cannot be the store file (it is a folder, which the store would move aside as
// corrupt), or empty.
std::string storePathProblem(const std::string& path);
// What to tell the player when no window opens: no display, and how to play without one.
std::string noWindowHint();

}  // namespace app
