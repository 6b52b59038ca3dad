#pragma once
// One line of a play script, parsed. See docs/scripting.md for the format.
#include <string>
#include <vector>

namespace ScriptedPlay {

struct Condition {
  std::string path;                // into the state report, e.g. hero.position.x, store[Coin].value
  std::string op;                  // == != < <= > >= contains exists absent truthy
  std::string value;               // literal text (number, true/false/null, string)
  bool valueIsString = false;      // it was quoted
  double tolerance = 1e-4;         // for == and != on numbers ("within T")
};

struct Command {
  int line = 0;
  std::string verb;                // key, mouse, wheel, gamepad, touch, tap, click, wait, report, ...
  std::vector<std::string> args;   // the words after the verb (a quoted word keeps its spaces)
  Condition condition;             // wait until / expect
  double number = 0;               // seconds, frames, amounts
  double timeout = 10;             // wait until ... timeout S
  // "at T cmd" runs when game time reaches T; "after S cmd" after S more game seconds.
  double at = -1;
  double after = -1;
};

// The start section: everything that must be known before the first frame.
struct StartSettings {
  std::string scene;               // empty: the game's first scene
  std::string variant;
  std::string scheme = "keyboard"; // keyboard | touch
  std::string storeFile;           // empty: a fresh temporary store
  struct Seeded { std::string type, key, value; };
  std::vector<Seeded> storeValues;
  unsigned long long seed = 1;
  double frameTime = 1.0 / 60.0;
  int width = 1920, height = 1080;
};

struct Script {
  StartSettings start;
  std::vector<Command> commands;
};

}  // namespace ScriptedPlay
