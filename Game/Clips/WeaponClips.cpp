// Weapons: the bat's swing and impact, drawing and holstering, shots, the empty click, reloading.
#include <algorithm>
#include <cmath>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

namespace {

// Every field is a float and both callers fill the struct by position, so a changed field order
// still compiles but gives a different shot. Times are in seconds, cutoffs and thump pitches in
// Hz.
struct ShotShape {
  float crackTau, bodyTau, bodyCutoff, thumpHi, thumpLo, thumpTau, tailTau, tailAmp, length;
};

// A gunshot: a full-band crack, the body of the blast, a chest thump and the room answering.
Buffer gunshot(const ShotShape& s, Noise& noise) {
  Buffer b = silence(s.length);
  Biquad body(Biquad::Mode::LowPass, s.bodyCutoff, 0.7f);
  Biquad tailLp(Biquad::Mode::LowPass, 1400.0f, 0.7f);
  Osc thumpOsc(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // One white sample per step feeds both the crack and the low-passed body, so the two layers
    // stay aligned as one blast. The tail draws its own pink noise.
    float w = noise.white();
    float crack = w * hit(t, 0.0001f, s.crackTau);
    float bodyN = body.process(w) * 1.6f * hit(t, 0.0003f, s.bodyTau);
    // The pitch drop is spread over 1.5 times thumpTau, which for the pistol is 0.0825 s from 160
    // to 45 Hz.
    float th = thumpOsc.next(glide(s.thumpHi, s.thumpLo, t, s.thumpTau * 1.5f)) * hit(t, 0.0005f, s.thumpTau);
    // The tail climbs linearly for 8 ms and then decays. Both branches give 1 at t = 0.008, so
    // there is no step where they meet.
    float tail = tailLp.process(noise.pink()) * s.tailAmp * (t < 0.008f ? t / 0.008f : std::exp(-(t - 0.008f) / s.tailTau));
    b[i] = crack + bodyN + 0.9f * th + tail;
  }
  // The first wall answers a few tens of milliseconds later.
  Buffer slap(b.begin(), b.begin() + std::min<long>(long(b.size()), samplesFor(0.05f)));
  // The echo works on a copy of the first 50 ms, taken before anything is mixed back. It is dulled
  // and faded at both ends, because a slice cut out of a loud sound would click at its edges.
  OnePole dull(OnePole::Mode::LowPass, 2500.0f);
  filter(slap, dull);
  fadeIn(slap, 0.002f);
  fadeOut(slap, 0.04f);
  mixInto(b, slap, 0.25f, samplesFor(0.075f));
  // The length is set back to exactly s.length before the fade, so the fade ends on the clip's
  // last sample even if mixing changed the size.
  b.resize(size_t(samplesFor(s.length)));
  fadeOut(b, 0.05f);
  return b;
}

// A metal-on-metal scrape, the sound of a slide or a holster edge.
Buffer scrape(float seconds, float f0, float f1, Noise& noise) {
  // The envelope is zero at the start and one at the midpoint, so a scrape swells in without a
  // click. In a 0.16 s scrape, t = 0.04 gives about 0.59. The duration must be above zero because
  // it is a divisor.
  return sweptNoise(seconds, f0, f1, 3.0f, [seconds](float t) { return std::pow(std::sin(kPi * t / seconds), 1.5f); },
                    noise);
}

// Pitch scales the three ringing modes and the thump's first frequency, but not its 160 Hz one.
// Weight scales the thump alone. With pitch 1.5 the modes sit at 2475, 4395 and 7065 Hz.
Buffer clack(Noise& noise, float pitch, float weight) {
  Buffer b = modal({{1650 * pitch, 0.014f, 0.9f}, {2930 * pitch, 0.01f, 0.7f}, {4710 * pitch, 0.006f, 0.5f}}, 0.12f,
                   noise);
  mixInto(b, thump(260.0f * pitch, 160.0f, 0.015f, 0.3f, 2000.0f, 0.08f, noise), weight);
  mixInto(b, tick(0.001f, 2500.0f, 0.01f, noise), 0.5f);
  return b;
}

}  // namespace

// One bell value drives both filter frequency and loudness, so the swing is brightest where it is
// loudest, at 45% of its length. Variant 0 lasts 0.38 s and peaks at 0.171 s.
Buffer batWhoosh(int variant) {
  Noise noise(801u + unsigned(variant) * 13u);
  float len = 0.38f + 0.06f * float(variant);
  float peakAt = len * 0.45f;
  float top = 2300.0f + 400.0f * float(variant);
  Buffer b = silence(len);
  Biquad bp(Biquad::Mode::BandPass, 500.0f, 1.4f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float e = bell(t, peakAt, len * 0.17f);
    // The filter is retuned on every 16th sample to spare the work of doing it each time. Sample 0
    // is included, so the 500 Hz given at construction is replaced before any noise passes
    // through.
    if (i % 16 == 0) bp.setFrequency(400.0f + top * e);
    b[i] = bp.process(noise.white()) * std::pow(e, 1.3f);
  }
  return b;
}

Buffer batHit() {
  Noise noise(802);
  Buffer b = thump(115.0f, 60.0f, 0.04f, 0.6f, 1500.0f, 0.35f, noise);
  mixInto(b, modal({{520, 0.03f, 0.7f}, {1340, 0.018f, 0.5f}, {2450, 0.01f, 0.35f}}, 0.35f, noise), 0.8f);
  fadeOut(b, 0.03f);
  return b;
}

Buffer weaponDraw() {
  Noise noise(803);
  float len = 0.42f;
  Buffer b = silence(len);
  mixInto(b, scrape(0.16f, 1500.0f, 4800.0f, noise), 0.6f);
  // The clack starts at 0.16 s, exactly when the rising scrape ends, so the movement seems to stop
  // against something.
  mixInto(b, clack(noise, 1.5f, 0.3f), 0.8f, samplesFor(0.16f));
  mixInto(b, modal({{3100, 0.006f, 0.7f}, {5200, 0.004f, 0.5f}}, 0.05f, noise), 0.4f, samplesFor(0.23f));
  fadeOut(b, 0.03f);
  return b;
}

Buffer weaponHolster() {
  Noise noise(804);
  float len = 0.42f;
  Buffer b = silence(len);
  // The sweep falls here where the draw's rises, and the pat follows at 0.19 s as the scrape
  // finishes.
  mixInto(b, scrape(0.19f, 4200.0f, 1300.0f, noise), 0.45f);
  // Leather: a soft, dull pat.
  mixInto(b, thump(170.0f, 100.0f, 0.025f, 0.6f, 800.0f, 0.2f, noise), 0.7f, samplesFor(0.19f));
  mixInto(b, modal({{2300, 0.006f, 0.6f}, {3900, 0.004f, 0.4f}}, 0.05f, noise), 0.25f, samplesFor(0.205f));
  fadeOut(b, 0.03f);
  return b;
}

Buffer gunshotPistol() {
  Noise noise(805);
  return gunshot({0.010f, 0.045f, 2600.0f, 160.0f, 45.0f, 0.055f, 0.22f, 0.3f, 0.8f}, noise);
}

Buffer gunshotUzi() {
  Noise noise(806);
  Buffer b = gunshot({0.006f, 0.022f, 3800.0f, 210.0f, 75.0f, 0.028f, 0.1f, 0.2f, 0.32f}, noise);
  // A faint metallic ring 30 ms into the shot sets the Uzi apart from the pistol, along with a
  // blast of 0.32 s instead of 0.8 s.
  mixInto(b, modal({{3100, 0.004f, 0.6f}, {5300, 0.003f, 0.4f}}, 0.03f, noise), 0.15f, samplesFor(0.03f));
  return b;
}

Buffer dryClick() {
  Noise noise(807);
  float len = 0.14f;
  Buffer b = silence(len);
  // Trigger, then the hammer falling on nothing.
  mixInto(b, modal({{3200, 0.003f, 0.8f}, {5100, 0.002f, 0.5f}, {7400, 0.0015f, 0.4f}}, 0.03f, noise), 0.7f);
  mixInto(b, tick(0.0008f, 4000.0f, 0.01f, noise), 0.5f);
  // The second click comes 45 ms after the first, with lower modes and more gain, so the ear hears
  // two separate parts.
  mixInto(b, modal({{2100, 0.004f, 0.8f}, {3700, 0.003f, 0.5f}}, 0.04f, noise), 0.9f, samplesFor(0.045f));
  mixInto(b, tick(0.001f, 2500.0f, 0.01f, noise), 0.6f, samplesFor(0.045f));
  fadeOut(b, 0.02f);
  return b;
}

Buffer reload() {
  Noise noise(808);
  float len = 1.35f;
  Buffer b = silence(len);
  // Magazine released and slid out...
  mixInto(b, modal({{2500, 0.005f, 0.8f}, {4000, 0.004f, 0.5f}}, 0.04f, noise), 0.5f);
  mixInto(b, scrape(0.2f, 2600.0f, 1500.0f, noise), 0.35f, samplesFor(0.04f));
  // ...the new one pushed in and seated...
  mixInto(b, scrape(0.1f, 1400.0f, 2600.0f, noise), 0.35f, samplesFor(0.45f));
  // Each clack is timed from the scrape before it: this one begins at 0.55 s, when the scrape
  // started at 0.45 s has run its 0.1 s. Move them together.
  mixInto(b, clack(noise, 1.0f, 0.8f), 0.9f, samplesFor(0.55f));
  // ...the slide pulled back and let go.
  mixInto(b, scrape(0.1f, 2200.0f, 3600.0f, noise), 0.4f, samplesFor(0.95f));
  mixInto(b, modal({{3100, 0.006f, 0.8f}, {5300, 0.004f, 0.5f}}, 0.05f, noise), 0.5f, samplesFor(1.05f));
  mixInto(b, clack(noise, 1.3f, 0.5f), 0.8f, samplesFor(1.15f));
  b.resize(size_t(samplesFor(len)));
  fadeOut(b, 0.03f);
  return b;
}

}  // namespace Clips::recipes
