#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

VoiceParams sanitized(VoiceParams p) {
  p.gainLeft = std::clamp(finiteOr(p.gainLeft, 0.0f), 0.0f, 4.0f);
  p.gainRight = std::clamp(finiteOr(p.gainRight, 0.0f), 0.0f, 4.0f);
  p.pitch = std::clamp(finiteOr(p.pitch, 1.0f), 0.0f, 3.0f);
  return p;
}
}  // namespace

Mixer& Mixer::global() {
  // Never destroyed: the device's thread may call mix() while the process exits.
  static Mixer* mixer = new Mixer;
  return *mixer;
}

void Mixer::setSampleRate(int hz) {
  std::lock_guard lock(mutex_);
  sampleRate_ = std::clamp(hz, 8000, 192000);
}

int Mixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

void Mixer::setMasterGain(float gain) {
  std::lock_guard lock(mutex_);
  masterTarget_ = std::clamp(finiteOr(gain, 0.0f), 0.0f, 1.0f);
}

float Mixer::masterGain() const {
  std::lock_guard lock(mutex_);
  return masterTarget_;
}

Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::makeRoom() {
  if (voices_.size() < kMaxVoices) return;
  // Without a device nothing ever finishes a voice: released ones go first, oldest first.
  auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.released || v.finished; });
  if (victim == voices_.end()) victim = voices_.begin();
  voices_.erase(victim);
}

VoiceId Mixer::start(ClipPtr clip, const VoiceParams& params, double startSeconds) {
  if (!clip || clip->frames() == 0) return 0;
  std::lock_guard lock(mutex_);
  makeRoom();
  Voice v;
  v.id = nextId_++;
  v.params = sanitized(params);
  double pos = std::isfinite(startSeconds) ? startSeconds * clip->sampleRate : 0.0;
  v.position = std::clamp(pos, 0.0, double(clip->frames() - 1));
  v.gainLeft = v.params.gainLeft;
  v.gainRight = v.params.gainRight;
  v.clip = std::move(clip);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::update(VoiceId id, const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->params = sanitized(params);
}

void Mixer::seek(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id); v && std::isfinite(seconds))
    v->position = std::clamp(seconds * v->clip->sampleRate, 0.0, double(v->clip->frames() - 1));
}

void Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v) return;
  if (v->params.paused || v->params.pitch <= 0.0f) {
    v->finished = true;  // silent already: nothing to fade
  } else if (v->fadeOut < 0) {
    v->fadeOut = kFadeFrames;
  }
  v->released = true;
  std::erase_if(voices_, [](const Voice& x) { return x.finished; });
}

void Mixer::release(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->released = true;
}

void Mixer::stopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
  limiterEnvelope_ = 0.0f;
  masterApplied_ = masterTarget_;
}

bool Mixer::contains(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return find(id) != nullptr;
}

size_t Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

double Mixer::position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v ? v->position / v->clip->sampleRate : -1.0;
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
  const VoiceParams& p = v.params;
  if (p.paused || p.pitch <= 0.0f) return;  // holds its place
  const AudioClip& clip = *v.clip;
  const PcmSample* x = clip.pcm();
  const int n = clip.frames();
  const double nd = double(n);
  const double step = double(p.pitch) * clip.sampleRate / sampleRate_;
  // A clip that ends on its own fades over its last kFadeFrames output frames.
  const double endFadeFrom = p.loop ? nd * 2.0 + 1.0 : nd - kFadeFrames * step;
  // Gains glide to their new values over the first part of the buffer: no zipper noise.
  const bool glide = p.gainLeft != v.gainLeft || p.gainRight != v.gainRight;
  const int ramp = glide ? std::min(frames, 256) : 0;
  const float dl = glide ? (p.gainLeft - v.gainLeft) / float(ramp) : 0.0f;
  const float dr = glide ? (p.gainRight - v.gainRight) / float(ramp) : 0.0f;
  float gl = v.gainLeft, gr = v.gainRight;
  double pos = v.position;
  auto sampleAt = [&](double at) {
    int idx = int(at);
    float frac = float(at - double(idx));
    float a = AudioClip::toFloat(x[idx]);
    float b = idx + 1 < n ? AudioClip::toFloat(x[idx + 1]) : (p.loop ? AudioClip::toFloat(x[0]) : 0.0f);
    return a + (b - a) * frac;
  };
  int i = 0;
  while (i < frames) {
    if (!p.loop && pos >= nd) {
      v.finished = true;
      break;
    }
    bool special = i < ramp || v.fadeIn < kFadeFrames || v.fadeOut >= 0 || pos >= endFadeFrom;
    if (special) {
      // One frame with every envelope applied.
      if (i < ramp) {
        gl += dl;
        gr += dr;
      }
      float env = 1.0f;
      if (v.fadeIn < kFadeFrames) env = float(++v.fadeIn) / float(kFadeFrames);
      if (pos >= endFadeFrom) env *= float(std::max(0.0, (nd - pos) / step) / kFadeFrames);
      if (v.fadeOut >= 0) {
        env *= float(v.fadeOut) / float(kFadeFrames);
        if (--v.fadeOut < 0) {
          v.finished = true;
          break;
        }
      }
      float s = sampleAt(pos) * env;
      out[2 * i] += s * gl;
      out[2 * i + 1] += s * gr;
      ++i;
      pos += step;
      if (p.loop && pos >= nd) pos = std::fmod(pos, nd);
      continue;
    }
    // Steady part: constant gains, no envelope, up to the buffer's end or the clip's end fade
    // (or the loop's end). The position runs in 32.32 fixed point here: an integer add per frame
    // instead of a floating-point conversion.
    int end = frames;
    double room = (p.loop ? nd : endFadeFrom) - pos;
    end = std::min(end, i + std::max(1, int(room / step)));
    constexpr double kOne = 4294967296.0;
    std::uint64_t fp = std::uint64_t(pos * kOne);
    const std::uint64_t fstep = std::uint64_t(step * kOne);
    const std::uint64_t last = std::uint64_t(n - 1);
    const float wrap = p.loop ? AudioClip::toFloat(x[0]) : 0.0f;
    for (; i < end; ++i) {
      std::uint64_t idx = fp >> 32;
      if (idx >= std::uint64_t(n)) break;  // rounding at the very end: the general path takes over
      float frac = float(fp & 0xffffffffu) * (1.0f / 4294967296.0f);
      float a = AudioClip::toFloat(x[idx]);
      float b = idx < last ? AudioClip::toFloat(x[idx + 1]) : wrap;
      float smp = a + (b - a) * frac;
      out[2 * i] += smp * gl;
      out[2 * i + 1] += smp * gr;
      fp += fstep;
    }
    pos = double(fp) / kOne;
    if (p.loop && pos >= nd) pos = std::fmod(pos, nd);
  }
  v.position = pos;
  v.gainLeft = p.gainLeft;
  v.gainRight = p.gainRight;
}

void Mixer::mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (!v.finished) mixVoice(v, out, frames);
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });

  // Listener volume, then a peak limiter: instant attack (no sample exceeds kLimit), smooth
  // release, so that a pile of explosions ducks instead of clipping.
  const float release = std::exp(-1.0f / (kLimiterRelease * float(sampleRate_)));
  const int ramp = std::min(frames, 256);
  const float dm = (masterTarget_ - masterApplied_) / float(ramp);
  float master = masterApplied_;
  float env = limiterEnvelope_;
  for (int i = 0; i < frames; ++i) {
    if (i < ramp) master += dm;
    float l = out[2 * i] * master, r = out[2 * i + 1] * master;
    float level = std::max(std::abs(l), std::abs(r));
    env = std::max(level, env * release);
    float g = env > kLimit ? kLimit / env : 1.0f;
    out[2 * i] = l * g;
    out[2 * i + 1] = r * g;
  }
  masterApplied_ = masterTarget_;
  limiterEnvelope_ = env;
}

}  // namespace eng
