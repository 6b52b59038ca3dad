/*
 * Tracks what one source plays: a main playback and any number of one-shots, each with its own
 * clock beside the mixer voice that makes the sound. Setters store a value and push fresh
 * parameters to the running voices; the per-frame tick moves the clocks, drops sounds that have
 * run out and refreshes the gains. The source registers itself when enabled or first played, and
 * must leave the registry before it dies because that holds a raw pointer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// NaN is caught first because std::clamp would return it unchanged; infinities end up at the
// nearer bound.
float clampOr(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }
}  // namespace

AudioSource::~AudioSource() {
  // Normally OnDisable/OnDestroy already stopped everything; this covers a source torn down
  // without them (no events: the app is going away).
  stopEverything("removed", false);
  unregister();
}

// --- settings ---------------------------------------------------------------------------------

void AudioSource::setClip(ClipPtr clip) {
  // Compares pointers, so a renamed copy of the same sound counts as another clip and ends the
  // main playback.
  if (clip == clip_) return;
  // One-shots hold their own clips and play on.
  if (main_.active) {
    Mixer::global().stop(main_.voice);
    recordEvent(AudioEvent::Kind::Stop, main_.clip, volume_, loop_, "clip changed");
    main_ = {};
  }
  clip_ = std::move(clip);
}

void AudioSource::setClip(std::string_view libraryName) { setClip(ClipLibrary::global().get(libraryName)); }

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  pushParams();
}

void AudioSource::setVolume(float volume) {
  volume_ = clampOr(volume, 0.0f, 1.0f, 0.0f);
  pushParams();
}

void AudioSource::setPitch(float pitch) {
  pitch_ = clampOr(pitch, 0.0f, 3.0f, 1.0f);
  pushParams();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  pushParams();
}

void AudioSource::setSpatialBlend(float blend) {
  spatial_.spatialBlend = clampOr(blend, 0.0f, 1.0f, 0.0f);
  pushParams();
}

void AudioSource::setMinDistance(float metres) {
  spatial_.minDistance = clampOr(metres, 0.01f, 1e6f, 1.0f);
  // Keeps maxDistance from falling below minDistance: a minimum of 10 with a maximum of 5 raises
  // the maximum to 10.
  spatial_.maxDistance = std::max(spatial_.maxDistance, spatial_.minDistance);
  pushParams();
}

void AudioSource::setMaxDistance(float metres) {
  spatial_.maxDistance = std::max(clampOr(metres, 0.01f, 1e6f, 500.0f), spatial_.minDistance);
  pushParams();
}

void AudioSource::setRolloff(Rolloff rolloff) {
  spatial_.rolloff = rolloff == Rolloff::Linear ? Rolloff::Linear : Rolloff::Logarithmic;
  pushParams();
}

std::string AudioSource::sourceName() const { return label_.empty() ? name() : label_; }

// --- playback ---------------------------------------------------------------------------------

void AudioSource::play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::debug("audio: '" + name() + "' cannot play while disabled or hidden");
    return;
  }
  ensureRegistered();
  if (main_.active) {
    Mixer::global().stop(main_.voice);
    recordEvent(AudioEvent::Kind::Stop, main_.clip, volume_, loop_, "restarted");
  }
  if (paused_) {
    // Must come before the new voice is started, since paramsFor() copies paused_ and the clip
    // would otherwise start paused.
    paused_ = false;
    pushParams();  // a paused source's one-shots resume with it
  }
  main_ = {};
  main_.active = true;
  main_.clip = clip_;
  main_.startFrame = Time::frameCount();
  main_.voice = Mixer::global().start(clip_, paramsFor(main_, loop_, currentGain()));
  recordEvent(AudioEvent::Kind::Play, clip_, volume_, loop_);
}

void AudioSource::stop() { stopEverything("stop", true); }

void AudioSource::pause() {
  if (paused_ || (!main_.active && oneShots_.empty())) return;
  paused_ = true;
  pushParams();
  // The event names the main clip if one is active, otherwise the newest one-shot.
  recordEvent(AudioEvent::Kind::Pause, main_.active ? main_.clip : oneShots_.back().clip, volume_, loop_);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  pushParams();
  recordEvent(AudioEvent::Kind::Resume, main_.active ? main_.clip : (oneShots_.empty() ? clip_ : oneShots_.back().clip),
              volume_, loop_);
}

void AudioSource::setTime(float seconds) {
  if (!main_.active || std::isnan(seconds)) return;
  float len = main_.clip->length();
  // Stops just short of the end, so a seek past it still lands inside the clip: 5 s into a 2 s
  // clip becomes 1.999999.
  main_.time = std::clamp(double(seconds), 0.0, std::max(0.0, double(len) - 1e-6));
  Mixer::global().seek(main_.voice, main_.time);
}

void AudioSource::playOneShot(const ClipPtr& clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::debug("audio: '" + name() + "' cannot play a one-shot while disabled or hidden");
    return;
  }
  ensureRegistered();
  Playback p;
  p.active = true;
  p.clip = clip;
  p.volumeScale = clampOr(volumeScale, 0.0f, 1.0f, 0.0f);
  p.startFrame = Time::frameCount();
  p.voice = Mixer::global().start(clip, paramsFor(p, false, currentGain()));
  oneShots_.push_back(p);
  // Records the effective volume: a source at 0.5 with a scale of 0.5 gives 0.25.
  recordEvent(AudioEvent::Kind::OneShot, clip, volume_ * p.volumeScale, false);
}

void AudioSource::stopEverything(const char* reason, bool recordIt) {
  bool any = main_.active || !oneShots_.empty();
  // Taken before the playbacks are cleared below. One Stop event covers everything that was
  // playing, named after the main clip or else the newest one-shot.
  ClipPtr reported = main_.active ? main_.clip : (oneShots_.empty() ? nullptr : oneShots_.back().clip);
  Mixer& m = Mixer::global();
  if (main_.active) m.stop(main_.voice);
  for (const Playback& p : oneShots_) m.stop(p.voice);
  main_ = {};
  oneShots_.clear();
  paused_ = false;
  // Nothing is recorded when nothing was playing, so OnDestroy following OnDisable does not report
  // a second stop.
  if (any && recordIt) recordEvent(AudioEvent::Kind::Stop, reported, volume_, loop_, reason);
}

// --- lifecycle --------------------------------------------------------------------------------

void AudioSource::OnEnable() {
  ensureRegistered();
  // Runs on every enable, not just the first: OnDisable stopped the sound, so the clip starts
  // again from its beginning.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable() {
  stopEverything(object().isDestroying() ? "removed" : "disabled", true);
  unregister();
}

void AudioSource::OnDestroy() {
  stopEverything("removed", true);
  unregister();
}

void AudioSource::ensureRegistered() {
  AudioSystem::ensure();
  if (registered_) return;
  Audio::addSource(*this);
  registered_ = true;
}

void AudioSource::unregister() {
  if (!registered_) return;
  Audio::removeSource(*this);
  registered_ = false;
}

// --- per frame --------------------------------------------------------------------------------

VoiceParams AudioSource::paramsFor(const Playback& p, bool loop, const StereoGain& g) const {
  // Muting only zeroes the gains; the voice and its clock run on, so unmuting comes back at the
  // right place. Volume 0.5, scale 0.5 and a left gain of 0.8 give 0.2 on the left.
  float v = mute_ ? 0.0f : volume_ * p.volumeScale;
  return VoiceParams{v * g.left, v * g.right, pitch_, loop, paused_};
}

StereoGain AudioSource::currentGain() const {
  if (spatial_.spatialBlend <= 0.0f) return {};
  std::optional<ListenerPose> pose = Audio::listenerPose();
  return spatialGain(transform().position(), pose ? &*pose : nullptr, spatial_);
}

// Called by the setters so that a change is heard without waiting for the next tick. All sounds of
// a source share one position and therefore one gain.
void AudioSource::pushParams() {
  if (!main_.active && oneShots_.empty()) return;
  StereoGain g = currentGain();
  Mixer& m = Mixer::global();
  if (main_.active) m.update(main_.voice, paramsFor(main_, loop_, g));
  for (const Playback& p : oneShots_) m.update(p.voice, paramsFor(p, false, g));
}

// The clocks here decide when a sound has ended, without asking the mixer. While paused they stand
// still, but parameters are still pushed, so a moving source keeps its 3D gains current.
void AudioSource::tick(float dt, const ListenerPose* listener) {
  if (!main_.active && oneShots_.empty()) return;
  Mixer& m = Mixer::global();
  if (!paused_) {
    // A sound started during this frame has not been heard yet: its clock starts next frame.
    std::int64_t frame = Time::frameCount();
    auto advance = [&](Playback& p, bool loop) {
      // The clock counts seconds of clip, not of real time: 0.02 s at pitch 1.5 adds 0.03. At
      // pitch 0 it stands still, so the sound does not run out.
      if (p.startFrame != frame) p.time += double(dt) * pitch_;
      double len = p.clip->length();
      if (loop) {
        // Wrapping keeps the overshoot: 2.05 s into a 2 s loop becomes 0.05. An empty clip is
        // skipped because fmod by 0 gives NaN.
        if (len > 0) p.time = std::fmod(p.time, len);
        return false;
      }
      return p.time >= len;
    };
    if (main_.active && advance(main_, loop_)) {
      m.release(main_.voice);  // the device may still be playing its last few milliseconds
      // Recorded before main_ is reset, because the event needs its clip.
      recordEvent(AudioEvent::Kind::Stop, main_.clip, volume_, loop_, "ended");
      main_ = {};
    }
    // A one-shot that runs out is dropped without an event; only the main playback reports
    // "ended".
    std::erase_if(oneShots_, [&](Playback& p) {
      if (!advance(p, false)) return false;
      m.release(p.voice);
      return true;
    });
  }
  StereoGain g = spatial_.spatialBlend > 0.0f ? spatialGain(transform().position(), listener, spatial_) : StereoGain{};
  if (main_.active) m.update(main_.voice, paramsFor(main_, loop_, g));
  for (const Playback& p : oneShots_) m.update(p.voice, paramsFor(p, false, g));
}

void AudioSource::appendPlaying(std::vector<PlayingSound>& out) const {
  auto add = [&](const Playback& p, bool oneShot) {
    // The loop setting belongs to the main playback, so one-shots are listed as not looping.
    out.push_back({p.clip->name, sourceName(), object().name(), oneShot ? false : loop_, oneShot, paused_,
                   volume_ * p.volumeScale, pitch_, float(p.time)});
  };
  if (main_.active) add(main_, false);
  for (const Playback& p : oneShots_) add(p, true);
}

// Volume and loop come from the caller because a one-shot's differ from the source's own; pitch is
// shared by all its sounds. A null clip is recorded with an empty name, and reason must not be
// null.
void AudioSource::recordEvent(AudioEvent::Kind kind, const ClipPtr& clip, float volume, bool loop, const char* reason) {
  AudioEvent e;
  e.kind = kind;
  e.clip = clip ? clip->name : std::string();
  e.source = sourceName();
  e.object = name();
  e.frame = Time::frameCount();
  e.time = Time::time();
  e.volume = volume;
  e.pitch = pitch_;
  e.loop = loop;
  e.reason = reason;
  Audio::record(std::move(e));
}

}  // namespace eng
