#pragma once
// The device services a phone would give the game, simulated on the desktop: network
// reachability, vibration, the share action (logged with its message and link, there is no phone
// to share with) and the universal-time clock. The clock can be set and moved by tests and
// scripts and then runs on with real (unscaled) frame time, so a paused game still ages it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlatformServices {
public:
  struct Share {
    std::string message;
    std::string link;
    std::int64_t frame = 0;
  };

  static bool online();  // reachability, from SimSettings::online
  static void setOnline(bool online);

  static void vibrate();
  static int vibrations();

  static void share(std::string_view message, std::string_view link);
  static const std::vector<Share>& shares();

  // Seconds since 1970-01-01T00:00:00Z. Starts at the computer's clock.
  static double utcNow();
  static void setUtc(double secondsSinceEpoch);
  static void advanceUtc(double seconds);
  // "2026-12-25T21:30:00Z" (whole seconds).
  static std::string utcIso();
  static std::string formatIso(double secondsSinceEpoch);
  // Accepts "YYYY-MM-DDTHH:MM:SS" with an optional "Z"; none for anything else or an impossible date.
  static std::optional<double> parseIso(std::string_view text);

  static void reset();
};

}  // namespace eng
