/*
 * Stamps each line with a frame number, stores it in one process-wide capture list and, when echo
 * is on, prints it to stderr. The level helpers all go through write, which trims the list before
 * it appends.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  std::function<std::int64_t()> frame;
};
LogState& state() {
  // Built on first use, so logging also works during static initialisation.
  static LogState s;
  return s;
}
// The capture list is bounded so a long headless run cannot grow without limit.
constexpr size_t kMaxCaptured = 20000;
}  // namespace

const char* toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "debug";
}

void Log::write(LogLevel level, std::string_view text) {
  auto& s = state();
  std::int64_t frame = s.frame ? s.frame() : -1;
  // At 20000 lines the oldest 10000 go in one erase, so the shifting cost is paid once per 10000
  // writes.
  if (s.lines.size() >= kMaxCaptured) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxCaptured / 2);
  s.lines.push_back({level, std::string(text), frame});
  // A string_view need not end in a null byte, so its length is passed as the precision.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", toString(level), int(text.size()), text.data());
}

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
void Log::setEcho(bool echo) { state().echo = echo; }
void Log::setFrameSource(std::function<std::int64_t()> source) { state().frame = std::move(source); }

bool Log::contains(std::string_view needle) {
  for (const auto& l : state().lines)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace eng
