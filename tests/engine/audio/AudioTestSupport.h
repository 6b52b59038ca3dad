#pragma once
// A scene fixture with the audio service reset around each test, test clips of known shape, and
// rendering through the mixer exactly as the device callback would.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/SceneFixture.h"

namespace eng::test {

inline ClipPtr toneClip(const std::string& name, float hz, float seconds, float amplitude = 0.5f) {
  std::vector<float> s(size_t(seconds * 44100.0f));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(6.2831853f * hz * float(i) / 44100.0f);
  return makeClip(name, std::move(s));
}

// A constant level: the output then reads the applied gain directly.
inline ClipPtr levelClip(const std::string& name, float seconds, float level = 0.5f) {
  return makeClip(name, std::vector<float>(size_t(seconds * 44100.0f), level));
}

struct Stereo {
  std::vector<float> left, right;
  size_t frames() const { return left.size(); }
};

// Pulls `frames` from the global mixer in device-sized buffers.
inline Stereo render(int frames, int buffer = 512) {
  Stereo out;
  std::vector<float> buf(size_t(buffer) * 2);
  for (int done = 0; done < frames; done += buffer) {
    int n = std::min(buffer, frames - done);
    Audio::mix(buf.data(), n);
    for (int i = 0; i < n; ++i) {
      out.left.push_back(buf[size_t(2 * i)]);
      out.right.push_back(buf[size_t(2 * i + 1)]);
    }
  }
  return out;
}

inline float peakOf(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
  return p;
}

// Index one past the last sample above `threshold` (how long something sounded).
inline size_t soundingLength(const std::vector<float>& x, float threshold = 1e-4f) {
  size_t last = 0;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::abs(x[i]) > threshold) last = i + 1;
  return last;
}

inline int zeroCrossings(const std::vector<float>& x, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < std::min(to, x.size()); ++i)
    if ((x[i - 1] < 0) != (x[i] < 0)) ++n;
  return n;
}

class AudioFixture : public SceneFixture {
protected:
  AudioFixture() { Audio::reset(); }
  ~AudioFixture() override { Audio::reset(); }

  // A scene with one object carrying a source (2D, no play on awake) and, when asked, a listener
  // at the origin facing +Z.
  AudioSource* sceneWithSource(const std::string& objectName = "Speaker", bool withListener = true) {
    load([&](Scene& s) {
      if (withListener) s.createObject("Listener")->addComponent<AudioListener>();
      Object* o = s.createObject(objectName);
      o->addComponent<AudioSource>()->setPlayOnAwake(false);
    });
    return find(objectName)->getComponent<AudioSource>();
  }

  AudioSource* addSource(const std::string& objectName, glm::vec3 position = {}) {
    Object* o = scene().createObject(objectName);
    o->transform().setPosition(position);
    auto* src = o->addComponent<AudioSource>();
    src->setPlayOnAwake(false);
    return src;
  }

  std::vector<AudioEvent> eventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Audio::events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

}  // namespace eng::test
