#pragma once
// The process-wide audio service: listener volume, the recorder read by tests and the state
// dump, the mixer the host's audio callback pulls from, and the registry of live sources.
//
// Host (SDL audio callback, on the audio thread):   eng::Audio::mix(stream, frames);
#include <optional>
#include <vector>

#include "engine/audio/AudioEvent.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Spatial.h"

namespace eng {

class AudioSource;
class AudioListener;

class Audio {
public:
  // Overall volume of everything heard (0..1; out-of-range values are clamped, NaN ignored).
  static void setListenerVolume(float volume);
  static float listenerVolume();

  // Recorder (game thread). Events accumulate until cleared; past kMaxEvents the oldest half is
  // dropped so that a long run without readers stays bounded.
  static const std::vector<AudioEvent>& events();
  static void clearEvents();
  static std::vector<PlayingSound> playing();
  static constexpr size_t kMaxEvents = 20000;

  // The listener in use: the most recently enabled one that is still enabled.
  static AudioListener* listener();
  static std::optional<ListenerPose> listenerPose();

  static Mixer& mixer() { return Mixer::global(); }
  // Audio thread: fills `frames` interleaved stereo float frames.
  static void mix(float* interleavedStereo, int frames) { Mixer::global().mix(interleavedStereo, frames); }

  // Silences every voice, clears the recorder and sets the listener volume back to 1 (tests).
  static void reset();

  // Engine side: sources and listeners register themselves; the audio system advances them.
  static void record(AudioEvent event);
  static void addSource(AudioSource& source);
  static void removeSource(AudioSource& source);
  static void addListener(AudioListener& listener);
  static void removeListener(AudioListener& listener);
  // Advances the game-side clocks of every source by `unscaledSeconds` and refreshes 3D gains.
  static void update(float unscaledSeconds);
};

}  // namespace eng
