/*
 * Renders short sounds by taking a silent buffer and filling it sample by sample from oscillators,
 * filtered noise and envelopes. Each function owns the buffer it returns, so the shapes share
 * nothing but the caller's noise source. They draw from that source as they go, so changing the
 * number or order of draws changes the sounds made later from the same source.
 */
#include "engine/audio/SynthShapes.h"

#include <algorithm>
#include <vector>

namespace eng::synth {

Buffer modal(std::initializer_list<Partial> partials, float seconds, Noise& noise, float attack) {
  Buffer b = silence(seconds);
  for (const Partial& p : partials) {
    // The cut sits just under the Nyquist limit of half the sample rate, above which a sine would
    // alias. A skipped partial draws no random phase.
    if (p.hz >= 0.45f * kRate) continue;
    double phase = noise.uniform(0.0f, 1.0f);
    double step = double(p.hz) / kRate;
    // Stop each partial once it has decayed below -80 dB: most of a short click is silence.
    size_t n = std::min(b.size(), size_t(samplesFor(attack + p.tau * 9.2f)));
    // When rise is 0 the ramp branch below is not taken, so the division by rise does not happen.
    size_t rise = std::min(n, size_t(samplesFor(attack)));
    // Per-sample factor that brings env to 1/e after tau seconds, so tau must be above zero. At
    // 9.2 tau, e^-9.2 leaves about 0.0001.
    const float fall = std::exp(-1.0f / (p.tau * kRate));
    float env = 1.0f;
    for (size_t i = 0; i < n; ++i) {
      float e = i < rise ? float(i) / float(rise) : (env *= fall);
      b[i] += p.amp * e * sinCycle(phase);
      phase += step;
    }
  }
  // A 0.02 s clip fades for 4 ms; from 0.05 s upwards the fade stays at 10 ms.
  fadeOut(b, std::min(0.01f, seconds * 0.2f));
  return b;
}

Buffer thump(float f0, float f1, float tau, float noiseAmount, float noiseCutoff, float seconds, Noise& noise) {
  Buffer b = silence(seconds);
  Osc osc(Wave::Sine);
  Biquad lp(Biquad::Mode::LowPass, noiseCutoff, 0.8f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    float env = hit(t, 0.002f, tau);
    float body = osc.next(glide(f0, f1, t, tau * 2.0f));
    // The noise is given a faster attack and 0.6 of the body's tau, so it colours the strike and
    // leaves the tail to the sine.
    float n = lp.process(noise.white()) * noiseAmount * hit(t, 0.001f, tau * 0.6f);
    b[i] = body * env + n;
  }
  return b;
}

Buffer tick(float tau, float highPassHz, float seconds, Noise& noise) {
  Buffer b = silence(seconds);
  Biquad hp(Biquad::Mode::HighPass, highPassHz, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) b[i] = hp.process(noise.white()) * hit(timeOf(int(i)), 0.0002f, tau);
  return b;
}

Buffer sweptNoise(float seconds, float f0, float f1, float q, const std::function<float(float)>& envelope,
                  Noise& noise) {
  Buffer b = silence(seconds);
  Biquad bp(Biquad::Mode::BandPass, f0, q);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // Retuning on sample 0 and then on every 16th avoids a filter update per sample.
    if (i % 16 == 0) bp.setFrequency(glide(f0, f1, t, seconds));
    b[i] = bp.process(noise.white()) * envelope(t);
  }
  // Whatever the envelope, start and end at silence.
  fadeIn(b, 0.003f);
  fadeOut(b, 0.005f);
  return b;
}

Buffer voice(float seconds, const std::function<float(float)>& pitch, Formants from, Formants to,
             const std::function<float(float)>& envelope, float breath, Noise& noise) {
  Buffer b = silence(seconds);
  Osc glottis(Wave::Saw);
  OnePole soften(OnePole::Mode::LowPass, 2800.0f);
  Biquad f1(Biquad::Mode::BandPass, from.f1, 7.0f);
  Biquad f2(Biquad::Mode::BandPass, from.f2, 9.0f);
  Biquad f3(Biquad::Mode::BandPass, from.f3, 10.0f);
  Biquad breathBand(Biquad::Mode::BandPass, 1800.0f, 0.8f);
  OnePole jitter(OnePole::Mode::LowPass, 30.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(int(i));
    // Formants move linearly in Hz over the clip: from 500 to 700, the halfway value is 600.
    if (i % 32 == 0) {
      float u = std::clamp(t / seconds, 0.0f, 1.0f);
      f1.setFrequency(from.f1 + (to.f1 - from.f1) * u);
      f2.setFrequency(from.f2 + (to.f2 - from.f2) * u);
      f3.setFrequency(from.f3 + (to.f3 - from.f3) * u);
    }
    // A little pitch jitter: a perfectly steady buzz sounds like a machine.
    float hz = pitch(t) * (1.0f + 0.03f * jitter.process(noise.white()));
    float src = soften.process(glottis.next(hz));
    // The three filters run side by side on the same source, not in a chain, so each formant keeps
    // its own level.
    float v = f1.process(src) * 1.0f + f2.process(src) * 0.55f + f3.process(src) * 0.25f;
    // Noise is drawn even when breath is 0, so changing breath does not shift the random sequence.
    float air = breathBand.process(noise.white()) * breath;
    b[i] = (v * 2.5f + air) * envelope(t);
  }
  return b;
}

}  // namespace eng::synth
