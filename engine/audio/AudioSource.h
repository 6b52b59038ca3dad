#pragma once
// A sound emitter on an object: one main clip (play/stop/pause, loop) plus any number of
// overlapping one-shots. Its position comes from the object's transform. Hiding the object,
// disabling the component or removing it stops everything it plays.
//
// Whether it is playing and how far it got are kept on the game thread (advanced every frame by
// real time × pitch), so they are the same with or without an audio device.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Behaviour {
public:
  AudioSource() = default;
  explicit AudioSource(ClipPtr clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  // Settings. Values out of range are clamped; NaN falls back to the default.
  const ClipPtr& clip() const { return clip_; }
  void setClip(ClipPtr clip);  // a different clip stops the main clip (one-shots go on)
  void setClip(std::string_view libraryName);  // a missing name sets no clip
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float volume() const { return volume_; }
  void setVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // playback rate 0..3; 0 holds the sound silent where it is
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // 3D model: see Spatial.h and docs/audio.md.
  float spatialBlend() const { return spatial_.spatialBlend; }
  void setSpatialBlend(float blend);  // 0 = 2D .. 1 = 3D
  float minDistance() const { return spatial_.minDistance; }
  void setMinDistance(float metres);  // 0.01 .. 1e6; maxDistance follows if it would be smaller
  float maxDistance() const { return spatial_.maxDistance; }
  void setMaxDistance(float metres);  // at least minDistance
  Rolloff rolloff() const { return spatial_.rolloff; }
  void setRolloff(Rolloff rolloff);
  // Name reported by the recorder ("audioSource_Swimming"); empty reports the object's name.
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  std::string sourceName() const;

  // Playback. A missing clip or a disabled/hidden source plays nothing.
  void play();  // restarts the main clip from the beginning
  void stop();  // stops the main clip and the one-shots
  void pause();
  void unPause();
  bool isPlaying() const { return main_.active && !paused_; }  // the main clip (not one-shots)
  bool isPaused() const { return paused_; }
  float time() const { return main_.active ? float(main_.time) : 0.0f; }
  void setTime(float seconds);
  // Plays `clip` once over whatever this source already plays; several overlap freely.
  void playOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
  int oneShotCount() const { return int(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side (Audio::update / Audio::playing).
  void tick(float unscaledSeconds, const ListenerPose* listener);
  void appendPlaying(std::vector<PlayingSound>& out) const;

private:
  struct Playback {
    bool active = false;
    VoiceId voice = 0;
    ClipPtr clip;
    double time = 0.0;  // seconds into the clip
    float volumeScale = 1.0f;
    std::int64_t startFrame = 0;
  };
  void ensureRegistered();
  void unregister();
  VoiceParams paramsFor(const Playback& p, bool loop, const StereoGain& g) const;
  StereoGain currentGain() const;
  void pushParams();
  void stopEverything(const char* reason, bool recordIt);
  void recordEvent(AudioEvent::Kind kind, const ClipPtr& clip, float volume, bool loop, const char* reason = "");

  ClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  SpatialSettings spatial_;
  std::string label_;

  Playback main_;
  std::vector<Playback> oneShots_;
  bool paused_ = false;
  bool registered_ = false;
};

}  // namespace eng
