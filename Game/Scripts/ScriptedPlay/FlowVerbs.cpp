// The commands that wait, check, keep values, repeat, report and end the run.
#include <fstream>
#include <ostream>

#include "Game/Scripts/ScriptedPlay/RunnerParts.h"
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/ScriptWords.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ScriptedPlay {

// The mode goes into args[0], which runWait branches on, and the amount into numbers[0]; 'until'
// fills condition and timeout instead. A line without a mode word is game time, so `wait 2`
// becomes mode "game" with the number 2.
void ParseWait(Command& c, const Words& w) {
  const std::string& first = w.size() > 1 ? w[1] : ReadWord(w, 1, "seconds, 'real', 'frames', 'steps' or 'until'");
  if (w.plain(1, "real")) {
    c.args = {"real"};
    c.numbers = {ReadNumber(w, 2, "real seconds", 0, 1e7)};
    NoMore(w, 3);
  } else if (w.plain(1, "frames") || w.plain(1, "steps")) {
    c.args = {first};
    c.numbers = {ReadNumber(w, 2, first == "frames" ? "frame count" : "step count", 0, 1e9, true)};
    NoMore(w, 3);
  } else if (w.plain(1, "until")) {
    c.args = {"until"};
    // The timeout is read before the condition because the condition is read only up to `end`.
    size_t end = w.size();
    ReadTimeout(w, end, c.timeout);
    c.condition = ReadCondition(w, 2, end);
  } else {
    c.args = {"game"};
    // Only a plain word is tested here, so a misspelt mode is reported as a bad number, while a
    // `{value}` is left to ReadNumber.
    if (w.kind[1] == WordKind::Plain && !ParseNumber(w[1])) throw LineError{"bad number '" + w[1] + "' for seconds"};
    c.numbers = {ReadNumber(w, 1, "seconds", 0, 1e7)};
    NoMore(w, 2);
  }
}

RunResult ScriptRunner::runWait(const Command& c) {
  RunResult fail;
  const std::string& how = c.args[0];
  if (how == "game" && !stepGameSeconds(value(c.numbers[0]), c, fail)) return fail;
  if (how == "real") {
    // The 1e-9 in the loop test absorbs rounding: a clock at 0.9999999999 counts as having reached
    // 1 instead of costing one more frame.
    double until = eng::Time::state().unscaledTime + value(c.numbers[0]);
    while (eng::Time::state().unscaledTime + 1e-9 < until) frame();
  }
  if (how == "frames") {
    auto n = (long long)value(c.numbers[0]);
    for (long long i = 0; i < n; ++i) frame();
  }
  if (how == "steps") {
    // Physics steps, counted by the fixed clock (a frame may hold none or several).
    const auto& t = eng::Time::state();
    // The target lies half a step early so that rounding cannot add or drop a step. From fixedTime
    // 1.00 with steps of 0.02, five steps give 1.09: the fourth step ends at 1.08, the fifth at
    // 1.10, and the wait ends there.
    double until = t.fixedTime + value(c.numbers[0]) * t.fixedDeltaTime - t.fixedDeltaTime * 0.5;
    if (!stepUntil([&] { return t.fixedTime >= until; }, 1e7, c, fail, "")) return fail;
  }
  if (how == "until") {
    // Not in the frame a scene load took effect: its components start in the next one, and a tap
    // on the following line must find them started.
    CheckResult r;
    // Each check is kept in r, so that after a timeout the message can tell what the last one
    // found.
    if (!stepUntil([&] { return (r = check(c.condition)).ok && !loadedLastFrame_; }, c.timeout, c, fail,
                   "waiting until " + c.condition.text))
      return {1, fail.message + "; the state held " + r.actual};
  }
  return {};
}

void ParseExpect(Command& c, const Words& w) {
  // expect COND [throughout S | until COND2 [timeout S]]
  size_t split = w.size();
  // The first of the two words ends the condition. In `expect hero.health > 0 until hero.coin > 5`
  // the split is word 4, so words 1 to 3 are the condition and the second condition starts at word
  // 5.
  for (size_t i = 1; i < w.size(); ++i)
    if (w.plain(i, "throughout") || w.plain(i, "until")) {
      split = i;
      break;
    }
  c.condition = ReadCondition(w, 1, split);
  c.args = {"now"};
  if (split == w.size()) return;
  c.args = {w[split]};
  if (w[split] == "throughout") {
    c.numbers = {ReadNumber(w, split + 1, "seconds", 0, 1e7)};
    NoMore(w, split + 2);
    return;
  }
  size_t end = w.size();
  ReadTimeout(w, end, c.timeout);
  c.until = ReadCondition(w, split + 1, end);
}

// "now" checks once and runs no frame. The other two modes check first and then run a frame, so
// the state the line starts in counts too.
RunResult ScriptRunner::runExpect(const Command& c) {
  const std::string& how = c.args[0];
  if (how == "now") {
    CheckResult r = check(c.condition);
    if (!r.ok) return Failure(c, "expected " + c.condition.text + ", but the state held " + r.actual);
    return {};
  }
  if (how == "throughout") {
    double seconds = value(c.numbers[0]);
    double start = eng::Time::state().time, until = start + seconds;
    // The loop below ends on game time, which may stand still, so the number of frames is limited
    // as well: 2 seconds at a frame time of 0.02 allow 100 * 20 + 600 = 2600 frames.
    double budget = seconds / script_.start.frameTime * 20 + 600;
    for (double i = 0;; ++i) {
      // Checked before the time is compared, so the last moment is covered too, and 'throughout 0'
      // still checks once.
      CheckResult r = check(c.condition);
      if (!r.ok)
        return Failure(c, "expected " + c.condition.text + " throughout " + std::to_string(seconds) + " s, but after " +
                              std::to_string(eng::Time::state().time - start) + " s the state held " + r.actual);
      if (eng::Time::state().time + 1e-9 >= until) return {};
      if (i > budget) return Failure(c, "game time did not advance (is the game frozen?) during 'throughout'");
      frame();
    }
  }
  // This limit uses unscaled time, unlike 'throughout', which measures game time.
  double until = eng::Time::state().unscaledTime + c.timeout;
  for (;;) {
    // The ending condition is looked at first: if it comes true in the same frame in which the
    // expected condition breaks, the command passes.
    if (check(c.until).ok) return {};
    CheckResult r = check(c.condition);
    if (!r.ok)
      return Failure(c, "expected " + c.condition.text + " until " + c.until.text + ", but the state held " + r.actual + " first");
    if (eng::Time::state().unscaledTime >= until)
      return Failure(c, "timed out after " + std::to_string(c.timeout) + " s waiting until " + c.until.text);
    frame();
  }
}

void ParseKeep(Command& c, const Words& w) {
  const std::string& name = ReadWord(w, 1, "name");
  // A name is later read as the first step of a path, so characters with a meaning in paths are
  // refused, as is a word that would read as a number.
  if (name.empty() || name.find_first_of(".[]{}") != std::string::npos || ParseNumber(name))
    throw LineError{"bad name '" + name + "' (letters, digits and _)"};
  Word value = ReadValueWord(w, 2, "state path or {value}");
  // A word without braces is taken as a state path. From here on expr is set, and runLet and
  // runTrack rely on that when they dereference it.
  if (!value.expr) value.expr = PathExpression(value.text);
  c.words = {value};
  c.args = {name};
  NoMore(w, 3);
}

// Evaluates once, when the line runs, and replaces an earlier value of the same name. An absent
// value fails and leaves the earlier one in place.
RunResult ScriptRunner::runLet(const Command& c) {
  Value v = Evaluate(*c.words[0].expr, stateFor({c.words[0].expr.get()}), names_);
  if (!v) return Failure(c, "'" + c.words[0].text + "' is absent; nothing to keep as " + c.args[0]);
  names_[c.args[0]] = *v;
  return {};
}

// Unlike runLet, this keeps the expression as well as its value, and an absent value is no
// failure: the name is then simply not set here.
RunResult ScriptRunner::runTrack(const Command& c) {
  tracks_.emplace_back(c.args[0], c.words[0].expr);
  if (Value v = Evaluate(*c.words[0].expr, stateFor({c.words[0].expr.get()}), names_)) names_[c.args[0]] = *v;
  return {};
}

void ParseRepeat(Command& c, const Words& w) {
  c.numbers = {ReadNumber(w, 1, "repeat count", 0, 1e9, true)};
  // Emptied because runRepeat takes a non-empty args as the sign of an 'until' condition.
  c.args = {};
  if (w.size() > 2) {
    if (!w.plain(2, "until")) throw LineError{"expected 'repeat N' or 'repeat N until CONDITION'"};
    c.condition = ReadCondition(w, 3, w.size());
    c.args = {"until"};
  }
}

RunResult ScriptRunner::runRepeat(const Command& c) {
  auto n = (long long)value(c.numbers[0]);
  bool until = !c.args.empty();
  // The condition is checked before each round, so the body does not run at all if it already
  // holds.
  for (long long i = 0; i < n && !(until && check(c.condition).ok); ++i) {
    RunResult r = runList(c.body);
    // 'quit' comes back with exit code 0, so the message has to be tested too; returning it
    // unchanged carries it out through nested repeats.
    if (r.exitCode != 0 || r.message == "quit") return r;
  }
  if (until) {
    // Checked once more because the loop does not look at the condition after its last round: with
    // `repeat 3`, only this check sees what round three achieved.
    CheckResult r = check(c.condition);
    if (!r.ok) return Failure(c, "still not " + c.condition.text + " after " + std::to_string(n) + " repeats; the state held " + r.actual);
  }
  return {};
}

void ParseFile(Command&, const Words& w) {
  ReadWord(w, 1, "file name");
  NoMore(w, 2);
}

RunResult ScriptRunner::runReport(const Command& c) {
  // Opening the stream empties an existing file, so an earlier report of that name is replaced.
  std::ofstream f(c.args[0]);
  if (!f) return Failure(c, "cannot write the report '" + c.args[0] + "'");
  f << state(true).dump(2) << "\n";
  return {};
}

RunResult ScriptRunner::runScreenshot(const Command& c) {
  if (!host_->screenshot(c.args[0])) out_ << "line " << c.line << ": no picture to take headless without GL; skipped\n";
  return {};
}

void ParsePrint(Command& c, const Words& w) {
  // Any text; {values} are printed as they are when the line runs.
  for (size_t i = 1; i < w.size(); ++i) c.words.push_back(ReadValueWord(w, i, "text"));
}

RunResult ScriptRunner::runPrint(const Command& c) {
  std::string line;
  for (const auto& w : c.words) line += (line.empty() ? "" : " ") + text(w);
  out_ << line << std::endl;  // at once, for whoever watches a long run
  return {};
}

void ParseBare(Command&, const Words& w) { NoMore(w, 1); }

// Ends the run as a success; the message "quit" is the signal that runRepeat looks for to stop its
// rounds.
RunResult ScriptRunner::runQuit(const Command&) { return {0, "quit"}; }

RunResult ScriptRunner::runRelaunch(const Command& c) {
  if (!relaunch_) return Failure(c, "this run cannot relaunch the game");
  // Held touches are lifted and forgotten before the relaunch, so no finger stays down from the
  // old game into the new one.
  for (const auto& [name, id] : pressed_) eng::Input::touchscreen().touchUp(id, {0, 0});
  pressed_.clear();
  ScriptHost* next = relaunch_(c.store);
  if (!next) return Failure(c, "the game did not start again");
  host_ = next;
  // Loads already in the new game's history are marked as seen, so they do not count as new ones.
  // names_ and tracks_ are not reset here.
  loadsSeen_ = eng::App::current().scenes().history().size();
  loadedLastFrame_ = false;
  spawns_.newWorld();
  spawns_.observe();
  return {};
}

}  // namespace ScriptedPlay
