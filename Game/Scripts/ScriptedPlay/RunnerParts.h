#pragma once
// What the runner's command files share (ScriptRunner.cpp and the *Verbs.cpp beside it).
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

namespace eng {
class Object;
}

namespace ScriptedPlay {

// Thrown out of a frame: a stop signal, or the frame check's failure.
struct RunInterrupted {};
struct FrameFailure {
  std::string message;
};

// "line N: message", exit code 1.
RunResult Failure(const Command& c, const std::string& message);
// The object of that name in the running world, unless it is on its way out.
eng::Object* FindLiveObject(const std::string& name);
// The point a {…} word holds (three numbers), for `place … at {…}` and `aim at {…}`.
std::optional<glm::vec3> PointOf(const Value& v);

}  // namespace ScriptedPlay
