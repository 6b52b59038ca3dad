#pragma once
// Building blocks of the game's sound synthesis: oscillators, noise, envelopes, filters and
// buffer mixing. Everything runs at 44.1 kHz on mono float buffers. Noise has its own seeded
// generator so that synthesis is reproducible and never disturbs the game's random sequence.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"

namespace eng::synth {

constexpr int kRate = 44100;
using eng::kPi;
using eng::kTwoPi;

using Buffer = std::vector<float>;

inline int samplesFor(float seconds) { return seconds <= 0 ? 0 : int(seconds * float(kRate) + 0.5f); }
inline float timeOf(int sample) { return float(sample) / float(kRate); }
inline float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// sin(2π·phase) from a table with linear interpolation (error below 1e-6): the library sine was
// most of the start-up synthesis time.
float sinCycle(double phase);

class Noise {
public:
  explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 0x9e3779b9u) {}
  float white();  // uniform in [-1, 1]
  float pink();   // -3 dB per octave (Kellet's filter), roughly within [-1, 1]
  float brown();  // -6 dB per octave (leaky integral of white), roughly within [-1, 1]
  float uniform(float lo, float hi);
  int below(int n);  // [0, n)

private:
  std::uint32_t state_;
  float p_[7] = {0, 0, 0, 0, 0, 0, 0};
  float brown_ = 0.0f;
};

enum class Wave { Sine, Square, Saw, Triangle };

// Phase-accumulating oscillator. Square and saw are band-limited (polyBLEP) so that high notes
// do not alias into whistles.
class Osc {
public:
  explicit Osc(Wave wave = Wave::Sine, double phase = 0.0) : wave_(wave), phase_(phase) {}
  float next(float hz);
  float pulseWidth = 0.5f;  // square only

private:
  Wave wave_;
  double phase_;  // [0, 1)
};

// Attack, decay to the sustain level, hold, then release; `hold` is how long the note is held.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
  float at(float t, float hold) const;
  float length(float hold) const { return hold + release; }
};

// Plucked or struck envelope: a short linear attack, then an exponential decay.
inline float hit(float t, float attack, float tau) {
  if (t < 0) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// A smooth bump from 0 up to 1 at `centre` and back, of the given half-width (Gaussian).
inline float bell(float t, float centre, float width) {
  float x = (t - centre) / width;
  return std::exp(-x * x);
}
// Glides from f0 to f1 over `seconds`, evenly in pitch; holds f1 afterwards.
inline float glide(float f0, float f1, float t, float seconds) {
  if (t >= seconds) return f1;
  if (t <= 0) return f0;
  return f0 * std::pow(f1 / f0, t / seconds);
}

class OnePole {
public:
  enum class Mode { LowPass, HighPass };
  OnePole(Mode mode, float hz) : mode_(mode) { setCutoff(hz); }
  void setCutoff(float hz);
  float process(float x);

private:
  Mode mode_;
  float a_ = 1.0f, y_ = 0.0f;
};

// Second-order filter (audio-cookbook coefficients); band-pass peaks at 0 dB.
class Biquad {
public:
  enum class Mode { LowPass, HighPass, BandPass };
  Biquad(Mode mode, float hz, float q = 0.7071f) : mode_(mode) { set(hz, q); }
  void set(float hz, float q);
  void setFrequency(float hz) { set(hz, q_); }
  float process(float x);

private:
  Mode mode_;
  float q_ = 0.7071f;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// Buffers.
Buffer silence(float seconds);
// Adds `src` × gain into `dst` starting at `offset`; grows `dst` when `src` runs past its end.
void mixInto(Buffer& dst, const Buffer& src, float gain = 1.0f, int offset = 0);
// The same, wrapping past the end to the start: what a seamless loop needs.
void mixWrapped(Buffer& dst, const Buffer& src, float gain, int offset);
// Runs a filter over a loop twice and keeps the second pass, so that its state is continuous
// across the seam.
template <class Filter>
void filterLooped(Buffer& b, Filter& f) {
  for (float s : b) (void)f.process(s);
  for (float& s : b) s = f.process(s);
}
template <class Filter>
void filter(Buffer& b, Filter& f) {
  for (float& s : b) s = f.process(s);
}
float peak(const Buffer& b);
float rms(const Buffer& b);
void scale(Buffer& b, float gain);
void normalize(Buffer& b, float targetPeak);
void fadeIn(Buffer& b, float seconds);
void fadeOut(Buffer& b, float seconds);
// Feedback echo (delay in seconds, feedback 0..0.9, wet mix), for a little room on jingles.
void echo(Buffer& b, float delay, float feedback, float wet);
// Soft saturation (tanh) with the given drive.
void saturate(Buffer& b, float drive);

// A windowed-sinc impulse at a fractional sample position, wrapped into a loop: the excitation
// of periodic sounds (engines) whose period is not a whole number of samples.
void addImpulseWrapped(Buffer& b, double position, float amplitude);

}  // namespace eng::synth
