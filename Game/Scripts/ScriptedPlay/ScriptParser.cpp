/*
 * Turns script text into a Script, one line at a time. SplitLine makes the words, parseStart takes
 * the lines that set up the start, and the rest become Commands through the reader of the verb
 * that FindVerb returns. The first such command closes the start section, and `repeat` blocks nest
 * by redirecting where commands are stored. Readers report a bad line by throwing LineError, which
 * ParseScript turns into a message with the line number, so a result holds either a whole script
 * or an error.
 */
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Game/Scripts/ScriptedPlay/ScriptVerbs.h"
#include "Game/Scripts/ScriptedPlay/ScriptWords.h"
#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"

namespace ScriptedPlay {

const std::vector<std::string>& KnownVariants() {
  static const std::vector<std::string> v = {"DayNight_6_18",   "Joystick_Horizontal", "Joystick_NoMoveBase",
                                             "MapRadar_NoRadar", "Mission_Test",        "Mission_Test_Reset",
                                             "Pointer_NoHover",  "Quality_Prefilled",   "Splash_Zero",
                                             "Tutorial"};
  return v;
}

// Used for an {expression} when it is worked out as well, so the bounds mean the same at run time;
// both ends of the range are allowed.
std::optional<std::string> CheckNumber(double v, const Number& n, const std::string& written) {
  auto fmt = [](double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", x);
    return std::string(b);
  };
  // This test comes first because NaN compares false with both bounds and would otherwise pass as
  // in range.
  if (!std::isfinite(v)) return "bad number '" + written + "' for " + n.what;
  if (n.whole && v != std::floor(v)) return "bad " + n.what + " '" + written + "' (a whole number)";
  if (v < n.lo || v > n.hi) return n.what + " '" + written + "' is outside " + fmt(n.lo) + " .. " + fmt(n.hi);
  return std::nullopt;
}

namespace {

// Returns false for a line that is no start setting and throws LineError for a malformed one.
// ParseScript also uses a true result to recognise a setting that comes too late.
bool parseStart(StartSettings& s, const Words& w) {
  const std::string& v = w[0];
  if (v == "start") {
    if (w.plain(1, "build")) {
      s.buildIndex = int(ReadLiteral(w, 2, "build index", 0, 1e6, true));
      s.scene.clear();
    } else {
      s.scene = ReadWord(w, 1, "scene name");
    }
    for (size_t i = s.buildIndex >= 0 ? 3 : 2; i < w.size(); i += 2) {
      if (!w.plain(i, "variant")) throw LineError{"unexpected '" + w[i] + "' (expected 'variant NAME')"};
      const std::string& name = ReadWord(w, i + 1, "variant name");
      const auto& known = KnownVariants();
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        std::string list;
        for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
        throw LineError{"unknown variant '" + name + "' (known: " + list + ")"};
      }
      s.variants.push_back(name);
    }
    s.variant = s.variants.empty() ? "" : s.variants[0];
  } else if (v == "scheme") {
    OneOf(ReadWord(w, 1, "control scheme"), {"keyboard", "touch"}, "control scheme");
    s.scheme = w[1];
    NoMore(w, 2);
  } else if (v == "seed") {
    // Seeds up to 2^53 are exact in the double the number is read as.
    s.seed = (unsigned long long)ReadLiteral(w, 1, "seed", 0, 9007199254740992.0, true);
    NoMore(w, 2);
  } else if (v == "frametime") {
    s.frameTime = ReadLiteral(w, 1, "frame time", 0, 1);
    // The range above starts at 0, which must be refused too: the runner divides by the frame time
    // to get its frame budget.
    if (s.frameTime <= 0) throw LineError{"frame time must be in (0, 1] seconds"};
    NoMore(w, 2);
  } else if (v == "screen") {
    auto size = [&](size_t i, const char* what) {
      // A plain number out of range, as in `screen 32 600`, gets the message with both limits; a
      // missing word or a fraction such as 800.5 is left to ReadLiteral.
      if (i < w.size() && w.kind[i] == WordKind::Plain)
        if (auto d = ParseNumber(w[i]); d && (*d < 64 || *d > 8192)) throw LineError{"screen size must be 64..8192 pixels"};
      return int(ReadLiteral(w, i, what, 64, 8192, true));
    };
    s.width = size(1, "width");
    s.height = size(2, "height");
    NoMore(w, 3);
  } else if (v == "store") {
    s.storeValues.push_back(ReadStoreValue(w));
    // The value is already in the list here, but the throw makes ParseScript drop the whole
    // script.
    if (s.storeValues.back().type == "delete") throw LineError{"'store delete' belongs after the start (there is nothing to delete yet)"};
  } else if (v == "storefile") {
    s.storeFile = ReadWord(w, 1, "store file");
    NoMore(w, 2);
  } else if (isServiceCommand(w.w)) {
    std::string why;
    if (!checkServiceCommand(w.w, why)) throw LineError{why};
    s.services.push_back(w.w);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Returns the words alone; the kind that Words keeps beside each one is dropped.
std::vector<std::string> SplitWords(std::string_view line, std::string* error) { return SplitLine(line, error).w; }

ParseResult ParseScript(std::string_view text) { return ParseScript(text, false); }
ParseResult ParseCommands(std::string_view text) { return ParseScript(text, true); }

ParseResult ParseScript(std::string_view text, bool afterStart) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  // With afterStart the section counts as closed from the first line, so `seed 5` fails there
  // while a `store` line becomes a command.
  bool started = afterStart;  // a non-start command was seen
  // Open `repeat` blocks: where commands go now, and the line that opened each.
  std::vector<std::vector<Command>*> target{&script.commands};
  std::vector<int> opened;
  auto fail = [&](const std::string& m) { return ParseResult{std::nullopt, "line " + std::to_string(number) + ": " + m}; };
  while (std::getline(in, line)) {
    ++number;
    std::string quoteError;
    Words w = SplitLine(line, &quoteError);
    if (!quoteError.empty()) return fail(quoteError);
    if (w.size() == 0) continue;
    try {
      if (w.kind[0] != WordKind::Plain) throw LineError{"a line starts with a command"};
      // `store`, `scheme` and the service lines are settings before the first command and commands
      // after it, so once started they skip parseStart. Any other line still goes through it, to
      // catch a setting that is too late.
      if (!started || (w[0] != "store" && w[0] != "scheme" && !isServiceCommand(w.w))) {
        if (parseStart(script.start, w)) {
          if (started) return fail("'" + w[0] + "' must come before the first input or wait");
          continue;
        }
      }
      if (w[0] == "end") {
        // This also keeps the script's own list at the bottom of `target`, so target.back() below
        // is valid.
        if (opened.empty()) return fail("'end' without 'repeat'");
        NoMore(w, 1);
        target.pop_back();
        opened.pop_back();
        continue;
      }
      Command c;
      c.line = number;
      size_t skip = 0;
      if (w.plain(0, "try")) {
        if (w.size() < 2) return fail("missing command after 'try'");
        c.tolerant = true;
        skip = 1;
      }
      if (w.plain(skip, "at") || w.plain(skip, "after")) {
        const std::string& when = w[skip];
        // The range lets negative numbers through so that they get the plainer message below. They
        // must not get further, since -1 in `at` and `after` means that no time was given.
        double t = ReadLiteral(w, skip + 1, when == "at" ? "time" : "seconds", -1e7, 1e7);
        if (t < 0) return fail("a time cannot be negative");
        (when == "at" ? c.at : c.after) = t;
        skip += 2;
        if (w.size() <= skip) return fail("missing command after '" + when + " " + w[skip - 1] + "'");
      }
      // In `try at 5 tap Play` skip is 3 by now, so the verb's reader sees `tap Play` as if it
      // stood alone.
      Words rest = w.from(skip);
      c.verb = rest[0];
      const Verb* verb = FindVerb(c.verb);
      if (!verb) throw LineError{"unknown command '" + c.verb + "'"};
      c.args.assign(rest.w.begin() + 1, rest.w.end());
      verb->parse(c, rest);
      started = true;
      auto& list = *target.back();
      // Store lines right after a relaunch seed the store before the game starts again.
      if (c.verb == "store" && skip == 0 && !list.empty() && list.back().verb == "relaunch") {
        // The line is not pushed as a command, so the relaunch stays last in the list and further
        // store lines join it too. With `try`, `at` or `after` in front, a store line stays a
        // command of its own.
        list.back().store.push_back(c.store[0]);
        continue;
      }
      if (c.tolerant && (c.verb == "repeat" || c.verb == "relaunch")) return fail("'try' goes before a single command");
      if (c.verb == "relaunch" && target.size() > 1) return fail("'relaunch' cannot go inside 'repeat'");
      list.push_back(std::move(c));
      if (list.back().verb == "repeat") {
        // This pointer stays valid while the block is open: commands go only to the innermost
        // list, so the list that holds this `repeat` cannot grow and move it.
        target.push_back(&list.back().body);
        opened.push_back(number);
      }
    } catch (const LineError& e) {
      return fail(e.message);
    }
  }
  if (!opened.empty()) {
    // `fail` reads `number` by reference, so this makes the message name the line of the innermost
    // open `repeat` instead of the last line.
    number = opened.back();
    return fail("'repeat' without 'end'");
  }
  return {std::move(script), ""};
}

// A file that cannot be opened gives an error with no line number, as no line was read.
ParseResult ParseScriptFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return {std::nullopt, "cannot read script '" + path + "'"};
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str());
}

}  // namespace ScriptedPlay
