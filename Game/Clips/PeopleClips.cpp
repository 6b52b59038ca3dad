// The hero's own sounds and the pick-up chimes.
#include <algorithm>
#include <cmath>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

Buffer footstep(int variant) {
  Noise noise(101u + unsigned(variant) * 7919u);
  float len = 0.22f;
  Buffer b = silence(len);
  // Heel: a soft low thud and the grit of the sole on the ground.
  float heelHz = 85.0f + 10.0f * float(variant % 3);
  mixInto(b, thump(heelHz, 50.0f, 0.022f, 0.25f, 700.0f, len, noise), 0.9f);
  float grit = 1100.0f + 260.0f * float(variant);
  mixInto(b, sweptNoise(0.08f, grit, grit * 0.8f, 1.1f, [](float t) { return hit(t, 0.001f, 0.018f); }, noise),
          0.9f);
  // Toe: a smaller, brighter tap a moment later.
  int toeAt = samplesFor(0.045f + 0.012f * float(variant));
  mixInto(b, sweptNoise(0.05f, 2600.0f, 2200.0f, 1.4f, [](float t) { return hit(t, 0.001f, 0.011f); }, noise),
          0.45f, toeAt);
  OnePole lp(OnePole::Mode::LowPass, 6000.0f);
  filter(b, lp);
  b.resize(size_t(samplesFor(len)));
  return b;
}

Buffer swim() {
  // Two arm strokes per loop: a rushing swirl of water and a scatter of bubbly drips, written
  // around the loop so that it repeats without a seam.
  constexpr float kLen = 1.6f;
  Noise noise(202);
  Buffer b = silence(kLen);
  for (int stroke = 0; stroke < 2; ++stroke) {
    float start = 0.8f * float(stroke);
    Buffer rush = sweptNoise(0.55f, 350.0f, 1300.0f, 1.3f,
                             [](float t) { return std::pow(std::sin(kPi * std::min(t / 0.55f, 1.0f)), 2.0f); }, noise);
    mixWrapped(b, rush, 0.8f, samplesFor(start));
    Buffer pull = sweptNoise(0.4f, 900.0f, 500.0f, 2.0f, [](float t) { return bell(t, 0.22f, 0.08f); }, noise);
    mixWrapped(b, pull, 0.4f, samplesFor(start + 0.15f));
    for (int d = 0; d < 7; ++d) {
      // A drip: a tiny rising sine chirp, the sound of an air bubble closing.
      float f0 = noise.uniform(600.0f, 1400.0f);
      float dur = 0.04f;
      Buffer drip = silence(dur);
      Osc o(Wave::Sine);
      for (size_t i = 0; i < drip.size(); ++i) {
        float t = timeOf(int(i));
        drip[i] = o.next(f0 * (1.0f + 6.0f * t)) * hit(t, 0.001f, 0.008f);
      }
      mixWrapped(b, drip, noise.uniform(0.08f, 0.22f), samplesFor(start + noise.uniform(0.25f, 0.7f)));
    }
  }
  Biquad hp(Biquad::Mode::HighPass, 120.0f);
  filterLooped(b, hp);
  Biquad lp(Biquad::Mode::LowPass, 5000.0f);
  filterLooped(b, lp);
  return b;
}

Buffer hurt(int variant) {
  Noise noise(303u + unsigned(variant) * 31u);
  static const Formants vowels[] = {{640, 1190, 2390}, {760, 1300, 2500}, {560, 1700, 2450}};
  Formants v = vowels[variant % 3];
  Formants end{v.f1 * 0.85f, v.f2 * 0.9f, v.f3};
  float f0 = 190.0f + 22.0f * float(variant);
  float len = 0.42f + 0.05f * float(variant % 2);
  Buffer b = voice(
      len, [f0](float t) { return glide(f0 * 1.15f, f0 * 0.7f, t, 0.32f); }, v, end,
      [](float t) { return hit(t, 0.018f, 0.11f); }, 0.25f, noise);
  fadeOut(b, 0.03f);
  return b;
}

Buffer death(int variant) {
  Noise noise(404u + unsigned(variant) * 17u);
  float f0 = 165.0f + 25.0f * float(variant);
  float len = 1.4f - 0.2f * float(variant);
  Buffer b = voice(
      len, [f0, len](float t) { return glide(f0, f0 * 0.48f, t, len * 0.85f) * (1.0f + 0.02f * std::sin(kTwoPi * 5.0f * t)); },
      Formants{760, 1250, 2550}, Formants{430, 820, 2400},
      [len](float t) {
        float a = std::min(1.0f, t / 0.05f);
        float fall = t < len * 0.3f ? 1.0f : std::exp(-(t - len * 0.3f) / (len * 0.22f));
        return a * fall;
      },
      0.35f, noise);
  fadeOut(b, 0.05f);
  return b;
}

Buffer heal() {
  // A rising sparkle of chime notes over a soft chord, with a short echo for air.
  Noise noise(505);
  float len = 1.4f;
  Buffer b = silence(len);
  const float notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    float hz = midiToHz(notes[i]);
    Buffer chime = modal({{hz, 0.35f, 1.0f}, {hz * 2.0f, 0.15f, 0.3f}, {hz * 3.01f, 0.07f, 0.12f}}, 1.3f, noise, 0.004f);
    mixInto(b, chime, 0.5f, samplesFor(0.075f * float(i)));
  }
  Buffer pad = silence(len);
  Osc p1(Wave::Triangle), p2(Wave::Triangle);
  for (size_t i = 0; i < pad.size(); ++i) {
    float t = timeOf(int(i));
    pad[i] = (p1.next(midiToHz(72)) + p2.next(midiToHz(79))) * bell(t, 0.45f, 0.3f);
  }
  mixInto(b, pad, 0.12f);
  echo(b, 0.11f, 0.35f, 0.35f);
  b.resize(size_t(samplesFor(len)));
  fadeOut(b, 0.2f);
  return b;
}

Buffer coin() {
  // The classic two-step chime: a short B5, then a ringing E6.
  float len = 0.5f;
  Buffer b = silence(len);
  Osc sq1(Wave::Square), sine1(Wave::Sine), sq2(Wave::Square), sine2(Wave::Sine);
  float first = midiToHz(83), second = midiToHz(88);
  constexpr float kSplit = 0.07f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // The first note is let go over 5 ms as the second strikes: no click at the change.
    float env1 = std::min(1.0f, t / 0.002f) * 0.85f * std::clamp((kSplit + 0.005f - t) / 0.005f, 0.0f, 1.0f);
    float env2 = hit(t - kSplit, 0.002f, 0.16f);
    float v1 = env1 > 0 ? (0.45f * sq1.next(first) + 0.55f * sine1.next(first)) * env1 : 0.0f;
    float v2 = env2 > 0 ? (0.45f * sq2.next(second) + 0.55f * sine2.next(second)) * env2 : 0.0f;
    b[i] = v1 + v2;
  }
  OnePole lp(OnePole::Mode::LowPass, 9000.0f);
  filter(b, lp);
  fadeOut(b, 0.02f);
  return b;
}

Buffer pickup() {
  // A quick upward "bloop" with a rustle of handling.
  Noise noise(606);
  float len = 0.26f;
  Buffer b = silence(len);
  Osc o(Wave::Sine), o2(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float hz = glide(380.0f, 1150.0f, t, 0.09f);
    b[i] = (o.next(hz) + 0.25f * o2.next(hz * 2.0f)) * hit(t, 0.003f, 0.055f);
  }
  mixInto(b, sweptNoise(0.12f, 3500.0f, 2500.0f, 1.0f, [](float t) { return hit(t, 0.005f, 0.03f); }, noise), 0.25f);
  fadeOut(b, 0.02f);
  return b;
}

}  // namespace Clips::recipes
