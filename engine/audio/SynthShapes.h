#pragma once
// Reusable sound shapes built from the synth blocks: struck parts, impacts, clicks and swept
// noise. The game's clips are assembled from these.
#include <functional>
#include <initializer_list>

#include "engine/audio/Synth.h"

namespace eng::synth {

struct Partial {
  float hz;
  float tau;  // decay time constant, s
  float amp;
};

// A struck part (metal, wood): decaying sine partials, random start phases.
Buffer modal(std::initializer_list<Partial> partials, float seconds, Noise& noise, float attack = 0.0005f);
// A low impact: a sine falling from f0 to f1 plus a burst of low-passed noise.
Buffer thump(float f0, float f1, float tau, float noiseAmount, float noiseCutoff, float seconds, Noise& noise);
// A sharp mechanical click: a very short high-passed noise burst.
Buffer tick(float tau, float highPassHz, float seconds, Noise& noise);
// White noise through a band-pass whose centre glides from f0 to f1 (evenly in pitch), shaped by
// `envelope(t)`.
Buffer sweptNoise(float seconds, float f0, float f1, float q, const std::function<float(float)>& envelope,
                  Noise& noise);
// A vowel-like voice: a glottal buzz at `pitch(t)` through three formant filters that move from
// the `from` formants to the `to` formants; `envelope(t)` shapes it.
struct Formants {
  float f1, f2, f3;
};
Buffer voice(float seconds, const std::function<float(float)>& pitch, Formants from, Formants to,
             const std::function<float(float)>& envelope, float breath, Noise& noise);

}  // namespace eng::synth
