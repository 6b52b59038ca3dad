#pragma once
// `veltram --script FILE`: the scripted-play mode (docs/scripting.md).
#include <functional>
#include <string>

namespace eng {
class SceneManager;
}

namespace app {

struct Options;

// Adds the game's scenes to a fresh App's build list (each launch of a script has its own App).
using SceneRegistrar = std::function<void(eng::SceneManager&)>;

// Parses and runs the script, starting the game (again at each `relaunch`) on the script's store.
// Returns the process exit code: 0 when every expectation held, 1 for a failed expectation or
// wait, 2 for a bad script, 130 when a stop signal ended the run (the store still flushed).
int runScript(const Options& options, const SceneRegistrar& registerScenes);

}  // namespace app
