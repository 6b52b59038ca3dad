/*
 * Turns the command line into an Options value and supplies the texts shown around it.
 * parseOptions walks the arguments once, with small helpers that take and check the values, and
 * stops at the first error. The quality levels come from the engine, so the help, the range check
 * and the error message follow the same list. The remaining functions explain a store path that is
 * a folder and a window that would not open.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/render/Quality.h"

namespace app {

namespace {
// Accepts the text only if all of it is one finite number: "12px" stops at the "p" and fails, and
// "inf" or an overflowing "1e400" fails the finite test. The empty string is refused first,
// because strtod would read nothing, leave the end pointer on the terminator and pass it as 0.
bool toNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// "0 low, 1 medium, 2 high": the engine's own levels, so help and errors agree with them.
std::string qualityLevels() {
  std::string text;
  auto names = eng::Quality::names();
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + std::to_string(i) + " " + names[i];
  return text;
}

std::string qualityHelp() { return "  --quality N           graphics quality level: " + qualityLevels() + "\n"; }
}  // namespace

// The defaults named here are text only. parseOptions leaves an option that was not given at the
// value it has in Options, such as 0 for the width.
std::string usage() {
  return "usage: veltram [options]\n"
         "  --scene NAME          start this scene (default: the first of the build list)\n"
         "  --list-scenes         print the build list and exit\n"
         "  --headless            run without a window at a fixed 1/60 s frame time\n"
         "  --seconds N           run N seconds, then quit (headless default 10)\n"
         "  --store FILE          the store file (default $VELTRAM_STORE or ~/.local/share/veltram/store.db)\n"
         "  --screenshot FILE     write a PNG of the frame at --screenshot-at (headless: offscreen GL)\n"
         "  --screenshot-at S     seconds into the run for the screenshot (default 1)\n"
         "  --width W --height H  window or headless picture size (default 1280x720, headless 1920x1080)\n"
         "  --touch               touch control scheme on a desktop: the mouse acts as a finger\n" +
         qualityHelp() +
         "  --no-vsync            do not wait for the display between frames\n"
         "  --pass-timing         time each render pass (waits for the GL after each: slower)\n"
         "  --script FILE         run a play script (inputs, waits, state reports, checks; docs/scripting.md)\n"
         "                        with --headless or in a window; exit code 1 when an expectation fails\n"
         "  --record FILE         write the play as a replayable script (windowed play then runs at a fixed\n"
         "                        1/60 s frame time, so the replay is exact)\n"
         "  --monkey SEED         with --headless: random play over every scene for --seconds (default 60),\n"
         "                        checking each frame; a failure is written as a replayable script\n"
         "  --help                this text\n";
}

// Options are stored as they are read, so after a false return the output may be partly filled. A
// repeated option overwrites the earlier one.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the option's name when the helpers below advance the index to its
    // value, so error messages still name the option.
    const std::string& a = args[i];
    // Takes the next argument as it is, even if it starts with dashes, and moves the index so the
    // loop does not read it as an option.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // Both bounds are allowed. With "--width 8" the error reads: --width: '8' is not a number in
    // 16..16384. The target is written before the range is tested, so it may hold the refused
    // number.
    auto number = [&](double& v, double lo, double hi) {
      std::string s;
      if (!value(s)) return false;
      if (!toNumber(s, v) || v < lo || v > hi) {
        error = a + ": '" + s + "' is not a number in " + std::to_string((long long)lo) + ".." + std::to_string((long long)hi);
        return false;
      }
      return true;
    };
    // Receives numbers meant for whole-number fields. Width and height drop a fraction, so 1280.9
    // becomes 1280, while the seed and the quality level refuse one.
    double n = 0;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--touch") o.touch = true;
    else if (a == "--no-vsync") o.vsync = false;
    else if (a == "--pass-timing") o.passTiming = true;
    else if (a == "--list-scenes") o.listScenes = true;
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--store") { if (!value(o.store)) return false; }
    else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--monkey") {
      // The upper bound is 2^53. Up to there a double holds every whole number exactly, so the
      // seed converts without change.
      if (!number(n, 0, 9007199254740992.0)) return false;
      if (n != std::floor(n)) {
        error = "--monkey: the seed is a whole number";
        return false;
      }
      o.monkey = true;
      o.monkeySeed = (unsigned long long)n;
    }
    else if (a == "--record") { if (!value(o.record)) return false; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
    else if (a == "--screenshot-at") { if (!number(o.screenshotAt, 0, 1e6)) return false; }
    else if (a == "--seconds") { if (!number(o.seconds, 0, 1e7)) return false; }
    else if (a == "--width") { if (!number(n, 16, 16384)) return false; o.width = int(n); }
    else if (a == "--height") { if (!number(n, 16, 16384)) return false; o.height = int(n); }
    else if (a == "--quality") {
      std::string s;
      if (!value(s)) return false;
      // The level must be a whole number below the engine's count: with three levels "2" passes,
      // while "3", "1.5" and "-1" are refused. The default of -1 therefore remains only when the
      // option is left out.
      if (!toNumber(s, n) || n != std::floor(n) || n < 0 || n >= eng::Quality::count()) {
        error = "--quality: '" + s + "' is not a quality level (" + qualityLevels() + ")";
        return false;
      }
      o.quality = int(n);
    }
    else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

// The error-code overload does not throw, and a path that does not exist yet counts as no problem.
// For the folder "saves" the message suggests "saves/store.db". An empty result says only that the
// path was not found to be a folder.
std::string storePathProblem(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return "";
  return "the store '" + path + "' is a folder; give the path of the store file inside it (e.g. " +
         (std::filesystem::path(path) / "store.db").string() + ")";
}

std::string noWindowHint() {
  std::string why = eng::Platform::noDisplayReason();
  // Without a reason from the platform the hint can only point to the lines already printed.
  if (why.empty()) return "veltram: no window could be opened (see the lines above); try --headless\n";
  return "veltram: cannot open a window: " + why + ".\n"
         "  Play without a window:   veltram --headless --seconds 10 (or --script FILE)\n"
         "  Or in a virtual display: xvfb-run -a scripts/play\n";
}

}  // namespace app
