#pragma once
// One line of a play script, parsed. See docs/scripting.md for the format.
#include <limits>
#include <string>
#include <vector>

#include "Game/Scripts/ScriptedPlay/Expression.h"

namespace ScriptedPlay {

// A number a command takes: written out (checked once, when the script is read) or an
// {expression} worked out when the command runs and checked against the same range then.
struct Number {
  double value = 0;
  ExprPtr expr;
  std::string what;  // "seconds", "x", ... for messages
  double lo = -std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::max();
  bool whole = false;  // an integer
};

// A name or text a command takes (`tap NAME`, `tap {EXPR}`).
struct Word {
  std::string text;
  ExprPtr expr;
};

struct Condition {
  std::string path;                // into the state report, e.g. hero.position.x, store[Coin].value
  std::string op;                  // == != < <= > >= contains !contains exists absent truthy
  std::string value;               // literal text (number, true/false/null, string)
  bool valueIsString = false;      // it was quoted
  double tolerance = 1e-4;         // for == and != on numbers ("within T")
  bool negate = false;             // written with `not` before it
  ExprPtr lhs, rhs;                // {EXPR} in place of the path or the value
  std::string text;                // as written, for messages
};

// A store value as the script wrote it, converted once into its type.
struct StoreValue {
  std::string type, key, value;  // type: int, float, string, delete
  int intValue = 0;
  float floatValue = 0;
};

struct Command {
  int line = 0;
  std::string verb;                // key, mouse, wheel, gamepad, touch, tap, click, wait, report, ...
  std::vector<std::string> args;   // the words after the verb (a quoted word keeps its spaces)
  std::vector<Number> numbers;     // the command's numbers, in the order written
  std::vector<Word> words;         // names that may come from a value (tap, press, ...)
  Condition condition;             // wait until / expect / repeat until
  Condition until;                 // expect ... until COND2
  double number = 0;               // seconds, frames, amounts
  double timeout = 10;             // wait until ... timeout S
  // "at T cmd" runs when game time reaches T; "after S cmd" after S more game seconds.
  double at = -1;
  double after = -1;
  bool tolerant = false;           // "try cmd": a failure of cmd is noted, and the run goes on
  std::vector<StoreValue> store;   // store lines (mid-run, or those following a relaunch)
  std::vector<Command> body;       // repeat ... end
};

// The start section: everything that must be known before the first frame.
struct StartSettings {
  std::string scene;               // empty: the game's first scene
  int buildIndex = -1;             // start build N
  std::string variant;             // the first of `variants`
  std::vector<std::string> variants;
  std::string scheme = "keyboard"; // keyboard | touch
  std::string storeFile;           // empty: a fresh temporary store
  using Seeded = StoreValue;
  std::vector<Seeded> storeValues;
  unsigned long long seed = 1;
  double frameTime = 1.0 / 60.0;
  int width = 1920, height = 1080;
  // Settings of the simulated services (adsim, consent, remoteconfig, platform) made before the
  // game starts, each a line split into words (applied in order before the first scene loads).
  std::vector<std::vector<std::string>> services;
};

struct Script {
  StartSettings start;
  std::vector<Command> commands;
};

// The test-city variants a script may start with.
const std::vector<std::string>& KnownVariants();

}  // namespace ScriptedPlay
