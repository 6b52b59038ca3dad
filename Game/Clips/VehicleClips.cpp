// Engines (seamless loops: every periodic part fits a whole number of cycles into the loop and
// every filter runs around it), the horn, the missile, explosions, splashes and rain.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

namespace {

struct Resonance {
  float hz, q, gain;
};

struct EngineShape {
  float loopSeconds;
  float cycleHz;                 // one engine cycle (all cylinders once)
  std::vector<float> offsets;    // firing times within a cycle, 0..1
  std::vector<float> strengths;  // per cylinder: uneven cylinders give the lumpy beat
  float jitter;                  // random spread of each firing's strength
  float pulseCutoff;             // how sharp a pressure pulse is (higher = raspier)
  float dryCutoff, dryGain;
  std::vector<Resonance> resonances;
  float noiseAmount, noiseCutoff;
};

// Firing pulses at exact (fractional) times, shaped by the exhaust's resonances: a harmonic
// drone whose every partial is a multiple of the loop's repeat rate.
Buffer pulseEngine(const EngineShape& s, Noise& noise) {
  Buffer excite = silence(s.loopSeconds);
  size_t n = excite.size();
  int cycles = std::max(1, int(std::lround(s.cycleHz * s.loopSeconds)));
  double period = double(n) / double(cycles);
  for (int c = 0; c < cycles; ++c)
    for (size_t k = 0; k < s.offsets.size(); ++k)
      addImpulseWrapped(excite, (double(c) + s.offsets[k]) * period,
                        s.strengths[k] * (1.0f + s.jitter * noise.white()));
  // A pressure pulse rises over a fraction of a millisecond: a bare impulse would click.
  Biquad soften1(Biquad::Mode::LowPass, s.pulseCutoff, 0.7f), soften2(Biquad::Mode::LowPass, s.pulseCutoff, 0.7f);
  filterLooped(excite, soften1);
  filterLooped(excite, soften2);
  Buffer out(n, 0.0f);
  {
    Buffer dry = excite;
    Biquad lp1(Biquad::Mode::LowPass, s.dryCutoff, 0.9f), lp2(Biquad::Mode::LowPass, s.dryCutoff, 0.6f);
    filterLooped(dry, lp1);
    filterLooped(dry, lp2);
    mixInto(out, dry, s.dryGain);
  }
  for (const Resonance& r : s.resonances) {
    Buffer wet = excite;
    Biquad bp(Biquad::Mode::BandPass, r.hz, r.q);
    filterLooped(wet, bp);
    mixInto(out, wet, r.gain);
  }
  // Breath of the intake and exhaust: noise pumped by the firings.
  Buffer pump = excite;
  for (float& v : pump) v = std::abs(v);
  OnePole follow(OnePole::Mode::LowPass, s.cycleHz * 4.0f);
  filterLooped(pump, follow);
  float pumpPeak = std::max(peak(pump), 1e-6f);
  Buffer hiss(n);
  for (float& v : hiss) v = noise.pink();
  Biquad nlp(Biquad::Mode::LowPass, s.noiseCutoff, 0.7f);
  filterLooped(hiss, nlp);
  float outRms = std::max(rms(out), 1e-6f);
  for (size_t i = 0; i < n; ++i) out[i] += hiss[i] * (0.4f + 0.6f * pump[i] / pumpPeak) * s.noiseAmount * outRms * 4.0f;
  // No DC: it would thump when the loop starts and stops.
  Biquad hp(Biquad::Mode::HighPass, 25.0f, 0.7f);
  filterLooped(out, hp);
  return out;
}

// A looped noise bed: `make()` draws each sample, the filter runs around the loop.
template <class Draw, class Filter>
Buffer loopedNoise(float seconds, Draw make, Filter& f) {
  Buffer b = silence(seconds);
  for (float& v : b) v = make();
  filterLooped(b, f);
  return b;
}

}  // namespace

Buffer engineCar() {
  Noise noise(901);
  // Four cylinders at 44 firings a second (a relaxed cruise at pitch 1).
  return pulseEngine({2.0f, 11.0f, {0.0f, 0.25f, 0.5f, 0.75f}, {1.0f, 0.82f, 0.94f, 0.86f}, 0.05f, 1200.0f, 420.0f, 1.0f,
                      {{110.0f, 2.0f, 0.9f}, {360.0f, 3.0f, 0.45f}, {950.0f, 4.0f, 0.12f}}, 0.05f, 1800.0f},
                     noise);
}

Buffer engineBike() {
  Noise noise(902);
  // An uneven twin: two firings close together, then a gap; raspier and higher than the car.
  return pulseEngine({1.0f, 32.0f, {0.0f, 0.42f}, {1.0f, 0.8f}, 0.08f, 2600.0f, 900.0f, 0.8f,
                      {{230.0f, 2.5f, 0.8f}, {780.0f, 3.5f, 0.45f}, {2100.0f, 3.0f, 0.15f}}, 0.1f, 3000.0f},
                     noise);
}

Buffer engineBoat() {
  Noise noise(903);
  // An outboard two-stroke buzz...
  Buffer b = pulseEngine({2.0f, 78.0f, {0.0f}, {1.0f}, 0.06f, 2000.0f, 700.0f, 0.8f,
                          {{180.0f, 2.0f, 0.6f}, {420.0f, 4.0f, 0.5f}, {1250.0f, 3.0f, 0.2f}}, 0.06f, 2500.0f},
                         noise);
  normalize(b, 0.7f);
  // ...over the water slapping the hull (its swell fits the loop: 1 and 1.5 cycles a second).
  Biquad lp(Biquad::Mode::LowPass, 380.0f, 0.8f);
  Buffer water = loopedNoise(2.0f, [&] { return noise.brown(); }, lp);
  normalize(water, 1.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float swell = 0.6f + 0.25f * std::sin(kTwoPi * 1.0f * t) + 0.15f * std::sin(kTwoPi * 1.5f * t + 1.0f);
    b[i] += water[i] * 0.35f * swell;
  }
  return b;
}

Buffer engineHeli() {
  Noise noise(904);
  constexpr float kLoop = 2.0f;
  constexpr int kBlades = 13;  // 6.5 blade passes a second
  Buffer b = silence(kLoop);
  // Main rotor: a deep "thwop" at each blade pass.
  for (int k = 0; k < kBlades; ++k) {
    Buffer slap = silence(0.16f);
    Biquad lp(Biquad::Mode::LowPass, 420.0f, 1.0f);
    Osc low(Wave::Sine);
    for (size_t i = 0; i < slap.size(); ++i) {
      float t = timeOf(int(i));
      slap[i] = (lp.process(noise.white()) * 1.4f + 0.8f * low.next(glide(75.0f, 50.0f, t, 0.08f))) *
                hit(t, 0.008f, 0.04f);
    }
    mixWrapped(b, slap, 1.0f, int(std::lround(double(k) * double(b.size()) / kBlades)));
  }
  // Tail rotor and gearbox: a faster buzz.
  Buffer tail = silence(kLoop);
  for (int c = 0; c < 66; ++c) addImpulseWrapped(tail, double(c) * double(tail.size()) / 66.0, 1.0f);
  Biquad soften(Biquad::Mode::LowPass, 1500.0f, 0.7f);
  filterLooped(tail, soften);
  Biquad tb(Biquad::Mode::BandPass, 150.0f, 2.0f), tb2(Biquad::Mode::BandPass, 620.0f, 3.0f);
  Buffer tail2 = tail;
  filterLooped(tail, tb);
  filterLooped(tail2, tb2);
  normalize(b, 0.8f);
  mixInto(b, tail, 0.9f);
  mixInto(b, tail2, 0.3f);
  // Turbine whine and the rotor wash, pulsing with the blades.
  Biquad wl(Biquad::Mode::LowPass, 900.0f, 0.7f);
  Buffer wash = loopedNoise(kLoop, [&] { return noise.pink(); }, wl);
  normalize(wash, 1.0f);
  Osc w1(Wave::Sine), w2(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float pulse = 0.6f + 0.4f * std::cos(kTwoPi * 6.5f * t);
    b[i] += wash[i] * 0.18f * pulse + 0.025f * w1.next(1100.0f) + 0.012f * w2.next(2200.0f);
  }
  Biquad hp(Biquad::Mode::HighPass, 30.0f);
  filterLooped(b, hp);
  return b;
}

Buffer enginePlane() {
  Noise noise(905);
  constexpr float kLoop = 3.0f;
  // Jet roar: pink noise for the blast, brown for the rumble, white for the hiss...
  Biquad roarLp(Biquad::Mode::LowPass, 1500.0f, 0.7f);
  Buffer b = loopedNoise(kLoop, [&] { return noise.pink(); }, roarLp);
  Biquad rumbleLp(Biquad::Mode::LowPass, 220.0f, 0.7f);
  Buffer rumble = loopedNoise(kLoop, [&] { return noise.brown(); }, rumbleLp);
  Biquad hissHp(Biquad::Mode::HighPass, 5000.0f, 0.7f);
  Buffer hiss = loopedNoise(kLoop, [&] { return noise.white(); }, hissHp);
  normalize(b, 1.0f);
  normalize(rumble, 1.0f);
  normalize(hiss, 1.0f);
  mixInto(b, rumble, 0.6f);
  mixInto(b, hiss, 0.05f);
  // ...and the tones of the fan and the turbine, which follow the pitch setting.
  Osc fan1(Wave::Sine), fan2(Wave::Sine), fan3(Wave::Sine), whine(Wave::Sine), whine2(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float breathe = 1.0f + 0.1f * std::sin(kTwoPi * t / kLoop);
    b[i] = b[i] * breathe + 0.22f * fan1.next(190.0f) + 0.12f * fan2.next(380.0f) + 0.06f * fan3.next(570.0f) +
           0.07f * whine.next(2400.0f) + 0.03f * whine2.next(3600.0f);
  }
  return b;
}

Buffer engineJetStart() {
  Noise noise(906);
  constexpr float kLen = 4.0f, kIgnite = 1.3f;
  Buffer b = silence(kLen);
  Osc w1(Wave::Sine), w2(Wave::Sine), fan(Wave::Sine);
  Biquad roar(Biquad::Mode::LowPass, 150.0f, 0.7f);
  Biquad hiss(Biquad::Mode::HighPass, 4000.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // The turbine spools up: a whine sweeping upwards and settling...
    float spool = 1.0f - std::exp(-t / 1.1f);
    float hz = 180.0f + 2220.0f * spool;
    float whine = (0.3f * w1.next(hz) + 0.1f * w2.next(hz * 1.5f)) * (0.2f + 0.8f * spool);
    float fanTone = 0.2f * fan.next(190.0f * spool + 20.0f) * spool;
    // ...then the fuel lights with a "whoomph" and the roar builds.
    float lit = t < kIgnite ? 0.0f : 1.0f - std::exp(-(t - kIgnite) / 0.5f);
    if (i % 32 == 0) roar.setFrequency(150.0f + 1350.0f * lit);
    float whoomph = bell(t, kIgnite + 0.25f, 0.2f) * 0.8f;
    float blast = roar.process(noise.pink()) * (0.8f * lit + whoomph) * 2.2f + hiss.process(noise.white()) * 0.04f * lit;
    b[i] = whine + fanTone + blast;
  }
  fadeIn(b, 0.05f);
  fadeOut(b, 0.7f);
  return b;
}

Buffer horn() {
  // Two diaphragm horns a little under a minor third apart; whole cycles in one second, so the
  // clip loops for as long as the horn is held.
  constexpr float kLoop = 1.0f;
  Buffer b = silence(kLoop);
  Osc a(Wave::Square), a2(Wave::Saw), c(Wave::Square), c2(Wave::Saw);
  for (float& v : b) v = 0.5f * (a.next(415.0f) + 0.6f * a2.next(415.0f)) + 0.5f * (c.next(494.0f) + 0.6f * c2.next(494.0f));
  scale(b, 0.6f);
  saturate(b, 1.8f);
  Biquad body(Biquad::Mode::BandPass, 1100.0f, 0.6f);
  Buffer bright = b;
  filterLooped(bright, body);
  Biquad lp(Biquad::Mode::LowPass, 3800.0f, 0.7f);
  filterLooped(b, lp);
  mixInto(b, bright, 1.2f);
  return b;
}

Buffer missile() {
  Noise noise(907);
  constexpr float kLen = 2.6f;
  Buffer b = silence(kLen);
  // Launch: the motor's pop...
  mixInto(b, thump(210.0f, 60.0f, 0.035f, 0.9f, 2500.0f, 0.3f, noise), 0.9f);
  // ...then the rocket's roar, falling in pitch and fading as it flies off, with crackle.
  Biquad bp(Biquad::Mode::BandPass, 2600.0f, 0.7f);
  Biquad rumble(Biquad::Mode::LowPass, 300.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    if (i % 16 == 0) bp.setFrequency(glide(2600.0f, 650.0f, t, 2.3f));
    float env = std::min(1.0f, t / 0.04f) / (1.0f + std::pow(t / 0.7f, 1.6f));
    float whoosh = 1.0f + 0.8f * bell(t, 0.45f, 0.2f);
    float crackle = noise.white() > 0.995f - 0.004f * env ? noise.uniform(-1.0f, 1.0f) * 2.0f : 0.0f;
    b[i] += (bp.process(noise.white()) * 1.2f * whoosh + rumble.process(noise.brown()) * 0.8f + crackle * 0.3f) * env;
  }
  fadeOut(b, 0.3f);
  return b;
}

Buffer explosion() {
  Noise noise(908);
  constexpr float kLen = 3.2f;
  Buffer b = silence(kLen);
  Biquad boom(Biquad::Mode::LowPass, 1500.0f, 0.7f);
  Biquad tail(Biquad::Mode::LowPass, 200.0f, 0.7f);
  Osc sub(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    if (i % 32 == 0) boom.setFrequency(glide(3000.0f, 140.0f, t, 0.5f));
    float crack = noise.white() * hit(t, 0.0002f, 0.012f);
    float blast = boom.process(noise.brown()) * 2.4f * hit(t, 0.005f, 0.55f);
    float thud = sub.next(glide(62.0f, 28.0f, t, 0.6f)) * hit(t, 0.003f, 0.35f);
    float rumble = tail.process(noise.brown()) * 1.6f * (t < 0.1f ? t / 0.1f : std::exp(-(t - 0.1f) / 1.1f));
    b[i] = crack + blast + 0.9f * thud + 0.6f * rumble;
  }
  // Debris falling back: small bright knocks, thinning out.
  for (int k = 0; k < 45; ++k) {
    float at = 0.15f + 2.0f * std::pow(noise.uniform(0.0f, 1.0f), 1.8f);
    float strength = 0.35f * std::exp(-at / 1.2f) * noise.uniform(0.3f, 1.0f);
    float hz = noise.uniform(700.0f, 2600.0f);
    Buffer knock = modal({{hz, noise.uniform(0.006f, 0.02f), 1.0f}, {hz * 2.3f, 0.006f, 0.5f}}, 0.12f, noise, 0.0005f);
    mixInto(b, knock, strength * 0.8f, samplesFor(at));
  }
  b.resize(size_t(samplesFor(kLen)));
  fadeOut(b, 0.4f);
  return b;
}

Buffer splash() {
  Noise noise(909);
  constexpr float kLen = 0.9f;
  Buffer b = silence(kLen);
  Biquad slap(Biquad::Mode::BandPass, 1200.0f, 0.8f);
  Biquad body(Biquad::Mode::LowPass, 600.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    b[i] = slap.process(noise.white()) * 1.5f * hit(t, 0.002f, 0.05f) + body.process(noise.brown()) * 1.5f * hit(t, 0.01f, 0.15f);
  }
  for (int d = 0; d < 25; ++d) {
    Buffer drip = silence(0.04f);
    Osc o(Wave::Sine);
    float f0 = noise.uniform(800.0f, 2800.0f);
    for (size_t i = 0; i < drip.size(); ++i) {
      float t = timeOf(int(i));
      drip[i] = o.next(f0 * (1.0f + 5.0f * t)) * hit(t, 0.001f, 0.007f);
    }
    mixInto(b, drip, noise.uniform(0.05f, 0.2f), samplesFor(noise.uniform(0.05f, 0.75f)));
  }
  b.resize(size_t(samplesFor(kLen)));
  fadeOut(b, 0.1f);
  return b;
}

Buffer rain() {
  Noise noise(910);
  constexpr float kLoop = 4.0f;
  // A bed of hiss with the low end taken out, and many small drops written around the loop.
  OnePole hp(OnePole::Mode::HighPass, 500.0f);
  Buffer b = loopedNoise(kLoop, [&] { return noise.pink(); }, hp);
  Biquad lp(Biquad::Mode::LowPass, 7000.0f, 0.7f);
  filterLooped(b, lp);
  normalize(b, 0.35f);
  for (int k = 0; k < 700; ++k) {
    float hz = noise.uniform(1800.0f, 7000.0f);
    Buffer drop = modal({{hz, noise.uniform(0.0015f, 0.004f), 1.0f}}, 0.03f, noise, 0.0003f);
    mixWrapped(b, drop, noise.uniform(0.03f, 0.18f), noise.below(int(b.size())));
  }
  for (int k = 0; k < 40; ++k) {
    Buffer plop = modal({{noise.uniform(900.0f, 1800.0f), 0.006f, 1.0f}}, 0.04f, noise, 0.0005f);
    mixWrapped(b, plop, noise.uniform(0.1f, 0.25f), noise.below(int(b.size())));
  }
  return b;
}

}  // namespace Clips::recipes
