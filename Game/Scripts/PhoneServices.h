#pragma once
// The phone's services the menus use: the universal-time clock, network reachability, vibration,
// the share sheet and links. They are the engine's platform services (simulated on a desktop:
// there the share and links are logged); tests and scripted play move the clock and switch
// reachability through the controls below or the engine's own.
#include <chrono>
#include <string>

namespace PhoneServices {

using Clock = std::chrono::system_clock;

Clock::time_point UtcNow();
bool IsOnline();
void Vibrate();
void Share(const std::string& message, const std::string& link);
// Opens a web or store address in the browser.
void OpenUrl(const std::string& link);

// --- Controls for tests and scripted play.
void AdvanceClock(std::chrono::seconds by);
void SetClock(Clock::time_point utc);  // the clock then runs on with real frame time
void SetOnline(bool online);
int VibrationCount();
// The last text shared (message and link as the share sheet would get them), empty before any.
const std::string& LastShared();

// ISO 8601 round-trip form in universal time, seven fractional digits: 2024-05-01T12:34:56.1234567Z.
std::string ToRoundTrip(Clock::time_point utc);
// Parses that form (fewer fractional digits, or none, are accepted); false for anything else.
bool ParseRoundTrip(const std::string& text, Clock::time_point& out);

}  // namespace PhoneServices
