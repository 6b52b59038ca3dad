#pragma once
// Every command a script line may start with, once: how its words are read into a Command and
// how the runner carries it out. The parser and the runner both look commands up here.
#include <string_view>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"

namespace ScriptedPlay {

struct Words;
struct RunResult;
class ScriptRunner;

struct Verb {
  std::string_view name;
  // Reads the words after any `try`/`at`/`after` (the verb is w[0]) into the command; throws
  // LineError for a fault.
  void (*parse)(Command& c, const Words& w);
  RunResult (ScriptRunner::*run)(const Command& c);
};

// Null for a word that is no command.
const Verb* FindVerb(std::string_view name);

// The readers of each command's words (InputVerbs.cpp, WaitVerbs.cpp, GameVerbs.cpp, ...).
void ParseKey(Command&, const Words&);
void ParseMouse(Command&, const Words&);
void ParseWheel(Command&, const Words&);
void ParseGamepad(Command&, const Words&);
void ParseTouch(Command&, const Words&);
void ParseWidget(Command&, const Words&);  // tap, click, press, release, clear
void ParseDrag(Command&, const Words&);
void ParseSelect(Command&, const Words&);
void ParseType(Command&, const Words&);
void ParseWait(Command&, const Words&);
void ParseExpect(Command&, const Words&);
void ParseKeep(Command&, const Words&);  // let, track
void ParseRepeat(Command&, const Words&);
void ParseFile(Command&, const Words&);  // report, screenshot
void ParsePrint(Command&, const Words&);
void ParseBare(Command&, const Words&);  // quit, relaunch
void ParsePlace(Command&, const Words&);
void ParseAim(Command&, const Words&);
void ParseLoad(Command&, const Words&);
void ParseStore(Command&, const Words&);
void ParseScheme(Command&, const Words&);
void ParseTimescale(Command&, const Words&);
void ParseService(Command&, const Words&);  // platform, adsim, consent, remoteconfig

// A `store` line's value (also read by the start section).
StoreValue ReadStoreValue(const Words& w);

}  // namespace ScriptedPlay
