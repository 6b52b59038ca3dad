#pragma once
// State of an enemy, shared by the melee and the shooter enemies (a shooter never moves, so it
// never is Escaping or Moving).
#include <cstdint>
#include <vector>

namespace VeltramSystem {

enum class Status : std::int32_t { Hitting = 0, Escaping = 1, Moving = 2, Died = 3, Realizing = 4, Idle = 5 };

inline const char* ToString(Status s) {
  switch (s) {
    case Status::Hitting: return "Hitting";
    case Status::Escaping: return "Escaping";
    case Status::Moving: return "Moving";
    case Status::Died: return "Died";
    case Status::Realizing: return "Realizing";
    case Status::Idle: return "Idle";
  }
  return "Unknown";
}

// Status changes of one enemy, kept for state reports (bounded; the report empties it).
struct StatusChange {
  Status status;
  std::int64_t frame;
  float time;
};
using StatusHistory = std::vector<StatusChange>;

}  // namespace VeltramSystem
