#pragma once
// What the recorder keeps: every play, one-shot, pause and stop made through the game-thread API
// (with or without an audio device), and a snapshot of what plays now.
#include <cstdint>
#include <string>

namespace eng {

struct AudioEvent {
  enum class Kind { Play, OneShot, Stop, Pause, Resume };
  Kind kind = Kind::Play;
  std::string clip;    // clip name
  std::string source;  // the source's label, or its object's name
  std::string object;  // name of the object carrying the source
  std::int64_t frame = 0;
  float time = 0.0f;   // game time
  float volume = 0.0f; // source volume (× the one-shot's scale)
  float pitch = 1.0f;
  bool loop = false;
  // Stops only: "stop", "ended" (a clip ran out), "disabled", "removed", "clip changed",
  // "restarted" (play() again while playing).
  std::string reason;
};

struct PlayingSound {
  std::string clip, source, object;
  bool loop = false, oneShot = false, paused = false;
  float volume = 0.0f, pitch = 1.0f;
  float time = 0.0f;  // seconds into the clip
};

const char* toString(AudioEvent::Kind kind);

}  // namespace eng
