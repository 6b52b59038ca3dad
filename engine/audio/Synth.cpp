/*
 * Generates mono samples and shapes whole buffers of them in place. Oscillators, noise and filters
 * carry state from one call to the next, so each stream needs its own object, called once per
 * sample in order; envelopes depend only on the time passed in. The wrapping functions treat a
 * buffer as a loop and carry what runs past its end round to the start.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <numbers>

namespace eng::synth {

namespace {
constexpr int kSineTable = 4096;
struct SineTable {
  // The extra last entry lets interpolation read v[i + 1] from the final cell without wrapping.
  float v[kSineTable + 1];
  SineTable() {
    for (int i = 0; i <= kSineTable; ++i) v[i] = float(std::sin(2.0 * std::numbers::pi * i / kSineTable));
  }
};
const SineTable& sineTable() {
  static const SineTable t;
  return t;
}
}  // namespace

float sinCycle(double phase) {
  // Subtracting the floor also handles negative phases: -0.25 becomes 0.75, table position 3072.
  double x = (phase - std::floor(phase)) * kSineTable;
  int i = int(x);
  float f = float(x - i);
  const float* v = sineTable().v;
  return v[i] + (v[i + 1] - v[i]) * f;
}

float Noise::white() {
  // xorshift32: fast, and identical on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from -1 to just below 1.
  return float(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::pink() {
  float w = white();
  p_[0] = 0.99886f * p_[0] + w * 0.0555179f;
  p_[1] = 0.99332f * p_[1] + w * 0.0750759f;
  p_[2] = 0.96900f * p_[2] + w * 0.1538520f;
  p_[3] = 0.86650f * p_[3] + w * 0.3104856f;
  p_[4] = 0.55000f * p_[4] + w * 0.5329522f;
  p_[5] = -0.7616f * p_[5] - w * 0.0168980f;
  float out = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362f;
  // Stored after the sum, so this term adds the previous sample's white noise.
  p_[6] = w * 0.115926f;
  return out * 0.2f;
}

float Noise::brown() {
  // The division leaks the sum towards zero, which keeps brown_ within -1 to 1.
  brown_ = (brown_ + 0.02f * white()) / 1.02f;
  return brown_ * 3.5f;
}

float Noise::uniform(float lo, float hi) { return lo + (hi - lo) * (white() * 0.5f + 0.5f); }

int Noise::below(int n) {
  // No random number is drawn here, so the sequence does not advance.
  if (n <= 1) return 0;
  int v = int((white() * 0.5f + 0.5f) * float(n));
  return std::clamp(v, 0, n - 1);
}

namespace {
// Correction that rounds off the jump of a saw or square within one sample of it.
float polyBlep(double t, double dt) {
  if (dt <= 0) return 0.0f;
  // Just after the jump. At t = 0 this gives -1, which moves a saw's -1 to 0, the middle of its
  // jump.
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0.0f;
}
}  // namespace

float Osc::next(float hz) {
  double dt = double(hz) / kRate;
  double t = phase_;
  float out = 0.0f;
  switch (wave_) {
    case Wave::Sine: out = sinCycle(t); break;
    case Wave::Saw: out = float(2.0 * t - 1.0) - polyBlep(t, dt); break;
    case Wave::Square: {
      double pw = std::clamp(double(pulseWidth), 0.05, 0.95);
      out = t < pw ? 1.0f : -1.0f;
      out += polyBlep(t, dt);
      // Shifts the phase so that the falling edge lands on 0: with pw 0.25, t = 0.25 gives 1,
      // wrapped to 0. That edge jumps down, hence the subtraction.
      double t2 = t + (1.0 - pw);
      out -= polyBlep(t2 - std::floor(t2), dt);
      break;
    }
    // Starts at 1 and reaches -1 at half a cycle; it has corners but no jumps, so it needs no
    // correction.
    case Wave::Triangle: out = float(4.0 * std::abs(t - 0.5) - 1.0); break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  if (phase_ >= 1.0 || phase_ < 0.0) phase_ -= std::floor(phase_);  // frequencies beyond the rate
  return out;
}

float Adsr::at(float t, float hold) const {
  if (t < 0) return 0.0f;
  auto held = [&](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    u -= attack;
    if (u < decay) return 1.0f + (sustain - 1.0f) * (u / decay);
    return sustain;
  };
  if (t < hold) return held(t);
  if (release <= 0) return 0.0f;
  float u = t - hold;
  if (u >= release) return 0.0f;
  // Release starts from the level reached at `hold`, so a short note does not jump: attack 0.1 and
  // hold 0.05 release from 0.5.
  return held(hold) * (1.0f - u / release);
}

void OnePole::setCutoff(float hz) {
  hz = std::clamp(hz, 1.0f, 0.49f * kRate);
  a_ = 1.0f - std::exp(-kTwoPi * hz / kRate);
}

float OnePole::process(float x) {
  y_ += a_ * (x - y_);
  // High-pass is the input minus the low-pass, so one state value serves both modes.
  return mode_ == Mode::LowPass ? y_ : x - y_;
}

void Biquad::set(float hz, float q) {
  hz = std::clamp(hz, 10.0f, 0.45f * kRate);
  // Kept after clamping so that setFrequency can reuse it.
  q_ = std::max(q, 0.05f);
  float w0 = kTwoPi * hz / kRate;
  float c = std::cos(w0), s = std::sin(w0);
  float alpha = s / (2.0f * q_);
  float b0, b1, b2;
  switch (mode_) {
    case Mode::LowPass: b0 = (1 - c) * 0.5f; b1 = 1 - c; b2 = b0; break;
    case Mode::HighPass: b0 = (1 + c) * 0.5f; b1 = -(1 + c); b2 = b0; break;
    default: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  float a0 = 1 + alpha;
  // Dividing by a0 here spares process() a division per sample. z1_ and z2_ are left alone, so the
  // filter can be retuned mid-stream.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::process(float x) {
  // Transposed direct form II: cheap and well-behaved when the frequency moves.
  float y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

Buffer silence(float seconds) { return Buffer(size_t(samplesFor(seconds)), 0.0f); }

void mixInto(Buffer& dst, const Buffer& src, float gain, int offset) {
  if (offset < 0) offset = 0;
  if (dst.size() < size_t(offset) + src.size()) dst.resize(size_t(offset) + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[size_t(offset) + i] += src[i] * gain;
}

void mixWrapped(Buffer& dst, const Buffer& src, float gain, int offset) {
  if (dst.empty()) return;
  size_t n = dst.size();
  // The second modulo brings negative offsets into range: -10 in a buffer of 100 becomes 90.
  size_t at = size_t(((offset % int(n)) + int(n)) % int(n));
  for (size_t i = 0; i < src.size(); ++i) {
    dst[at] += src[i] * gain;
    if (++at == n) at = 0;
  }
}

float peak(const Buffer& b) {
  float p = 0.0f;
  for (float s : b) p = std::max(p, std::abs(s));
  return p;
}

float rms(const Buffer& b) {
  if (b.empty()) return 0.0f;
  double acc = 0;
  for (float s : b) acc += double(s) * s;
  return float(std::sqrt(acc / double(b.size())));
}

void scale(Buffer& b, float gain) {
  for (float& s : b) s *= gain;
}

void normalize(Buffer& b, float targetPeak) {
  float p = peak(b);
  // A silent buffer stays as it is instead of being divided by zero.
  if (p > 1e-9f) scale(b, targetPeak / p);
}

void fadeIn(Buffer& b, float seconds) {
  size_t n = std::min(b.size(), size_t(samplesFor(seconds)));
  for (size_t i = 0; i < n; ++i) b[i] *= float(i) / float(n);
}

void fadeOut(Buffer& b, float seconds) {
  size_t n = std::min(b.size(), size_t(samplesFor(seconds)));
  // Counts back from the end, so the last sample becomes exactly 0.
  for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

void echo(Buffer& b, float delay, float feedback, float wet) {
  size_t d = size_t(std::max(1, samplesFor(delay)));
  feedback = std::clamp(feedback, 0.0f, 0.9f);
  Buffer line(b.size(), 0.0f);
  // line[i - d] is already filled, so echoes repeat: with feedback 0.5 a click returns at 1, 0.5,
  // 0.25. The buffer keeps its length, which cuts off later repeats.
  for (size_t i = d; i < b.size(); ++i) line[i] = b[i - d] + line[i - d] * feedback;
  for (size_t i = 0; i < b.size(); ++i) b[i] += line[i] * wet;
}

namespace {
// tanh's Padé approximant, exact enough for a soft clip and far cheaper than the library call.
float softClip(float x) {
  // At 3 the formula gives exactly 1, so clamping there joins the flat part without a step.
  x = std::clamp(x, -3.0f, 3.0f);
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
}  // namespace

void saturate(Buffer& b, float drive) {
  // Rescales so that an input of 1 still comes out as 1.
  float norm = 1.0f / softClip(drive);
  for (float& s : b) s = softClip(s * drive) * norm;
}

void addImpulseWrapped(Buffer& b, double position, float amplitude) {
  if (b.empty()) return;
  constexpr int kHalf = 8;
  long n = long(b.size());
  long centre = long(std::floor(position));
  double frac = position - double(centre);
  // Sixteen samples surround the position. At 10.25 the nearest two lie at x = -0.25 and 0.75, and
  // the window falls to 0 at a distance of 8.
  for (int k = -kHalf + 1; k <= kHalf; ++k) {
    double x = double(k) - frac;  // distance from the impulse in samples
    double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
    double window = 0.5 + 0.5 * std::cos(kPi * x / kHalf);
    long at = ((centre + k) % n + n) % n;
    b[size_t(at)] += float(sinc * window) * amplitude;
  }
}

}  // namespace eng::synth
