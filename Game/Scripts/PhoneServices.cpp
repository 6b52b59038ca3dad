/*
 * Passes the menus' requests on to the engine's platform services and converts times between the
 * engine's seconds, the system clock and a fixed text form. Writing and parsing text both count in
 * ticks of 100 ns and share a pair of calendar helpers that are inverses of each other. The parser
 * relies on that: it converts a date to days and back to detect days that do not exist.
 */
#include "Game/Scripts/PhoneServices.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/services/PlatformServices.h"

namespace PhoneServices {
namespace {

using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;  // 100 ns, as the text form

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Days since 1 March. For 1 May the shifted month is 2, and (153 * 2 + 2) / 5 = 61, the 31 days
  // of March plus the 30 of April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 1 March of year 0 to 1970-01-01, so that date comes out as
  // 0.
  return era * 146097 + (long long)doe - 719468;
}
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days gathered so far in the era, so that dividing by 365 gives the year
  // within it.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // Undoes the March start: January and February go back to the following calendar year.
  y += m <= 2;
}

double secondsOf(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

}  // namespace

Clock::time_point UtcNow() {
  auto since = std::chrono::duration<double>(eng::PlatformServices::utcNow());
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
}

bool IsOnline() { return eng::PlatformServices::online(); }
void Vibrate() { eng::PlatformServices::vibrate(); }
void Share(const std::string& message, const std::string& link) { eng::PlatformServices::share(message, link); }
void OpenUrl(const std::string& link) { eng::Log::debug("open: " + link); }

void AdvanceClock(std::chrono::seconds by) { eng::PlatformServices::advanceUtc(double(by.count())); }
void SetClock(Clock::time_point utc) { eng::PlatformServices::setUtc(secondsOf(utc)); }
void SetOnline(bool online) { eng::PlatformServices::setOnline(online); }
int VibrationCount() { return eng::PlatformServices::vibrations(); }

// The returned reference is to one static string that the next call rewrites, so copy it to keep
// an earlier text.
const std::string& LastShared() {
  static std::string text;
  const auto& all = eng::PlatformServices::shares();
  text = all.empty() ? "" : all.back().message + "\n\n" + all.back().link;
  return text;
}

std::string ToRoundTrip(Clock::time_point utc) {
  long long ticks = std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count();
  long long days = ticks / 864000000000LL;
  long long rest = ticks % 864000000000LL;
  // Integer division rounds towards zero, so times before 1970 need a borrow from the day. One
  // tick before the epoch gives day 0 and rest -1, which becomes day -1 and 863999999999 ticks:
  // 1969-12-31T23:59:59.9999999Z.
  if (rest < 0) {
    rest += 864000000000LL;
    --days;
  }
  long long y;
  unsigned mo, d;
  civilFromDays(days, y, mo, d);
  long long secs = rest / 10000000, frac = rest % 10000000;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ", y, mo, d, secs / 3600, secs / 60 % 60,
                secs % 60, frac);
  return buf;
}

bool ParseRoundTrip(const std::string& text, Clock::time_point& out) {
  int y, mo, d, h, mi, s, used = 0;
  // %n records how many characters were read and is not counted among the six results. Requiring
  // 19 refuses shortened fields: "2024-5-01T12:34:56" matches all six but uses 18.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 || used != 19)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1) return false;
  size_t i = 19;
  long long frac = 0;
  int digits = 0;
  if (i < text.size() && text[i] == '.') {
    // Digits past the seventh are read but dropped, and fewer are padded with zeros below: ".5"
    // becomes 5000000 ticks.
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
      if (digits < 7) frac = frac * 10 + (text[i] - '0');
    if (digits == 0) return false;
    for (int k = std::min(digits, 7); k < 7; ++k) frac *= 10;
  }
  // Exactly one character, the Z, may follow the seconds or the fraction.
  if (i + 1 != text.size() || text[i] != 'Z') return false;
  long long days = daysFromCivil(y, unsigned(mo), unsigned(d));
  // A day past the month's end (31 April) does not round-trip: refuse it.
  long long cy;
  unsigned cm, cd;
  civilFromDays(days, cy, cm, cd);
  if (cy != y || cm != unsigned(mo) || cd != unsigned(d)) return false;
  // The year has at most four characters, so even 9999 gives about 2.5e18 ticks, which fits in 64
  // bits.
  Ticks t(((days * 86400LL + h * 3600LL + mi * 60LL + s) * 10000000LL) + frac);
  // The clock holds a limited span (about 1678 to 2261 with nanoseconds in 64 bits): a time
  // outside it cannot be a time the game wrote, and converting it would overflow. Compared in
  // whole seconds, coarser than both units, so finding the bounds overflows nothing either
  // (a clock counting microseconds has a wider span than ticks can hold).
  constexpr long long kEarliest = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::min()).count() + 1;
  constexpr long long kLatest = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count() - 1;
  long long whole = std::chrono::duration_cast<std::chrono::seconds>(t).count();
  if (whole <= kEarliest || whole >= kLatest) return false;
  // out is written here and nowhere else, so a refused text leaves the caller's value untouched.
  out = Clock::time_point(std::chrono::duration_cast<Clock::duration>(t));
  return true;
}

}  // namespace PhoneServices
