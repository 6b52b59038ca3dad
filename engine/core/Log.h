#pragma once
// Debug, warning and error lines. Printed to stderr and kept in a capture list so tests
// (and the scripted-play report) can read what was logged.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  std::int64_t frame;  // frame count when written (-1 outside a running app)
};

class Log {
public:
  static void debug(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Every line written since start or the last clear().
  static const std::vector<LogLine>& lines();
  static void clear();
  // Whether any captured line contains `needle`.
  static bool contains(std::string_view needle);
  // Lines are echoed to stderr unless quiet (tests keep the output short).
  static void setEcho(bool echo);
  // Source of the frame number stamped on each line.
  static void setFrameSource(std::function<std::int64_t()> source);
};

const char* toString(LogLevel level);

}  // namespace eng
