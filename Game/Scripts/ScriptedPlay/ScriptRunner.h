#pragma once
// Runs a parsed play script against the running game: feeds its inputs at their times, waits,
// reports the state and checks expectations. The host (headless or windowed) steps frames.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"

namespace ScriptedPlay {

class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  // One whole frame: scripted input latched (Input::update), the app's frame, rendering.
  virtual void stepFrame() = 0;
  // Writes a PNG of the last frame; false when there is no picture (headless without GL).
  virtual bool screenshot(const std::string& path) = 0;
};

struct RunResult {
  int exitCode = 0;
  std::string message;  // for a failure: "line 12: expected ..., the state held ..."
};

class ScriptRunner {
public:
  ScriptRunner(const Script& script, ScriptHost& host, std::ostream& out);

  // Checks the names that taps and clicks use against the loaded scene (every object, hidden
  // ones too). Call after the start scene is loaded, before the first frame.
  std::optional<std::string> validateNames() const;
  RunResult run();

  // How a tap or click by object name reaches the UI (set by the UI layer); false when the
  // object is not a widget that can take it.
  static std::function<bool(const std::string&)> tapHandler;
  static std::function<bool(const std::string&)> clickHandler;

private:
  RunResult execute(const Command& c);
  bool stepGameSeconds(double seconds, const Command& c, RunResult& fail);
  bool stepRealSeconds(double seconds);

  const Script& script_;
  ScriptHost& host_;
  std::ostream& out_;
};

}  // namespace ScriptedPlay
