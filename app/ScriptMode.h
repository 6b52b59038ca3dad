#pragma once
// `veltram --script FILE`: the scripted-play mode (docs/scripting.md).
#include <string>

namespace eng {
class App;
}

namespace app {

struct Options;

// Parses and runs the script against `app` (scenes already registered). Returns the process
// exit code: 0 when every expectation held, 1 for a failed expectation or wait, 2 for a bad script.
int runScript(const Options& options, eng::App& app);

}  // namespace app
