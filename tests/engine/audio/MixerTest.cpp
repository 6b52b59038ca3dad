// What reaches the output: volume, pitch by resampling, looping, listener volume, the limiter,
// and mixing on another thread while the game changes sources.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include <thread>

#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

struct MixerTest : AudioFixture {};

TEST_F(MixerTest, VolumeScalesAmplitude) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("level", 1.0f, 0.5f));
  src->setLoop(true);
  src->play();
  for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
    src->setVolume(volume);
    render(1024);  // let the gain glide settle
    Stereo s = render(2048);
    EXPECT_NEAR(peakOf(s.left), 0.5f * volume, 1e-4f) << "volume " << volume;
    EXPECT_NEAR(peakOf(s.right), 0.5f * volume, 1e-4f) << "volume " << volume;
  }
}

TEST_F(MixerTest, PitchScalesDurationAndFrequency) {
  AudioSource* src = sceneWithSource();
  const float kHz = 441.0f, kSeconds = 0.5f;
  src->setClip(toneClip("tone", kHz, kSeconds));
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    src->setPitch(pitch);
    src->play();
    Stereo s = render(44100 * 2);
    float expectedFrames = kSeconds * 44100.0f / pitch;
    EXPECT_NEAR(float(soundingLength(s.left)), expectedFrames, 80.0f) << "pitch " << pitch;
    // Crossings over the first 0.2 s: two per cycle.
    int crossings = zeroCrossings(s.left, 100, 100 + 8820);
    EXPECT_NEAR(float(crossings), 2.0f * kHz * pitch * 0.2f, 3.0f) << "pitch " << pitch;
  }
}

TEST_F(MixerTest, PitchTwoEndsTheSourceInHalfTheTimeWithoutADevice) {
  AudioSource* src = sceneWithSource();
  src->setClip(toneClip("tone", 441.0f, 0.5f));
  src->setPitch(2.0f);
  src->play();
  step(13);  // 13/60 s × 2 = 0.43 s of the clip
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 13.0f / 60.0f * 2.0f, 1e-3f);
  step(3);  // past 0.5 s of the clip
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(MixerTest, LoopContinuesPastTheClipEnd) {
  AudioSource* src = sceneWithSource();
  src->setClip(toneClip("short", 440.0f, 0.1f));  // 44 whole cycles: a seamless loop
  src->setPitch(1.37f);                             // the seam falls between samples
  for (bool loop : {true, false}) {
    src->setLoop(loop);
    src->play();
    Stereo s = render(44100 / 2);  // almost seven clip lengths
    float late = peakOf(s.left, 44100 * 4 / 10, 44100 / 2);
    if (loop) {
      EXPECT_GT(late, 0.45f);
    } else {
      EXPECT_EQ(late, 0.0f);
    }
    step(30);  // half a second of frames
    EXPECT_EQ(src->isPlaying(), loop);
    if (loop) {
      EXPECT_LT(src->time(), 0.1f);  // wrapped into the clip
      // No click at the seam: no step between frames is larger than the tone's own.
      float worst = 0;
      for (size_t i = 1; i < s.frames(); ++i) worst = std::max(worst, std::abs(s.left[i] - s.left[i - 1]));
      EXPECT_LT(worst, 0.5f * 6.2832f * 440.0f * 1.37f / 44100.0f * 1.05f);
    }
    src->stop();
  }
}

TEST_F(MixerTest, ListenerVolumeScalesEverything) {
  AudioSource* a = sceneWithSource("A");
  AudioSource* b = addSource("B");
  a->setClip(levelClip("a", 1.0f, 0.2f));
  b->setClip(levelClip("b", 1.0f, 0.3f));
  a->setLoop(true);
  b->setLoop(true);
  a->play();
  b->play();
  for (float lv : {1.0f, 0.5f, 0.0f}) {
    Audio::setListenerVolume(lv);
    render(1024);
    EXPECT_NEAR(peakOf(render(2048).left), 0.5f * lv, 1e-4f) << "listener volume " << lv;
  }
}

TEST_F(MixerTest, ManyLoudSoundsAreLimitedNotClipped) {
  AudioSource* src = sceneWithSource();
  ClipPtr loud = toneClip("loud", 200.0f, 1.0f, 0.9f);
  for (int i = 0; i < 32; ++i) src->playOneShot(loud);
  Stereo s = render(44100 / 2);
  EXPECT_LE(peakOf(s.left), Mixer::kLimit + 1e-6f);
  EXPECT_GT(peakOf(s.left), 0.8f * Mixer::kLimit);  // still loud: ducked, not silenced
  // After the pile-up the limiter lets go and a lone sound keeps its level.
  render(44100);
  src->playOneShot(levelClip("level", 0.5f, 0.5f));
  render(44100 / 5);
  EXPECT_NEAR(peakOf(render(1024).left), 0.5f, 0.01f);
}

TEST_F(MixerTest, StopFadesOutWithinAFewMilliseconds) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("level", 1.0f, 0.5f));
  src->play();
  render(1024);
  src->stop();
  Stereo s = render(1024);
  EXPECT_LE(soundingLength(s.left), size_t(Mixer::kFadeFrames));
  EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
}

TEST_F(MixerTest, AudioThreadMixesWhileTheGameChangesSources) {
  AudioSource* src = sceneWithSource();
  ClipPtr clip = toneClip("tone", 300.0f, 0.2f);
  src->setClip(clip);
  std::atomic<bool> done{false};
  std::atomic<int> buffers{0};
  std::thread device([&] {
    std::vector<float> buf(512);
    while (!done) {
      Audio::mix(buf.data(), 256);
      for (float v : buf) ASSERT_TRUE(std::isfinite(v));
      ++buffers;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    src->play();
    src->playOneShot(clip, 0.5f);
    src->setPitch(0.5f + float(i % 5) * 0.5f);
    src->setVolume(float(i % 3) / 2.0f);
    if (i % 7 == 0) src->stop();
    if (i % 50 == 0) step();
  }
  while (buffers < 10) std::this_thread::yield();
  done = true;
  device.join();
  src->stop();
  render(512);
  EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
}

TEST(MixerVoices, WithoutADeviceReleasedVoicesAreDroppedFirst) {
  Mixer m;
  ClipPtr clip = levelClip("c", 0.1f);
  VoiceParams loop;
  loop.loop = true;
  VoiceId kept = m.start(clip, loop);
  for (size_t i = 0; i < 3 * Mixer::kMaxVoices; ++i) m.release(m.start(clip, {}));
  EXPECT_LE(m.voiceCount(), Mixer::kMaxVoices);
  EXPECT_TRUE(m.contains(kept));
  EXPECT_EQ(m.start(nullptr, {}), 0u);  // no clip, no voice
}

// Clips are held as 16-bit PCM; what the mixer plays must be the float signal the clip was made
// from, resampled, to within one quantisation step (times the gain), away from the de-click fades.
TEST(MixerVoices, OutputMatchesTheFloatSignalTheClipWasMadeFrom) {
  std::vector<float> signal(22050);
  for (size_t i = 0; i < signal.size(); ++i) {
    float t = float(i) / 44100.0f;
    signal[i] = 0.5f * std::sin(6.2831853f * 440.0f * t) + 0.25f * std::sin(6.2831853f * 3170.0f * t + 1.0f) +
                0.05f * std::sin(float(i * i) * 0.001f);
  }
  ClipPtr clip = makeClip("known", signal);
  auto signalAt = [&](double at) {
    size_t idx = size_t(at);
    float frac = float(at - double(idx));
    float b = idx + 1 < signal.size() ? signal[idx + 1] : 0.0f;
    return signal[idx] + (b - signal[idx]) * frac;
  };
  for (float pitch : {1.0f, 0.5f, 2.0f, 0.75f}) {
    SCOPED_TRACE(pitch);
    Mixer m;
    VoiceParams p;
    p.gainLeft = 1.0f;
    p.gainRight = 0.5f;
    p.pitch = pitch;
    m.start(clip, p);
    const int frames = int(double(signal.size()) / pitch);
    std::vector<float> out(size_t(frames) * 2);
    for (int at = 0; at < frames; at += 512) m.mix(out.data() + 2 * at, std::min(512, frames - at));
    int compared = 0;
    for (int i = Mixer::kFadeFrames; i < frames - 2 * Mixer::kFadeFrames; ++i, ++compared) {
      float expected = signalAt(double(i) * pitch);
      ASSERT_NEAR(out[size_t(2 * i)], expected, 1.0f / 32768.0f) << "frame " << i;
      ASSERT_NEAR(out[size_t(2 * i + 1)], 0.5f * expected, 0.5f / 32768.0f) << "frame " << i;
    }
    EXPECT_GT(compared, frames / 2);
  }
}

}  // namespace
}  // namespace eng::test
