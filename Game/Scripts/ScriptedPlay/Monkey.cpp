/*
 * Plays random input until a set amount of game time has passed and stops early on a fault. Each
 * round draws script lines, runs them one at a time through the script runner and appends them to
 * a recording; the runner calls back into the frame check, which looks for absurd values and
 * logged errors. The loop itself watches for frozen game time and steadily growing memory. When
 * the run ends with a nonzero exit code, the recording is written out as a script that can be
 * replayed.
 */
#include "Game/Scripts/ScriptedPlay/Monkey.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace ScriptedPlay {
namespace {

// Resident and peak memory of this process in MB (Linux; 0 elsewhere).
void memoryMb(double& resident, double& peak) {
  // If the file cannot be opened the loop does not run and both values stay as the caller set
  // them.
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line)) {
    // The prefix is six characters long, and stod skips the blanks and stops before the unit. The
    // file counts in kB, so 204800 becomes 200 MB.
    if (line.rfind("VmRSS:", 0) == 0) resident = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024.0;
  }
}

// A number that is not finite anywhere, or a vector beyond the world's reach (positions,
// velocities, camera values).
std::optional<std::string> absurd(const Json& j, const std::string& path) {
  // The path names the value that failed. dump() writes a number that is not finite as null, so
  // the message can read "camera.h is null".
  if (j.is_number_float() && !std::isfinite(j.get<double>())) return path + " is " + j.dump();
  // The limit applies only to arrays of exactly three numbers: [0, 120000, 0] fails, while a lone
  // 120000 passes.
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    for (const auto& c : j)
      if (std::abs(c.get<double>()) > 1e5) return path + " is " + j.dump();
  // For arrays the key is the index, so a NaN in the middle of the camera position is reported
  // under "camera.position.1".
  if (j.is_structured())
    for (const auto& [k, v] : j.items())
      if (auto bad = absurd(v, path + "." + k)) return bad;
  return std::nullopt;
}

const std::vector<std::string> kCheckedSections = {"hero", "camera", "vehicles", "characters"};
// nextInput draws an index from 0 to 4 for this list and from 0 to 9 for the next one; those
// bounds have to change with the lists.
const char* kMoveKeys[] = {"w", "a", "s", "d", "leftShift"};
const char* kActionKeys[] = {"e", "q", "space", "i", "h", "m", "1", "2", "3", "escape"};

// One object serves one run: the random generator, the recording and the log position all carry on
// from where they stand and are not reset by run().
class Soak {
public:
  // The log position starts at the current end of the log, so errors logged before the run do not
  // fail it.
  Soak(ScriptRunner& runner, const MonkeyOptions& o, std::ostream& out)
      : runner_(runner), o_(o), out_(out), rng_(o.seed), logCursor_(eng::Log::lines().size()) {}

  MonkeyResult run() {
    MonkeyResult result;
    // The callback captures this object, which is why it is removed again before run() returns;
    // the runner lives longer.
    runner_.setFrameCheck([this] { return checkFrame(); });
    double resident = 0, peak = 0;
    double nextScene = sceneInterval();
    double nextMemory = 30;
    std::vector<double> memory;
    double lastGameTime = -1, lastAdvance = 0;  // game time, and the frame time when it last moved on
    for (;;) {
      double t = eng::Time::state().time;
      if (t >= o_.seconds) break;
      // Paused now and then is play; ten minutes of frames without game time is a frozen game.
      if (t > lastGameTime) {
        lastGameTime = t;
        // Unscaled time is kept because it can go on while game time stands still; the difference
        // between the two exposes a freeze.
        lastAdvance = eng::Time::state().unscaledTime;
      } else if (eng::Time::state().unscaledTime - lastAdvance > 600) {
        result = {1, "game time stood still for ten minutes of frames (frozen)"};
        break;
      }
      std::string lines = nextInput();
      if (t >= nextScene) {
        // The load and scheme lines go in front of the input already drawn, so that input acts on
        // the new scene. The range needs sceneCount to be at least 1.
        lines = "load build " + std::to_string(std::uniform_int_distribution<int>(0, o_.sceneCount - 1)(rng_)) +
                "\nscheme " + std::string(coin(0.5) ? "touch" : "keyboard") + "\n" + lines;
        nextScene = t + sceneInterval();
      }
      RunResult r = play(lines);
      if (r.exitCode == ScriptRunner::kInterrupted) {
        result = {r.exitCode, r.message};
        break;
      }
      // A message that begins with "frame " marks a fault found while running frames, as opposed
      // to a command that was turned down.
      if (r.exitCode != 0 && r.message.find("frame ") == 0) {
        result = {1, r.message};
        break;
      }
      // A refused tap (covered widget, menu closing) is play, not a fault.
      if (eng::Time::state().time >= nextMemory) {
        memoryMb(resident, peak);
        memory.push_back(resident);
        // Adding 30 to the planned time, not to the current one, keeps the samples on a regular
        // grid even when a round overshoots.
        nextMemory += 30;
        if (growing(memory)) {
          result = {1, "memory keeps growing: " + std::to_string(memory.front()) + " MB to " + std::to_string(resident) + " MB"};
          break;
        }
      }
    }
    runner_.setFrameCheck({});
    memoryMb(resident, peak);
    result.frames = eng::Time::frameCount();
    result.gameSeconds = eng::Time::state().time;
    result.peakMemoryMb = peak;
    if (result.exitCode != 0) writeFailure(result);
    return result;
  }

private:
  bool coin(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  double sceneInterval() { return uniform(20, 90); }

  // The last twelve samples (six minutes) each higher than the one before, by 64 MB in all.
  static bool growing(const std::vector<double>& m) {
    // Twelve samples give eleven comparisons, and one equal or lower sample is enough for false.
    // Steps of 6 MB add up to 66 and count as growth, steps of 5 MB add up to 55 and do not. Where
    // memory cannot be read every sample is 0, so the result stays false.
    if (m.size() < 12) return false;
    for (size_t i = m.size() - 11; i < m.size(); ++i)
      if (m[i] <= m[i - 1]) return false;
    return m.back() - m[m.size() - 12] > 64;
  }

  // Draws one input out of ten equal chances: three for movement keys, two for mouse movement, and
  // one each for action keys, clicks, wheel, button taps and the stick.
  std::string nextInput() {
    std::ostringstream s;
    int kind = std::uniform_int_distribution<int>(0, 9)(rng_);
    if (kind <= 2) {
      const char* key = kMoveKeys[std::uniform_int_distribution<int>(0, 4)(rng_)];
      // Presses and releases are drawn independently, so keys can stay held over many rounds and
      // combine with later inputs.
      s << "key " << (coin(0.6) ? "down " : "up ") << key << "\n";
    } else if (kind == 3) {
      s << "key tap " << kActionKeys[std::uniform_int_distribution<int>(0, 9)(rng_)] << "\n";
    } else if (kind <= 5) {
      s << "mouse move " << int(uniform(-200, 200)) << " " << int(uniform(-120, 120)) << "\n";
    } else if (kind == 6) {
      s << "mouse click " << (coin(0.7) ? "left" : "right") << "\n";
    } else if (kind == 7) {
      s << "wheel " << (coin(0.5) ? 1 : -1) << "\n";
    } else if (kind == 8) {
      std::vector<std::string> buttons;
      for (const auto& o : eng::World::current().objects())
        if (o && !o->isDestroying() && o->activeInHierarchy() && o->getComponent<eng::Button>() && !o->name().empty())
          buttons.push_back(o->name());
      // The name is quoted so that one with spaces stays a single argument. The empty test also
      // protects size() - 1, which would wrap around at zero.
      if (!buttons.empty()) s << "tap \"" << buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng_)] << "\"\n";
    } else {
      s << "gamepad stick left " << uniform(-1, 1) << " " << uniform(-1, 1) << "\n";
    }
    // Each input is followed by 1 to 40 frames, which gives it time to take effect under the frame
    // check.
    s << "wait frames " << std::uniform_int_distribution<int>(1, 40)(rng_) << "\n";
    return s.str();
  }

  // Line by line, as the replay will run them: an input the game refused (a covered widget)
  // is recorded with `try`, so the replay goes on past it as the monkey did.
  RunResult play(const std::string& lines) {
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      auto parsed = ParseCommands(line);
      if (!parsed.script) return {2, parsed.error};
      RunResult r = runner_.runCommands(parsed.script->commands);
      // Exit code 1 without the "frame " prefix means the game refused the input; the remaining
      // lines still run.
      bool refused = r.exitCode == 1 && r.message.rfind("frame ", 0) != 0;
      // Recorded before the return below, so the line during which the run failed is part of the
      // replay.
      recorded_ += (refused ? "try " : "") + line + "\n";
      if (r.exitCode != 0 && !refused) return r;
    }
    return {};
  }

  std::optional<std::string> checkFrame() {
    Json s = StateReport::buildOnly(kCheckedSections);
    for (const auto& name : kCheckedSections)
      if (auto it = s.find(name); it != s.end())
        if (auto bad = absurd(*it, name)) return bad;
    const auto& lines = eng::Log::lines();
    // A log shorter than the position has been emptied in the meantime, so reading starts again
    // from its beginning.
    if (logCursor_ > lines.size()) logCursor_ = 0;
    for (; logCursor_ < lines.size(); ++logCursor_)
      if (lines[logCursor_].level == eng::LogLevel::Error) return "error logged: " + lines[logCursor_].text;
    return std::nullopt;
  }

  void writeFailure(const MonkeyResult& r) {
    std::ofstream f(o_.failureScript);
    // The order matters for the replay: comment lines first, then the start lines from the header,
    // the recorded inputs, and last a command that writes a report.
    f << "# monkey seed " << o_.seed << ", failed at game time " << eng::Time::state().time << ", " << r.message << "\n"
      << "# replay: veltram --headless --script " << o_.failureScript << "\n"
      << o_.header << recorded_ << "report monkey-failure.json\n";
    out_ << "monkey: failure written to " << o_.failureScript << "\n";
  }

  // These three are references, so the runner, the options and the stream must outlive the object.
  ScriptRunner& runner_;
  const MonkeyOptions& o_;
  std::ostream& out_;
  // All random choices come from this one generator. Adding, removing or reordering a draw changes
  // what a given seed plays from that point on.
  std::mt19937_64 rng_;
  std::string recorded_;
  size_t logCursor_;
};

}  // namespace

MonkeyResult RunMonkey(ScriptRunner& runner, const MonkeyOptions& options, std::ostream& out) {
  return Soak(runner, options, out).run();
}

}  // namespace ScriptedPlay
