// Doors: the key in the lock, a locked handle, creaking wood, a squealing metal hinge, the slam.
#include <algorithm>
#include <cmath>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

namespace {

// The latch or bolt of a lock: a tiny bright metal part.
Buffer latch(Noise& noise, float pitch = 1.0f) {
  Buffer b = modal({{2100 * pitch, 0.009f, 1.0f}, {3420 * pitch, 0.006f, 0.7f}, {5230 * pitch, 0.004f, 0.5f}},
                   0.06f, noise);
  mixInto(b, tick(0.0015f, 3000.0f, 0.02f, noise), 0.6f);
  return b;
}

// A stick-slip creak: a pulse train of wandering rate through the resonances of the door.
Buffer creak(float seconds, float rateLo, float rateHi, std::initializer_list<float> resonances, float q,
             Noise& noise) {
  Buffer pulses = silence(seconds);
  double next = 0.0;
  OnePole wander(OnePole::Mode::LowPass, 3.0f);
  for (size_t i = 0; i < pulses.size(); ++i) {
    float t = timeOf(int(i));
    float u = t / seconds;
    float drift = wander.process(noise.white()) * 8.0f;
    float rate = rateLo + (rateHi - rateLo) * std::sin(kPi * u) + drift * (rateHi - rateLo) * 0.3f;
    rate = std::max(rate, 8.0f);
    if (double(i) >= next) {
      pulses[i] = noise.uniform(0.6f, 1.0f);
      next = double(i) + double(kRate) / rate;
    }
  }
  Buffer out = silence(seconds);
  for (float hz : resonances) {
    Biquad r(Biquad::Mode::BandPass, hz, q);
    for (size_t i = 0; i < out.size(); ++i) out[i] += r.process(pulses[i]);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    float u = timeOf(int(i)) / seconds;
    out[i] *= std::pow(std::sin(kPi * std::clamp(u, 0.0f, 1.0f)), 0.7f);
  }
  return out;
}

}  // namespace

Buffer doorUnlock() {
  Noise noise(701);
  float len = 0.55f;
  Buffer b = silence(len);
  // The key slides in, turns (two clicks of the pins), then the bolt draws back with a clunk.
  mixInto(b, sweptNoise(0.1f, 2800.0f, 3600.0f, 2.0f, [](float t) { return bell(t, 0.05f, 0.03f); }, noise), 0.25f);
  mixInto(b, latch(noise, 1.1f), 0.7f, samplesFor(0.12f));
  mixInto(b, sweptNoise(0.12f, 1800.0f, 2400.0f, 2.5f, [](float t) { return bell(t, 0.06f, 0.035f); }, noise), 0.2f,
          samplesFor(0.17f));
  Buffer clunk = thump(190.0f, 110.0f, 0.025f, 0.3f, 1500.0f, 0.2f, noise);
  mixInto(clunk, modal({{880, 0.03f, 0.6f}, {1530, 0.02f, 0.45f}, {2710, 0.012f, 0.3f}}, 0.2f, noise), 1.0f);
  mixInto(b, clunk, 0.8f, samplesFor(0.31f));
  mixInto(b, latch(noise, 0.9f), 0.5f, samplesFor(0.315f));
  fadeOut(b, 0.03f);
  return b;
}

Buffer doorRattle() {
  Noise noise(702);
  float len = 0.6f;
  Buffer b = silence(len);
  // The handle is shaken: the door knocks in its frame and the latch clatters against the plate.
  for (int k = 0; k < 5; ++k) {
    float at = 0.085f * float(k) + noise.uniform(-0.008f, 0.008f);
    float strength = k % 2 ? 0.7f : 1.0f;
    mixInto(b, thump(150.0f, 95.0f, 0.02f, 0.4f, 900.0f, 0.12f, noise), 0.7f * strength, samplesFor(at));
    mixInto(b, modal({{1320, 0.012f, 0.8f}, {2410, 0.009f, 0.6f}, {3890, 0.006f, 0.4f}}, 0.1f, noise),
            0.55f * strength, samplesFor(at + 0.004f));
  }
  fadeOut(b, 0.03f);
  return b;
}

Buffer doorOpenWood() {
  Noise noise(703);
  float len = 1.15f;
  Buffer b = silence(len);
  mixInto(b, latch(noise, 0.8f), 0.3f);
  Buffer c = creak(0.95f, 28.0f, 95.0f, {380.0f, 920.0f, 1850.0f}, 14.0f, noise);
  // The creak's pulses are sharp: squeezing them makes the groan carry at the same peak.
  normalize(c, 1.0f);
  saturate(c, 1.6f);
  Biquad dull(Biquad::Mode::LowPass, 3500.0f, 0.7f);
  filter(c, dull);
  mixInto(b, c, 0.9f, samplesFor(0.1f));
  OnePole lp(OnePole::Mode::LowPass, 5000.0f);
  filter(b, lp);
  fadeOut(b, 0.05f);
  return b;
}

Buffer doorOpenMetal() {
  Noise noise(704);
  float len = 1.25f;
  Buffer b = silence(len);
  // A heavy latch, ringing with the inharmonic partials of a steel plate...
  Buffer clunk = modal({{610, 0.09f, 0.8f}, {1460, 0.06f, 0.6f}, {2650, 0.04f, 0.45f}, {4120, 0.025f, 0.3f}}, 0.5f,
                       noise);
  mixInto(clunk, thump(140.0f, 80.0f, 0.04f, 0.3f, 1200.0f, 0.3f, noise), 0.8f);
  mixInto(b, clunk, 0.7f);
  // ...then the hinge squeals: a wavering whistle whose grip comes and goes.
  Buffer squeal = silence(0.95f);
  Osc s1(Wave::Sine), s2(Wave::Sine), s3(Wave::Sine);
  OnePole grip(OnePole::Mode::LowPass, 18.0f);
  for (size_t i = 0; i < squeal.size(); ++i) {
    float t = timeOf(int(i));
    float u = t / 0.95f;
    float hz = 950.0f + 420.0f * std::sin(kPi * u) + 25.0f * std::sin(kTwoPi * 7.0f * t);
    float g = 0.55f + 0.45f * std::clamp(grip.process(noise.white()) * 6.0f, -1.0f, 1.0f);
    float env = std::pow(std::sin(kPi * u), 0.8f);
    squeal[i] = (s1.next(hz) + 0.45f * s2.next(hz * 2.0f) + 0.2f * s3.next(hz * 3.0f)) * env * g;
  }
  mixInto(b, squeal, 0.3f, samplesFor(0.15f));
  fadeOut(b, 0.05f);
  return b;
}

Buffer doorClose() {
  Noise noise(705);
  float len = 0.65f;
  Buffer b = silence(len);
  // Air pushed ahead of the door, then the slab hits the frame and the latch snaps in.
  Biquad air(Biquad::Mode::LowPass, 500.0f);
  for (size_t i = 0; i < size_t(samplesFor(0.13f)); ++i) {
    float t = timeOf(int(i));
    b[i] += air.process(noise.white()) * 0.25f * std::pow(t / 0.13f, 2.0f);
  }
  int at = samplesFor(0.12f);
  mixInto(b, thump(95.0f, 48.0f, 0.065f, 0.7f, 650.0f, 0.45f, noise), 1.0f, at);
  mixInto(b, modal({{340, 0.08f, 0.3f}, {810, 0.05f, 0.2f}}, 0.4f, noise), 0.6f, at);
  mixInto(b, latch(noise, 0.85f), 0.45f, at + samplesFor(0.018f));
  fadeOut(b, 0.04f);
  return b;
}

}  // namespace Clips::recipes
