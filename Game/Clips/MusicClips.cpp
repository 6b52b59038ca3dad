// Interface sounds and music: the objective fanfare, the menu click and the menu music loop.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

namespace {

// A brass-like note: two slightly detuned saws through a low-pass that opens with the attack.
Buffer brass(float hz, float hold, float vibratoFrom = 10.0f) {
  Adsr env{0.02f, 0.12f, 0.7f, 0.18f};
  Buffer b = silence(env.length(hold));
  Osc a(Wave::Saw), c(Wave::Saw), vib(Wave::Sine);
  Biquad lp(Biquad::Mode::LowPass, 1000.0f, 1.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float e = env.at(t, hold);
    float v = t > vibratoFrom ? 1.0f + 0.004f * vib.next(5.5f) * std::min(1.0f, (t - vibratoFrom) / 0.2f) : 1.0f;
    if (i % 16 == 0) lp.setFrequency(500.0f + 3500.0f * e);
    b[i] = lp.process(0.5f * a.next(hz * v) + 0.5f * c.next(hz * v * 1.004f)) * e;
  }
  return b;
}

}  // namespace

Buffer objectiveDone() {
  Noise noise(1001);
  constexpr float kLen = 1.9f;
  Buffer b = silence(kLen);
  // Pick-up notes G4 C5 E5, then a held C major chord with G5 on top.
  const float run[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) mixInto(b, brass(midiToHz(run[i]), 0.1f), 0.35f, samplesFor(0.13f * float(i)));
  int chordAt = samplesFor(0.39f);
  for (float note : {60.0f, 72.0f, 76.0f, 79.0f}) mixInto(b, brass(midiToHz(note), 0.95f, 0.25f), 0.28f, chordAt);
  // A timpani-like hit and a cymbal shimmer on the chord.
  mixInto(b, thump(110.0f, 85.0f, 0.25f, 0.2f, 400.0f, 0.8f, noise), 0.35f, chordAt);
  Biquad hp(Biquad::Mode::HighPass, 6000.0f, 0.7f);
  Buffer cym = silence(1.2f);
  for (size_t i = 0; i < cym.size(); ++i) cym[i] = hp.process(noise.white()) * hit(timeOf(int(i)), 0.002f, 0.35f);
  fadeOut(cym, 0.3f);
  mixInto(b, cym, 0.06f, chordAt);
  echo(b, 0.15f, 0.25f, 0.25f);
  b.resize(size_t(samplesFor(kLen)));
  fadeOut(b, 0.25f);
  return b;
}

Buffer menuClick() {
  Noise noise(1002);
  constexpr float kLen = 0.06f;
  Buffer b = modal({{1500.0f, 0.008f, 1.0f}, {3100.0f, 0.004f, 0.35f}}, kLen, noise, 0.0005f);
  mixInto(b, tick(0.0008f, 3000.0f, 0.01f, noise), 0.3f);
  b.resize(size_t(samplesFor(kLen)));
  fadeOut(b, 0.01f);
  return b;
}

namespace {

constexpr float kBpm = 96.0f;
constexpr float kBeat = 60.0f / kBpm;  // 0.625 s
constexpr int kBars = 12;               // 12 bars of 4/4: exactly 30 s

struct Note {
  float beat;    // start, in beats from the loop start
  float length;  // beats
  float midi;
};

int at(float beat) { return int(std::lround(double(beat) * kBeat * kRate)); }

Buffer padNote(float hz, float seconds) {
  Adsr env{0.35f, 0.4f, 0.8f, 0.5f};
  Buffer b = silence(env.length(seconds));
  Osc a(Wave::Saw), c(Wave::Saw);
  Biquad lp(Biquad::Mode::LowPass, 1100.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    b[i] = lp.process(a.next(hz * 0.997f) + c.next(hz * 1.003f)) * env.at(t, seconds);
  }
  return b;
}

Buffer bassNote(float hz, float seconds) {
  Buffer b = silence(seconds + 0.08f);
  Osc tri(Wave::Triangle), sub(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float env = hit(t, 0.004f, 0.22f) * 0.6f + 0.4f * (t < 0.004f ? t / 0.004f : 1.0f);
    if (t > seconds) env *= std::max(0.0f, 1.0f - (t - seconds) / 0.08f);
    b[i] = (0.7f * tri.next(hz) + 0.5f * sub.next(hz)) * env;
  }
  return b;
}

Buffer arpNote(float hz) {
  Buffer b = silence(0.3f);
  Osc sq(Wave::Square);
  sq.pulseWidth = 0.25f;
  Biquad lp(Biquad::Mode::LowPass, 2800.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    b[i] = lp.process(sq.next(hz)) * hit(t, 0.003f, 0.09f);
  }
  return b;
}

Buffer leadNote(float hz, float seconds) {
  Adsr env{0.03f, 0.15f, 0.75f, 0.25f};
  Buffer b = silence(env.length(seconds));
  Osc tri(Wave::Triangle), sine(Wave::Sine);
  float v = 1.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // Vibrato creeps in over the first 0.3 s (updated every 32 samples: it is slow).
    if (i % 32 == 0) v = 1.0f + 0.005f * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t / 0.3f);
    b[i] = (0.6f * tri.next(hz * v) + 0.45f * sine.next(hz * v)) * env.at(t, seconds);
  }
  return b;
}

Buffer kick() {
  Buffer b = silence(0.35f);
  Osc o(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    b[i] = o.next(glide(150.0f, 48.0f, t, 0.06f)) * hit(t, 0.001f, 0.12f);
  }
  return b;
}

Buffer snare(Noise& noise) {
  Buffer b = silence(0.25f);
  Biquad hp(Biquad::Mode::HighPass, 1200.0f, 0.7f);
  Osc tone(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    b[i] = hp.process(noise.white()) * hit(t, 0.001f, 0.07f) + 0.6f * tone.next(glide(220.0f, 180.0f, t, 0.03f)) * hit(t, 0.001f, 0.04f);
  }
  return b;
}

Buffer hat(Noise& noise, float tau) {
  Buffer b = silence(tau * 6.0f);
  Biquad hp(Biquad::Mode::HighPass, 7500.0f, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) b[i] = hp.process(noise.white()) * hit(timeOf(int(i)), 0.0005f, tau);
  return b;
}

// The loop repeats chords, drum hits and arpeggio notes many times: each distinct note is
// rendered once and reused (this is most of the start-up cost saved).
class NoteCache {
public:
  const Buffer& get(int kind, float midi, float seconds, const std::function<Buffer()>& make) {
    auto key = std::make_tuple(kind, int(std::lround(midi * 100)), int(std::lround(seconds * 1000)));
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, make()).first;
    return it->second;
  }

private:
  std::map<std::tuple<int, int, int>, Buffer> notes_;
};

}  // namespace

Buffer menuMusic() {
  // 96 bpm, 12 bars: an intro groove (pad, bass, hats), then drums and an arpeggio with a soft
  // melody, then a bridge with the melody up front; the last bar leads back into the first.
  Noise noise(1003);
  Buffer mix = silence(float(kBars) * 4.0f * kBeat);
  struct Chord {
    float root;              // bass note (midi)
    float tones[3];          // pad voicing (midi)
  };
  const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}};
  const Chord bars[kBars] = {C, G, Am, F, C, G, Am, F, F, G, Am, G};

  // Dry parts go straight into the mix; the arpeggio and the lead share a buffer for their echo.
  Buffer& mixPad = mix;
  Buffer& mixBass = mix;
  Buffer& mixDrums = mix;
  Buffer melodic(mix.size(), 0.0f);
  Buffer& mixArp = melodic;
  Buffer& mixLead = melodic;
  enum { kPad, kBass, kArp, kLead, kKick, kSnare, kHat };
  NoteCache cache;
  // A few takes of each noisy drum, so that repeats are not identical.
  auto drum = [&](int kind, int take, float tau) -> const Buffer& {
    return cache.get(kind, float(take), tau, [&] { return kind == kSnare ? snare(noise) : hat(noise, tau); });
  };
  const Buffer& kickHit = cache.get(kKick, 0, 0, kick);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& ch = bars[bar];
    float b0 = float(bar) * 4.0f;
    float padLen = 4.0f * kBeat - 0.1f;
    for (float tone : ch.tones)
      mixWrapped(mixPad, cache.get(kPad, tone, padLen, [&] { return padNote(midiToHz(tone), padLen); }), 0.1f, at(b0));
    // Bass: root on the beat, the octave on the off-beats of 2 and 4.
    const Note bassLine[] = {{0, 1, 0}, {1.5f, 0.5f, 12}, {2, 1, 0}, {3, 0.5f, 7}, {3.5f, 0.5f, 12}};
    for (const Note& n : bassLine) {
      float note = ch.root + n.midi, len = n.length * kBeat * 0.9f;
      mixWrapped(mixBass, cache.get(kBass, note, len, [&] { return bassNote(midiToHz(note), len); }), 0.32f,
                 at(b0 + n.beat));
    }
    // Arpeggio in sixteenths from bar 5 on.
    if (bar >= 4) {
      const float pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int s = 0; s < 16; ++s) {
        float note = ch.tones[int(pattern[s % 8])] + 12.0f;
        mixWrapped(mixArp, cache.get(kArp, note, 0, [&] { return arpNote(midiToHz(note)); }), s % 4 == 0 ? 0.09f : 0.06f,
                   at(b0 + 0.25f * float(s)));
      }
    }
    // Drums: hats all along, kick and snare from bar 5, a snare fill into the loop point.
    for (int e = 0; e < 8; ++e) {
      bool open = e == 7 && bar % 2 == 1;
      mixWrapped(mixDrums, drum(kHat, (bar + e) % 4, open ? 0.09f : 0.02f), e % 2 ? 0.05f : 0.08f,
                 at(b0 + 0.5f * float(e)));
    }
    if (bar >= 4) {
      for (float k : {0.0f, 2.0f, 2.5f}) mixWrapped(mixDrums, kickHit, 0.55f, at(b0 + k));
      for (float s : {1.0f, 3.0f}) mixWrapped(mixDrums, drum(kSnare, (bar + int(s)) % 3, 0), 0.28f, at(b0 + s));
      if (bar == kBars - 1)
        for (float s : {3.25f, 3.5f, 3.75f}) mixWrapped(mixDrums, drum(kSnare, int(s * 4) % 3, 0), 0.18f, at(b0 + s));
    } else {
      mixWrapped(mixDrums, kickHit, 0.35f, at(b0));
    }
  }
  // Melody: quiet in bars 5-8, up front in the bridge (bars 9-12).
  const Note verse[] = {{16, 1, 67}, {17, 1, 72}, {18, 1.5f, 76}, {19.5f, 0.5f, 74}, {20, 1, 74}, {21, 1, 71},
                        {22, 2, 67}, {24, 1, 69}, {25, 1, 72}, {26, 1, 76}, {27, 1, 79}, {28, 2, 77},
                        {30, 1, 76}, {31, 1, 72}};
  const Note bridge[] = {{32, 1, 72}, {33, 0.5f, 74}, {33.5f, 0.5f, 76}, {34, 1, 77}, {35, 0.5f, 76},
                         {35.5f, 0.5f, 74}, {36, 1.5f, 74}, {37.5f, 0.5f, 71}, {38, 1, 67}, {39, 1, 74},
                         {40, 1, 76}, {41, 0.5f, 72}, {41.5f, 0.5f, 69}, {42, 1, 72}, {43, 1, 76},
                         {44, 2, 74}, {46, 1, 71}, {47, 1, 67}};
  auto lead = [&](const Note& n) -> const Buffer& {
    float len = n.length * kBeat * 0.9f;
    return cache.get(kLead, n.midi, len, [&] { return leadNote(midiToHz(n.midi), len); });
  };
  for (const Note& n : verse) mixWrapped(mixLead, lead(n), 0.1f, at(n.beat));
  for (const Note& n : bridge) mixWrapped(mixLead, lead(n), 0.17f, at(n.beat));

  // A touch of echo on the arpeggio and lead, dotted-eighth apart, around the loop.
  int d = at(0.75f);
  for (int pass = 0; pass < 3; ++pass) {
    float g = 0.3f * std::pow(0.45f, float(pass));
    mixWrapped(mix, melodic, g, d * (pass + 1));
  }
  mixInto(mix, melodic, 1.0f);
  saturate(mix, 1.2f);
  Biquad hp(Biquad::Mode::HighPass, 30.0f, 0.7f);
  filterLooped(mix, hp);
  return mix;
}

}  // namespace Clips::recipes
