// Voices of the city's people: an alarmed shout for enemies that notice the hero, and murmured
// speech for civilians (short lines and one long speech), made of vowel-like syllables.
#include <algorithm>
#include <cmath>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/SynthShapes.h"

namespace Clips::recipes {
using namespace eng::synth;

namespace {

const Formants kVowels[] = {{730, 1090, 2440}, {530, 1840, 2480}, {300, 2200, 3000}, {570, 840, 2410}, {440, 1020, 2240}};

// One spoken syllable of `seconds` at base pitch `f0`, its pitch rising or falling a little.
Buffer syllable(float seconds, float f0, float slide, int vowel, int next, Noise& noise) {
  Formants a = kVowels[vowel % 5], b = kVowels[next % 5];
  return voice(
      seconds, [f0, slide, seconds](float t) { return glide(f0, f0 * slide, t, seconds); }, a, b,
      [seconds](float t) {
        float in = std::min(1.0f, t / 0.03f), out = std::min(1.0f, (seconds - t) / 0.05f);
        return std::max(0.0f, in * out);
      },
      0.2f, noise);
}

Buffer speech(float seconds, float f0, unsigned seed) {
  Noise noise(seed);
  Buffer b = silence(seconds);
  float t = 0.05f;
  int v = int(seed % 5);
  while (t < seconds - 0.3f) {
    float len = noise.uniform(0.11f, 0.24f);
    int next = (v + 1 + int(noise.uniform(0.0f, 3.99f))) % 5;
    float pitch = f0 * noise.uniform(0.9f, 1.15f);
    mixInto(b, syllable(len, pitch, noise.uniform(0.85f, 1.1f), v, next, noise), 0.8f, samplesFor(t));
    v = next;
    t += len + noise.uniform(0.02f, 0.07f);
    if (noise.uniform(0.0f, 1.0f) < 0.15f) t += noise.uniform(0.15f, 0.35f);  // a breath between words
  }
  fadeOut(b, 0.05f);
  return b;
}

}  // namespace

Buffer voiceAlert(int variant) {
  // "Hey!" / "Oi!": a short rising then falling shout.
  Noise noise(505u + unsigned(variant) * 13u);
  float f0 = 210.0f + 30.0f * float(variant);
  Buffer b = voice(
      0.45f, [f0](float t) { return t < 0.12f ? glide(f0, f0 * 1.3f, t, 0.12f) : glide(f0 * 1.3f, f0 * 0.8f, t - 0.12f, 0.3f); },
      variant ? Formants{570, 840, 2410} : Formants{530, 1840, 2480}, Formants{300, 2200, 3000},
      [](float t) { return hit(t, 0.02f, 0.2f); }, 0.3f, noise);
  fadeOut(b, 0.03f);
  return b;
}

Buffer voiceTalk(int variant) { return speech(1.6f + 0.3f * float(variant), 150.0f + 45.0f * float(variant), 606u + unsigned(variant)); }

Buffer voiceLong() { return speech(10.0f, 170.0f, 707u); }

}  // namespace Clips::recipes
