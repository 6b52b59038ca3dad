#pragma once
// The day-night clock as the bed asks it: the time of day, the daytime hours and the sleep that
// advances to the next sunrise. The day-night manager is one; the hero looks for it among the
// live components when the bed is used, so a clock is never reached after its scene has gone.
// Without one there is no night, and the bed refuses as in daytime.
namespace VeltramSystem {

class SleepClock {
public:
  virtual ~SleepClock() = default;
  virtual float clockSeconds() const = 0;  // seconds since midnight
  virtual float sunRiseHours() const = 0;  // hours since midnight
  virtual float sunSetHours() const = 0;   // hours since midnight
  virtual void sleepToSunrise() = 0;
};

}  // namespace VeltramSystem
