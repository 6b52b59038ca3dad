/*
 * Gives each kind of objective report a fixed number and a printable name.
 */
#pragma once
// The kinds of report an objective counts.
#include <cstdint>

namespace VeltramSystem {

enum class ObjectiveType : std::int32_t { Time = 0, Count = 1, Go = 2, Speak = 3, Kill = 4 };

inline const char* ToString(ObjectiveType t) {
  switch (t) {
    case ObjectiveType::Time: return "Time";
    case ObjectiveType::Count: return "Count";
    case ObjectiveType::Go: return "Go";
    case ObjectiveType::Speak: return "Speak";
    case ObjectiveType::Kill: return "Kill";
  }
  // Reached only by a number cast to the type that matches no case, such as 7.
  return "Unknown";
}

}  // namespace VeltramSystem
