/*
 * Keeps the simulated device's clock, vibration count and shares in file-level variables behind
 * static methods, while reachability lives in SimSettings. The clock stores a base time and the
 * frame time at which it was taken; a reading adds the frame time passed since. ISO text is
 * converted both ways with integer calendar arithmetic, so no time zone setting can shift it.
 */
#include "engine/services/PlatformServices.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/SimSettings.h"

namespace eng {
namespace {

struct Clock {
  bool set = false;
  double base = 0;    // utc at `anchor`
  double anchor = 0;  // unscaled time when base was taken
};

Clock g_clock;
int g_vibrations = 0;
std::vector<PlatformServices::Share> g_shares;

double systemUtc() {
  using namespace std::chrono;
  return double(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last.
  // 2000-03-01 gives era 5 and day 0 of it: 5 * 146097 - 719468 = 11017.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 yields the days before it: 0, 31, 61, 92 and so
  // on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day,
  // 146096, in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = std::int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

}  // namespace

bool PlatformServices::online() { return SimSettings::get().online; }
void PlatformServices::setOnline(bool online) { SimSettings::get().online = online; }

void PlatformServices::vibrate() { ++g_vibrations; }
int PlatformServices::vibrations() { return g_vibrations; }

void PlatformServices::share(std::string_view message, std::string_view link) {
  Log::debug("Share: " + std::string(message) + " " + std::string(link));
  g_shares.push_back({std::string(message), std::string(link), Time::frameCount()});
}
const std::vector<PlatformServices::Share>& PlatformServices::shares() { return g_shares; }

double PlatformServices::utcNow() {
  double now = Time::unscaledTime();
  // The computer's clock is read only while the clock is unset; later changes to it have no effect
  // until reset().
  if (!g_clock.set) g_clock = {true, systemUtc(), now};
  // A new App restarts the frame clock; the universal time carries on from where it was.
  if (now < g_clock.anchor) g_clock.anchor = now;
  return g_clock.base + (now - g_clock.anchor);
}

void PlatformServices::setUtc(double secondsSinceEpoch) {
  g_clock = {true, secondsSinceEpoch, Time::unscaledTime()};
}

void PlatformServices::advanceUtc(double seconds) { setUtc(utcNow() + seconds); }

std::string PlatformServices::utcIso() { return formatIso(utcNow()); }

std::string PlatformServices::formatIso(double secondsSinceEpoch) {
  auto total = std::int64_t(std::floor(secondsSinceEpoch));
  // Rounds down for times before 1970 too: -1 gives day -1 and 86399 seconds, printed as
  // 1969-12-31T23:59:59Z.
  std::int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  std::int64_t rest = total - days * 86400;
  std::int64_t y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
  return buf;
}

std::optional<double> PlatformServices::parseIso(std::string_view text) {
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  // The length is tested first, so the fixed positions below are within the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto number = [&](size_t at, size_t len, int& out) {
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
      !number(17, 2, s))
    return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is checked before it indexes kDays, where February has 29 days; the leap test then
  // rejects the 29th in ordinary years.
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 || mi > 59 ||
      s > 59)
    return std::nullopt;
  // The day count is 64-bit, which carries the whole sum past the range of int.
  return double(daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s);
}

void PlatformServices::reset() {
  g_clock = {};
  g_vibrations = 0;
  g_shares.clear();
}

}  // namespace eng
