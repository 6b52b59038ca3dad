#pragma once
// Mixes the playing voices into the output stream. The game thread starts, changes and stops
// voices; the device's audio thread calls mix(). One mutex guards the voice list: the game thread
// holds it for a few field writes, the audio thread for one buffer (tens of microseconds).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceParams {
  float gainLeft = 1.0f, gainRight = 1.0f;  // volume × attenuation × pan (listener volume apart)
  float pitch = 1.0f;                       // playback-rate factor; 0 holds the voice silent
  bool loop = false;
  bool paused = false;
};

class Mixer {
public:
  static Mixer& global();

  // Output rate of the device (clips are resampled to it).
  void setSampleRate(int hz);
  int sampleRate() const;
  // The listener volume: scales the whole mix.
  void setMasterGain(float gain);
  float masterGain() const;

  // Game thread.
  VoiceId start(ClipPtr clip, const VoiceParams& params, double startSeconds = 0.0);
  void update(VoiceId id, const VoiceParams& params);
  void seek(VoiceId id, double seconds);
  // Fades out over a few milliseconds (no click), then frees the voice.
  void stop(VoiceId id);
  // The caller lets go: the voice plays to its end (a loop never ends: stop it instead). When
  // voices run short, released ones are dropped first.
  void release(VoiceId id);
  void stopAll();  // at once, no fade
  bool contains(VoiceId id) const;
  size_t voiceCount() const;
  double position(VoiceId id) const;  // seconds into the clip; -1 when not found

  // Audio thread: writes `frames` interleaved stereo frames (overwrites the buffer).
  void mix(float* interleavedStereo, int frames);

  static constexpr size_t kMaxVoices = 256;
  static constexpr int kFadeFrames = 64;     // de-click at a start, a stop and a clip's end
  static constexpr float kLimit = 0.9f;      // the limiter keeps every sample within ±kLimit
  static constexpr float kLimiterRelease = 0.15f;  // s

private:
  struct Voice {
    VoiceId id = 0;
    ClipPtr clip;
    VoiceParams params;
    double position = 0.0;  // in clip frames
    float gainLeft = 0.0f, gainRight = 0.0f;  // applied last buffer (ramped toward params)
    int fadeIn = 0;       // frames of fade-in done
    int fadeOut = -1;     // frames left of a stop's fade; -1 when not stopping
    bool released = false;
    bool finished = false;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  void mixVoice(Voice& v, float* out, int frames);
  void makeRoom();

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  int sampleRate_ = 44100;
  float masterTarget_ = 1.0f, masterApplied_ = 1.0f;
  float limiterEnvelope_ = 0.0f;
};

}  // namespace eng
