/*
 * Plays parsed commands against the running app. run goes through runCommands and runList to
 * execute, which waits out `at` or `after` and then calls the verb's member function. The waits
 * here advance through frame, which steps the host and then updates the load, spawn and tracked
 * values that later commands read. Failures of a command come back as a RunResult, while a stop
 * signal or a failed frame check is thrown, to leave nested waits at once, and becomes a result in
 * runCommands.
 */
#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include "Game/Scripts/ScriptedPlay/FrameSections.h"
#include "Game/Scripts/ScriptedPlay/RunnerParts.h"
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/StateQuery.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace ScriptedPlay {

RunResult Failure(const Command& c, const std::string& m) { return {1, "line " + std::to_string(c.line) + ": " + m}; }

eng::Object* FindLiveObject(const std::string& name) {
  eng::Object* o = eng::World::current().find(name);
  return o && !o->isDestroying() ? o : nullptr;
}

// Any type other than the three named here deletes the key.
void WriteStore(const StoreValue& v) {
  auto& store = eng::Store::global();
  if (v.type == "int") store.setInt(v.key, v.intValue);
  else if (v.type == "float") store.setFloat(v.key, v.floatValue);
  else if (v.type == "string") store.setString(v.key, v.value);
  else store.deleteKey(v.key);
}

// The script and the output stream are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(const Script& script, ScriptHost& host, std::ostream& out)
    : script_(script), host_(&host), out_(out) {}

// The result has exit code 2, which `try` does not tolerate: a wrong name ends the run even there.
std::optional<RunResult> ScriptRunner::unknownName(const Command& c, const std::string& name) const {
  // Hidden objects count: a panel not shown yet still has its buttons.
  for (const auto& o : eng::App::current().world().objects())
    if (!o->isDestroying() && o->name() == name) return std::nullopt;
  eng::Scene* active = eng::App::current().scenes().active();
  std::string scene = active ? active->name() : "";
  return RunResult{2, "line " + std::to_string(c.line) + ": unknown object name '" + name + "' (scene " + scene +
                          " has no object of that name)"};
}

Json ScriptRunner::state(bool advance) {
  Json s = StateReport::build(advance);
  addRunSections(s, nullptr);
  // The reset comes after the sections are written, so this report still holds the timings and
  // spawns gathered since the last one.
  if (advance) {
    eng::App::current().timings().reset();
    spawns_.clear();
  }
  return s;
}

Json ScriptRunner::stateFor(std::initializer_list<const Expr*> exprs) const {
  std::set<std::string, std::less<>> roots;
  // Null entries are skipped, so check can pass an absent side as it is.
  for (const Expr* e : exprs)
    if (e) AddPathRoots(*e, roots);
  Json s = StateReport::buildFor(roots);
  addRunSections(s, &roots);
  return s;
}

void ScriptRunner::addRunSections(Json& state, const std::set<std::string, std::less<>>* keys) const {
  auto wanted = [&](const char* key) { return !keys || keys->count(key) > 0; };
  const eng::RenderStats* render = host_->renderStats();
  if (render && wanted("render")) state["render"] = RenderSection(*render);
  if (wanted("frame")) state["frame"] = FrameSection(eng::App::current().timings());
  if (wanted("spawned")) state["spawned"] = spawns_.section();
}

double ScriptRunner::value(const Number& n) const {
  if (!n.expr) return n.value;
  Value v = Evaluate(*n.expr, stateFor({n.expr.get()}), names_);
  if (!v || !v->is_number()) throw ExpressionError{n.what + " {…} is " + Describe(v) + ", not a number"};
  double d = v->get<double>();
  if (auto bad = CheckNumber(d, n, v->dump())) throw ExpressionError{*bad};
  return d;
}

std::string ScriptRunner::text(const Word& w) const {
  if (!w.expr) return w.text;
  Value v = Evaluate(*w.expr, stateFor({w.expr.get()}), names_);
  if (!v) throw ExpressionError{"{" + w.text + "} is absent"};
  // Other values are written as JSON, so 3 gives `3`; a string is taken directly because dump
  // would put quotes around it.
  return v->is_string() ? v->get<std::string>() : v->dump();
}

CheckResult ScriptRunner::check(const Condition& c) const {
  // The local pointer keeps the parsed path alive while stateFor reads it through a raw pointer.
  ExprPtr path = c.lhs ? nullptr : PathExpression(c.path);
  return Check(stateFor({c.lhs.get(), path.get(), c.rhs.get()}), c, names_);
}

void ScriptRunner::frame() {
  host_->stepFrame();
  if (host_->interrupted()) throw RunInterrupted{};
  std::size_t loads = eng::App::current().scenes().history().size();
  // Holds for one frame only: the next frame without a load clears it.
  loadedLastFrame_ = loads != loadsSeen_;
  loadsSeen_ = loads;
  spawns_.observe();
  StateReport::observeFrame();
  if (frameCheck_)
    if (auto bad = frameCheck_()) throw FrameFailure{*bad};
  if (tracks_.empty()) return;
  // One state with the roots of every track is built per frame, rather than one per track.
  std::set<std::string, std::less<>> roots;
  for (const auto& track : tracks_) AddPathRoots(*track.second, roots);
  Json s = StateReport::buildFor(roots);
  // An absent value leaves the last one in names_, so a track keeps its final value after its
  // object is gone. Names change inside the loop, so a later track sees the new values of earlier
  // ones.
  for (const auto& [name, expr] : tracks_)
    if (Value v = Evaluate(*expr, s, names_)) names_[name] = *v;
}

bool ScriptRunner::stepGameSeconds(double seconds, const Command& c, RunResult& fail) {
  double until = eng::Time::state().time + seconds;
  // Game time stops while the game is frozen; give up after plenty of real frames.
  double budget = seconds / script_.start.frameTime * 20 + 600;
  // The 1e-9 slack absorbs rounding in the summed frame times, which could otherwise cost an extra
  // frame.
  for (double i = 0; eng::Time::state().time + 1e-9 < until; ++i) {
    // At the default 1/60 s frame, a wait of 1 s allows 60 * 20 + 600 = 1800 frames before it
    // gives up.
    if (i > budget) {
      fail = Failure(c, "game time did not advance (is the game frozen?) while waiting " + std::to_string(seconds) + " s");
      return false;
    }
    frame();
  }
  return true;
}

bool ScriptRunner::stepUntil(const std::function<bool()>& done, double realSeconds, const Command& c, RunResult& fail,
                             const std::string& what) {
  double until = eng::Time::state().unscaledTime + realSeconds;
  // `done` is tested before the deadline, so a condition that already holds costs no frame, and
  // one met by the last frame passes even if time is up.
  while (!done()) {
    if (eng::Time::state().unscaledTime >= until) {
      fail = Failure(c, "timed out after " + std::to_string(realSeconds) + " s " + what);
      return false;
    }
    frame();
  }
  return true;
}

bool ScriptRunner::settleLoad(const Command& c, RunResult& fail) {
  const auto& history = eng::App::current().scenes().history();
  // The load must not be in the history yet: one already counted here would leave the wait to time
  // out after 10 s.
  std::size_t before = history.size();
  if (!stepUntil([&] { return history.size() != before; }, 10, c, fail, "waiting for the scene to load")) return false;
  frame();
  return true;
}

RunResult ScriptRunner::execute(const Command& c) {
  RunResult fail;
  // `at 5` reached at game time 3.5 waits 1.5 s; reached at 7 it runs at once, as the wait is held
  // at zero.
  if (c.at >= 0 && !stepGameSeconds(std::max(0.0, c.at - eng::Time::state().time), c, fail)) return fail;
  if (c.after >= 0 && !stepGameSeconds(c.after, c, fail)) return fail;
  const Verb* verb = FindVerb(c.verb);
  if (!verb) return {2, "line " + std::to_string(c.line) + ": unknown command '" + c.verb + "'"};
  return (this->*verb->run)(c);
}

RunResult ScriptRunner::runList(const std::vector<Command>& commands) {
  for (const auto& c : commands) {
    RunResult r;
    // Only ExpressionError is caught here. RunInterrupted and FrameFailure pass through, so `try`
    // cannot swallow them.
    try {
      r = execute(c);
    } catch (const ExpressionError& e) {
      r = Failure(c, e.message);
    }
    if (c.tolerant && r.exitCode == 1) {
      out_ << r.message << " (try: going on)" << std::endl;
      continue;
    }
    // A quit carries exit code 0 and is known only by its message, so it needs its own test to
    // stop the list.
    if (r.exitCode != 0 || r.message == "quit") return r;
  }
  return {};
}

RunResult ScriptRunner::runCommands(const std::vector<Command>& commands) {
  try {
    RunResult r = runList(commands);
    // Of the messages of a successful run only "quit" is kept, so a caller can tell that the run
    // should end.
    return {r.exitCode, r.exitCode ? r.message : r.message == "quit" ? "quit" : ""};
  } catch (const RunInterrupted&) {
    return {kInterrupted, "stopped by a signal; the store was flushed as on a normal quit"};
  } catch (const FrameFailure& f) {
    return {1, "frame " + std::to_string(eng::Time::frameCount()) + ": " + f.message};
  }
}

RunResult ScriptRunner::run() {
  // Counts the loads made before the run, so that the first frame does not take the start scene
  // for a new load.
  loadsSeen_ = eng::App::current().scenes().history().size();
  spawns_.observe();  // the start scene's objects are not spawns
  RunResult r = runCommands(script_.commands);
  // For the whole script a quit is a plain success, so its marker is removed.
  if (r.message == "quit") r.message.clear();
  return r;
}

}  // namespace ScriptedPlay
