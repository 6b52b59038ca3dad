/*
 * Turns the command line into an Options struct and supplies the texts shown to the player.
 * parseOptions goes through the arguments from left to right and hands each value to a small
 * reader for its kind: plain text, file path, number, seed or quality level. The string helpers at
 * the top decide what counts as a number or as an option. The first problem ends the parse with
 * one message. The folder test for store paths is public, so a store named in a play script gets
 * the same answer as one given to --store.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/render/Quality.h"

namespace app {

namespace {
// A plain decimal number: digits with an optional sign, point and exponent. strtod alone would
// also take hexadecimal ("0x10"), "inf" and "nan".
bool isDecimal(const std::string& s) {
  // One pass with a single index: sign, digits, point, digits, exponent. "-2.5e3" passes; "1e"
  // fails because an exponent needs a digit of its own.
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < n && std::isdigit((unsigned char)s[i]); ++i) ++digits;
  if (i < n && s[i] == '.')
    for (++i; i < n && std::isdigit((unsigned char)s[i]); ++i) ++digits;
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
  // "+" do not.
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    for (; i < n && std::isdigit((unsigned char)s[i]); ++i) ++exponent;
    if (exponent == 0) return false;
  }
  // Anything left over fails the whole text, such as the "s" of "10s" or a trailing space.
  return i == n;
}

// The form is checked before v is written. "1e999" has a good form but overflows to infinity in
// strtod, so the finite test refuses it.
bool toNumber(const std::string& s, double& v) {
  if (!isDecimal(s)) return false;
  v = std::strtod(s.c_str(), nullptr);
  return std::isfinite(v);
}

// A whole number of at most 64 bits, exactly (a double would round 2^53 + 1).
bool toWhole(const std::string& s, unsigned long long& v) {
  // 18446744073709551615, the largest 64-bit value, has 20 digits, so longer text is refused at
  // once. Signs are refused too: strtoull would take "-1" and wrap it round to a huge number.
  if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit((unsigned char)c); }))
    return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old error has to be
  // wiped first. It catches 20-digit values that are still too large, such as
  // 99999999999999999999.
  errno = 0;
  v = std::strtoull(s.c_str(), nullptr, 10);
  return errno == 0;
}

// "--headless", "-h": what an option looks like, so a missing value is not taken from the next one.
// A negative number ("-3") is a value.
bool looksLikeOption(const std::string& s) {
  // A lone "-", an empty text and "-.5" count as values; "-x" and "--x" count as options.
  return s.size() >= 2 && s[0] == '-' && !std::isdigit((unsigned char)s[1]) && s[1] != '.';
}

// 2^53 is 9007199254740992; up to there a double holds every whole number exactly.
constexpr unsigned long long kLargestSeed = 1ULL << 53;

std::string numberText(double v) {
  char buf[32];
  // %g keeps six significant digits: the limit 16384 prints in full, 1e7 prints as 1e+07.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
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

std::string usage() {
  // The defaults and limits in this text are written by hand, so a change to them elsewhere has to
  // be repeated here. The quality line is the exception: it is built from the engine's level
  // names.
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

// Options are written into `o` as they are read, so after a false return `o` is half filled and
// should not be used. A repeated option overwrites the earlier one. --help does not end the loop,
// so a bad option after it still gives an error.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
        // "--scene --headless" gives "--scene needs a value (found the option '--headless')"; as
        // the last argument, --scene gives only the first part.
        error = a + " needs a value" + (i + 1 < args.size() ? " (found the option '" + args[i + 1] + "')" : "");
        return false;
      }
      // Moves the loop's index onto the value, so the next round starts after it. `a` still refers
      // to the option's name, which the error messages rely on.
      v = args[++i];
      return true;
    };
    // A file the run reads or writes: a real path, never a folder.
    auto file = [&](std::string& v) {
      if (!value(v)) return false;
      // With an error code is_directory does not throw: a path that does not exist yet counts as
      // no folder and is accepted, as a file still to be written must be.
      std::error_code ec;
      if (v.empty()) error = a + ": the path is empty";
      else if (a == "--store" && !storePathProblem(v).empty()) error = storePathProblem(v);
      else if (std::filesystem::is_directory(v, ec)) error = a + ": '" + v + "' is a folder, not a file";
      else return true;
      return false;
    };
    // `above` excludes the lower end: "--seconds 0" would be a run of no time at all.
    auto number = [&](double& v, double lo, double hi, bool whole = false, bool above = false) {
      std::string s;
      if (!value(s)) return false;
      // The tests run in order, so the range is compared only once v holds a finite number.
      // "--width 12.5" lies within 16 to 16384 but differs from its floor, and is refused as not
      // whole.
      if (toNumber(s, v) && (above ? v > lo : v >= lo) && v <= hi && (!whole || v == std::floor(v))) return true;
      error = a + ": '" + s + "' is not a " + (whole ? "whole " : "") + "decimal number " + (above ? "above " : "from ") +
              numberText(lo) + (above ? " up to " : " to ") + numberText(hi);
      return false;
    };
    // Holds the whole-number options until they have passed their checks; the range test makes the
    // later cast to int exact.
    double n = 0;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--touch") o.touch = true;
    else if (a == "--no-vsync") o.vsync = false;
    else if (a == "--pass-timing") o.passTiming = true;
    else if (a == "--list-scenes") o.listScenes = true;
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--store") { if (!file(o.store)) return false; }
    else if (a == "--script") { if (!file(o.script)) return false; }
    else if (a == "--monkey") {
      std::string s;
      if (!value(s)) return false;
      // The seed goes into the replay script a failure writes, whose seeds end at 2^53.
      if (!toWhole(s, o.monkeySeed) || o.monkeySeed > kLargestSeed) {
        error = "--monkey: '" + s + "' is not a seed (a whole decimal number from 0 to " + std::to_string(kLargestSeed) + ")";
        return false;
      }
      o.monkey = true;
    }
    else if (a == "--record") { if (!file(o.record)) return false; }
    else if (a == "--screenshot") { if (!file(o.screenshot)) return false; }
    else if (a == "--screenshot-at") { if (!number(o.screenshotAt, 0, 1e6)) return false; }
    else if (a == "--seconds") { if (!number(o.seconds, 0, 1e7, false, true)) return false; }
    else if (a == "--width") { if (!number(n, 16, 16384, true)) return false; o.width = int(n); }
    else if (a == "--height") { if (!number(n, 16, 16384, true)) return false; o.height = int(n); }
    else if (a == "--quality") {
      std::string s;
      if (!value(s)) return false;
      // The level is judged by its value, not its spelling, so "1.0" and "1e0" both select level
      // 1.
      if (!toNumber(s, n) || n != std::floor(n) || n < 0 || n >= eng::Quality::count()) {
        error = "--quality: '" + s + "' is not a quality level (" + qualityLevels() + ")";
        return false;
      }
      o.quality = int(n);
    }
    else {
      // A bare word also ends here, since no argument is taken by position.
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

std::string storePathProblem(const std::string& path) {
  std::error_code ec;
  // Only an existing folder is a problem. A path with nothing there yet, or an empty one, gives
  // the empty answer. For a folder "saves" the hint names "saves/store.db".
  if (!std::filesystem::is_directory(path, ec)) return "";
  return "the store '" + path + "' is a folder; give the path of the store file inside it (e.g. " +
         (std::filesystem::path(path) / "store.db").string() + ")";
}

std::string noWindowHint() {
  // An empty reason means the platform saw no lack of a display, so the text can only point to
  // what was printed earlier. Both texts end in a newline and are printed as they are.
  std::string why = eng::Platform::noDisplayReason();
  if (why.empty()) return "veltram: no window could be opened (see the lines above); try --headless\n";
  return "veltram: cannot open a window: " + why + ".\n"
         "  Play without a window:   veltram --headless --seconds 10 (or --script FILE)\n"
         "  Or in a virtual display: xvfb-run -a scripts/play\n";
}

}  // namespace app
