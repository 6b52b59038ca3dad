#pragma once
// Runs a parsed play script against the running game: feeds its inputs at their times, waits,
// reports the state and checks expectations. The host (headless or windowed) steps frames.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"
#include "Game/Scripts/ScriptedPlay/StateQuery.h"

namespace ScriptedPlay {

class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  // One whole frame: scripted input latched (Input::update), the app's frame, rendering.
  virtual void stepFrame() = 0;
  // Writes a PNG of the last frame; false when there is no picture (headless without GL).
  virtual bool screenshot(const std::string& path) = 0;
  // A stop signal (Ctrl-C, a kill) asked the run to end.
  virtual bool interrupted() { return false; }
};

struct RunResult {
  int exitCode = 0;
  std::string message;  // for a failure: "line 12: expected ..., the state held ..."
};

// A `store` line applied to the live store (a delete removes the key).
void WriteStore(const StoreValue& v);

class ScriptRunner {
public:
  ScriptRunner(const Script& script, ScriptHost& host, std::ostream& out);

  // Checks the names that taps and clicks use against the loaded scene (every object, hidden
  // ones too). Call after the start scene is loaded, before the first frame.
  std::optional<std::string> validateNames() const;
  RunResult run();

  // `relaunch`: quits the game normally, starts it again on the same store (after writing these
  // values) and returns the new host, or null when it cannot start.
  using Relaunch = std::function<ScriptHost*(const std::vector<StoreValue>& store)>;
  void setRelaunch(Relaunch relaunch) { relaunch_ = std::move(relaunch); }

  // Runs commands made while the run goes on (the monkey's); the same as lines of the script.
  RunResult runCommands(const std::vector<Command>& commands);
  // Called after every frame; a message ends the run there as a failure.
  void setFrameCheck(std::function<std::optional<std::string>()> check) { frameCheck_ = std::move(check); }
  // `scheme keyboard|touch` after the start: the control scheme of the scenes loaded next.
  static std::function<void(const std::string&)> schemeHandler;

  // Exit code of a run ended by a stop signal.
  static constexpr int kInterrupted = 130;

  // How a tap or click by object name reaches the UI (set by the UI layer); false when the
  // object is not a widget that can take it.
  static std::function<bool(const std::string&)> tapHandler;
  static std::function<bool(const std::string&)> clickHandler;

private:
  RunResult runList(const std::vector<Command>& commands);
  RunResult execute(const Command& c);
  // One frame, then the tracked values.
  void frame();
  bool stepGameSeconds(double seconds, const Command& c, RunResult& fail);
  // Frames until `done` holds; fails after `seconds` of real time ("game time" when frozen).
  bool stepUntil(const std::function<bool()>& done, double realSeconds, const Command& c, RunResult& fail,
                 const std::string& what);

  Json state(bool advance = false) const;
  // The parts of the state these expressions read (checks run every frame; a whole report of a
  // busy scene costs milliseconds).
  Json stateFor(std::initializer_list<const Expr*> exprs) const;
  double value(const Number& n) const;
  std::string text(const Word& w) const;
  CheckResult check(const Condition& c) const;
  RunResult widget(const Command& c);
  RunResult place(const Command& c);

  const Script& script_;
  ScriptHost* host_;
  std::ostream& out_;
  Relaunch relaunch_;
  Names names_;                                     // let and track values
  std::vector<std::pair<std::string, ExprPtr>> tracks_;
  std::map<std::string, int> pressed_;              // widget held by `press` → its touch id
  std::function<std::optional<std::string>()> frameCheck_;
};

}  // namespace ScriptedPlay
