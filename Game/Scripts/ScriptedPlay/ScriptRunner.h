#pragma once
// Runs a parsed play script against the running game: feeds its inputs at their times, waits,
// reports the state and checks expectations. The host (headless or windowed) steps frames.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"
#include "Game/Scripts/ScriptedPlay/ScriptVerbs.h"
#include "Game/Scripts/ScriptedPlay/SpawnLog.h"
#include "Game/Scripts/ScriptedPlay/StateQuery.h"

namespace eng {
class Object;
struct RenderStats;
}  // namespace eng

namespace ScriptedPlay {

class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  // One whole frame: the app's frame (which latches the scripted input first), rendering.
  virtual void stepFrame() = 0;
  // Writes a PNG of the last frame; false when there is no picture (headless without GL).
  virtual bool screenshot(const std::string& path) = 0;
  // A stop signal (Ctrl-C, a kill) asked the run to end.
  virtual bool interrupted() { return false; }
  // The renderer's figures of the last frame (null when nothing renders).
  virtual const eng::RenderStats* renderStats() const { return nullptr; }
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

  // Exit code 0 when every line held, 1 for a failed expectation or step, 2 for a fault of the
  // script found as it runs (an object name that no object of the running scene has).
  RunResult run();

  // `relaunch`: quits the game normally, starts it again on the same store (after writing these
  // values) and returns the new host, or null when it cannot start.
  using Relaunch = std::function<ScriptHost*(const std::vector<StoreValue>& store)>;
  void setRelaunch(Relaunch relaunch) { relaunch_ = std::move(relaunch); }

  // Runs commands made while the run goes on (the monkey's); the same as lines of the script.
  RunResult runCommands(const std::vector<Command>& commands);
  // Called after every frame; a message ends the run there as a failure.
  void setFrameCheck(std::function<std::optional<std::string>()> check) { frameCheck_ = std::move(check); }
  // `scheme keyboard|touch` after the start: sets the control scheme of the scenes loaded next.
  void setSchemeHandler(std::function<void(const std::string&)> handler) { schemeHandler_ = std::move(handler); }

  // Exit code of a run ended by a stop signal.
  static constexpr int kInterrupted = 130;

private:
  friend const Verb* FindVerb(std::string_view name);

  RunResult runList(const std::vector<Command>& commands);
  RunResult execute(const Command& c);
  // One frame, then the tracked values.
  void frame();
  bool stepGameSeconds(double seconds, const Command& c, RunResult& fail);
  // Frames until `done` holds; fails after `seconds` of real time ("game time" when frozen).
  bool stepUntil(const std::function<bool()>& done, double realSeconds, const Command& c, RunResult& fail,
                 const std::string& what);
  // After a load: frames until it took effect and one more, so the new scene's components have
  // started and a tap on the next line reaches them.
  bool settleLoad(const Command& c, RunResult& fail);
  // A name the step uses that no object of the scene running now has: the script is wrong.
  std::optional<RunResult> unknownName(const Command& c, const std::string& name) const;

  // The whole state; a report (`advance`) moves the event lists on.
  Json state(bool advance = false);
  // Adds the run's own sections (`render`, `frame`, `spawned`) when `keys` asks for them (null:
  // always).
  void addRunSections(Json& state, const std::set<std::string, std::less<>>* keys) const;
  // The parts of the state these expressions read (checks run every frame; a whole report of a
  // busy scene costs milliseconds).
  Json stateFor(std::initializer_list<const Expr*> exprs) const;
  double value(const Number& n) const;
  std::string text(const Word& w) const;
  CheckResult check(const Condition& c) const;

  // One per command (ScriptVerbs.cpp lists them with their readers).
  RunResult runKey(const Command& c);
  RunResult runMouse(const Command& c);
  RunResult runWheel(const Command& c);
  RunResult runGamepad(const Command& c);
  RunResult runTouch(const Command& c);
  RunResult runTap(const Command& c);
  RunResult runClick(const Command& c);
  RunResult runPress(const Command& c);
  RunResult runRelease(const Command& c);
  RunResult runDrag(const Command& c);
  RunResult runSelect(const Command& c);
  RunResult runType(const Command& c);
  RunResult runClear(const Command& c);
  RunResult runWait(const Command& c);
  RunResult runExpect(const Command& c);
  RunResult runLet(const Command& c);
  RunResult runTrack(const Command& c);
  RunResult runRepeat(const Command& c);
  RunResult runReport(const Command& c);
  RunResult runScreenshot(const Command& c);
  RunResult runPrint(const Command& c);
  RunResult runQuit(const Command& c);
  RunResult runRelaunch(const Command& c);
  RunResult runPlace(const Command& c);
  RunResult runAim(const Command& c);
  RunResult runLoad(const Command& c);
  RunResult runStore(const Command& c);
  RunResult runScheme(const Command& c);
  RunResult runTimescale(const Command& c);
  RunResult runService(const Command& c);

  // The shown widget of that name with its RectTransform, or a failure.
  eng::Object* shownWidget(const Command& c, const std::string& name, RunResult& fail) const;
  int freeTouchId() const;

  const Script& script_;
  ScriptHost* host_;
  std::ostream& out_;
  Relaunch relaunch_;
  Names names_;                                     // let and track values
  std::vector<std::pair<std::string, ExprPtr>> tracks_;
  std::map<std::string, int> pressed_;              // widget held by `press` → its touch id
  std::function<std::optional<std::string>()> frameCheck_;
  std::function<void(const std::string&)> schemeHandler_;
  SpawnLog spawns_;
  std::size_t loadsSeen_ = 0;       // scene loads before the last frame
  bool loadedLastFrame_ = false;    // a scene load took effect in the last frame
};

}  // namespace ScriptedPlay
