// The source component: one-shots over a playing clip, what stops a source, clamping, missing
// clips, play on awake, pausing, and what the recorder keeps.
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

struct SourceTest : AudioFixture {};

// Levels add up in the mix: the clips hold a constant level, so the peak is the sum of what
// sounds.
TEST_F(SourceTest, OneShotsOverlapWithoutCuttingTheMainClip) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("music", 2.0f, 0.2f));
  src->setLoop(true);
  src->play();
  ClipPtr fx = levelClip("fx", 0.5f, 0.1f);
  src->playOneShot(fx);
  src->playOneShot(fx, 0.5f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 2);
  // This block is dropped and the peak is taken from the next one, so what is measured is the
  // level after any short ramp at the start. Later measurements do the same.
  render(1024);
  // The second one-shot is scaled by its own volume, 0.1 * 0.5 = 0.05, which gives 0.35 in total.
  EXPECT_NEAR(peakOf(render(1024).left), 0.2f + 0.1f + 0.05f, 1e-4f);  // all three heard at once
  ASSERT_EQ(eventsOf(AudioEvent::Kind::OneShot).size(), 2u);
  EXPECT_NEAR(eventsOf(AudioEvent::Kind::OneShot)[1].volume, 0.5f, 1e-6f);
  EXPECT_TRUE(eventsOf(AudioEvent::Kind::Stop).empty());
  // Restarting the main clip leaves the one-shots alone too.
  src->play();
  EXPECT_EQ(src->oneShotCount(), 2);
  render(1024);
  EXPECT_NEAR(peakOf(render(1024).left), 0.2f + 0.1f + 0.05f, 1e-4f);

  // The one-shots end on their own; the looping clip goes on.
  step(40);
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_TRUE(src->isPlaying());
  // This is one second of output, twice the length of the one-shots, so the mixer is past them
  // before the last measurement. Stepping moves the component's count; rendering moves the mixer.
  render(44100);
  EXPECT_NEAR(peakOf(render(1024).left), 0.2f, 1e-4f);
}

// One row per way to silence a source. The act is a plain function pointer, so its lambda can't
// capture anything and gets the object passed in. The reason is the text expected in the Stop
// event.
struct StopCase {
  const char* name;
  void (*act)(Object&);
  const char* reason;
};

TEST_F(SourceTest, HidingDisablingOrRemovingTheSourceStopsEverything) {
  const StopCase cases[] = {
      {"hide object", [](Object& o) { o.setActive(false); }, "disabled"},
      {"disable component", [](Object& o) { o.getComponent<AudioSource>()->setEnabled(false); }, "disabled"},
      {"remove object", [](Object& o) { o.destroy(); }, "removed"},
  };
  // This source sets up the scene and never plays, so it adds no events or voices to the cases
  // below.
  AudioSource* first = sceneWithSource("Speaker_0");
  (void)first;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Numbering goes on from 1 because Speaker_0 is taken. Each round needs its own source, since
    // the one before it has been hidden, disabled or removed.
    std::string name = "Speaker_" + std::to_string(i + 1);
    AudioSource* src = addSource(name);
    src->setClip(levelClip("loop", 1.0f, 0.3f));
    src->setLoop(true);
    src->play();
    src->playOneShot(levelClip("fx", 1.0f, 0.1f));
    render(1024);
    // The Play and OneShot events go away here, so what is read below comes from the act alone.
    Audio::clearEvents();
    Object& o = *find(name);
    cases[i].act(o);
    // Removal takes effect at the end of a frame, so the remove case needs this step before its
    // Stop can be checked.
    step();
    auto stops = eventsOf(AudioEvent::Kind::Stop);
    // A looping clip and a one-shot were both sounding, yet there is one Stop: cutting the
    // one-shot adds no event of its own.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].reason, cases[i].reason);
    EXPECT_EQ(stops[0].object, name);
    EXPECT_TRUE(Audio::playing().empty());
    render(1024);  // the stop's short fade
    EXPECT_EQ(peakOf(render(1024).left), 0.0f);
    // The voices must be gone from the mixer, not just silent, once the fade has run out.
    EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
  }
  // A hidden source refuses to play and records nothing.
  AudioSource* hidden = addSource("Hidden");
  hidden->setClip(levelClip("c", 1.0f));
  hidden->object().setActive(false);
  Audio::clearEvents();
  hidden->play();
  hidden->playOneShot(levelClip("c", 1.0f));
  EXPECT_TRUE(Audio::events().empty());
  EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
}

TEST_F(SourceTest, AbsurdValuesAreClamped) {
  AudioSource* src = sceneWithSource();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Pointers to the setter and its getter let one loop check each property in the same way.
  struct Case {
    const char* what;
    void (AudioSource::*set)(float);
    float (AudioSource::*get)() const;
    float value, expected;
  };
  // NaN ends at a fixed value for each property: volume goes to 0, pitch to the normal 1. Row
  // order matters because the rows share one source: the min distance row leaves the minimum at
  // 0.01, and that is the floor which lifts 0.001 to 0.01 in the last row.
  const Case cases[] = {
      {"volume below 0", &AudioSource::setVolume, &AudioSource::volume, -1.0f, 0.0f},
      {"volume above 1", &AudioSource::setVolume, &AudioSource::volume, 5.0f, 1.0f},
      {"volume NaN", &AudioSource::setVolume, &AudioSource::volume, nan, 0.0f},
      {"pitch huge", &AudioSource::setPitch, &AudioSource::pitch, 100.0f, 3.0f},
      {"pitch negative", &AudioSource::setPitch, &AudioSource::pitch, -2.0f, 0.0f},
      {"pitch NaN", &AudioSource::setPitch, &AudioSource::pitch, nan, 1.0f},
      {"pitch infinite", &AudioSource::setPitch, &AudioSource::pitch, inf, 3.0f},
      {"blend above 1", &AudioSource::setSpatialBlend, &AudioSource::spatialBlend, 7.0f, 1.0f},
      {"blend negative", &AudioSource::setSpatialBlend, &AudioSource::spatialBlend, -1.0f, 0.0f},
      {"min distance negative", &AudioSource::setMinDistance, &AudioSource::minDistance, -5.0f, 0.01f},
      {"max distance below min", &AudioSource::setMaxDistance, &AudioSource::maxDistance, 0.001f, 0.01f},
  };
  for (const Case& c : cases) {
    (src->*c.set)(c.value);
    EXPECT_FLOAT_EQ((src->*c.get)(), c.expected) << c.what;
  }
  // The table left the max distance at 0.01, so raising the minimum to 20 has to pull the maximum
  // up with it, or the range would be inverted.
  src->setMinDistance(20.0f);
  EXPECT_GE(src->maxDistance(), 20.0f) << "max distance follows a larger min";

  Audio::setListenerVolume(3.0f);
  EXPECT_EQ(Audio::listenerVolume(), 1.0f);
  Audio::setListenerVolume(-1.0f);
  EXPECT_EQ(Audio::listenerVolume(), 0.0f);
  Audio::setListenerVolume(0.4f);
  // Here NaN is ignored and the earlier 0.4 stays, unlike a source's volume, which drops to 0.
  Audio::setListenerVolume(nan);
  EXPECT_FLOAT_EQ(Audio::listenerVolume(), 0.4f);

  // Clamped values play sanely: pitch 100 runs at 3× and the output stays finite.
  Audio::setListenerVolume(1.0f);
  // The NaN row left the source's volume at 0. Without this the render would be silent and the
  // length below would be 0.
  src->setVolume(1.0f);
  src->setSpatialBlend(0.0f);
  src->setPitch(100.0f);
  src->setClip(levelClip("level", 0.3f, 0.5f));
  src->play();
  Stereo s = render(44100);
  for (float v : s.left) ASSERT_TRUE(std::isfinite(v));
  // 0.3 s is 13230 samples at 44100 per second; at three times the speed it lasts 4410. The margin
  // of 80 samples leaves room for soft edges.
  EXPECT_NEAR(float(soundingLength(s.left)), 0.3f * 44100.0f / 3.0f, 80.0f);
}

TEST_F(SourceTest, PitchZeroHoldsTheSoundSilentWhereItIs) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("engine", 1.0f, 0.5f));
  src->setLoop(true);
  src->play();
  step(6);
  // The position is read before the pitch changes, so any movement during the 30 frames at pitch 0
  // would show.
  float at = src->time();
  src->setPitch(0.0f);  // what a vehicle does when its engine idles to a stop
  step(30);
  render(1024);
  // Pitch 0 is not a pause or a stop: the source still counts as playing and can go on from the
  // same place.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), at);
  // A voice frozen on one sample of this clip would keep putting out 0.5, so an exact 0 shows that
  // the held sound is muted.
  EXPECT_EQ(peakOf(render(1024).left), 0.0f);
}

TEST_F(SourceTest, AMissingClipPlaysNothing) {
  AudioSource* src = sceneWithSource();
  // An unknown name gives a null clip, and the calls below must all accept having nothing to play.
  EXPECT_EQ(ClipLibrary::global().get("no_such_clip"), nullptr);
  src->setClip("no_such_clip");
  EXPECT_EQ(src->clip(), nullptr);
  src->play();
  src->playOneShot(nullptr);
  src->playOneShot(ClipLibrary::global().get("no_such_clip"), 1.0f);
  src->pause();
  src->stop();
  step();
  EXPECT_FALSE(src->isPlaying());
  // Even pause() and stop() leave no event when no sound was started.
  EXPECT_TRUE(Audio::events().empty());
  EXPECT_TRUE(Audio::playing().empty());
  EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
  ClipPtr clip = levelClip("ambience", 1.0f);
  load([&](Scene& s) {
    s.createObject("Auto")->addComponent<AudioSource>(clip);
    // The flag is set after addComponent but still counts, because scene components wake after the
    // builder has returned.
    s.createObject("Manual")->addComponent<AudioSource>(clip)->setPlayOnAwake(false);
  });
  EXPECT_TRUE(find("Auto")->getComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(find("Manual")->getComponent<AudioSource>()->isPlaying());
  // Showing a hidden object again plays it again.
  Object* autoPlay = find("Auto");
  autoPlay->setActive(false);
  EXPECT_FALSE(autoPlay->getComponent<AudioSource>()->isPlaying());
  autoPlay->setActive(true);
  EXPECT_TRUE(autoPlay->getComponent<AudioSource>()->isPlaying());
}

TEST_F(SourceTest, PauseHoldsTimeAndOutput) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("clip", 1.0f, 0.5f));
  src->play();
  step(12);
  src->pause();
  // Read after pause(), this is the position that must survive 30 frames and be the starting point
  // for unPause().
  float at = src->time();
  step(30);
  render(1024);
  // Paused and playing exclude each other, so code that waits for a sound to finish can't go by
  // isPlaying() alone.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(src->isPaused());
  EXPECT_FLOAT_EQ(src->time(), at);
  EXPECT_EQ(peakOf(render(1024).left), 0.0f);
  src->unPause();
  step();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_GT(src->time(), at);
  // No block is dropped first here, so the bound is looser than the clip's level of 0.5.
  EXPECT_GT(peakOf(render(1024).left), 0.4f);
}

TEST_F(SourceTest, TheRecorderKeepsWhatPlayedAndWhatPlaysNow) {
  AudioSource* src = sceneWithSource("Hero");
  src->setLabel("audioSource_Swimming");
  src->setClip(levelClip("swim", 0.5f));
  src->setVolume(0.8f);
  src->setPitch(1.25f);
  // A few frames pass first, so the frame and time in the event can't match by still being at
  // their starting values.
  step(3);
  std::int64_t frame = Time::frameCount();
  src->play();
  src->playOneShot(levelClip("coin", 0.1f), 0.5f);

  ASSERT_EQ(Audio::events().size(), 2u);
  const AudioEvent& e = Audio::events()[0];
  EXPECT_EQ(e.kind, AudioEvent::Kind::Play);
  EXPECT_EQ(e.clip, "swim");
  // The event carries two names: the source's label and the name of the object it sits on.
  EXPECT_EQ(e.source, "audioSource_Swimming");
  EXPECT_EQ(e.object, "Hero");
  EXPECT_EQ(e.frame, frame);
  EXPECT_FLOAT_EQ(e.time, Time::time());
  EXPECT_FLOAT_EQ(e.volume, 0.8f);
  EXPECT_FLOAT_EQ(e.pitch, 1.25f);
  EXPECT_FALSE(e.loop);
  EXPECT_EQ(Audio::events()[1].kind, AudioEvent::Kind::OneShot);
  EXPECT_EQ(Audio::events()[1].clip, "coin");

  std::vector<PlayingSound> now = Audio::playing();
  // The main clip is listed ahead of the one-shot.
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].clip, "swim");
  EXPECT_FALSE(now[0].oneShot);
  EXPECT_EQ(now[1].clip, "coin");
  EXPECT_TRUE(now[1].oneShot);

  // The clip ends on its own (0.5 s at pitch 1.25): a stop with reason "ended", nothing plays.
  step(30);
  auto stops = eventsOf(AudioEvent::Kind::Stop);
  // The 0.1 s coin has run out too, but a one-shot that ends by itself records no Stop.
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].reason, "ended");
  EXPECT_TRUE(Audio::playing().empty());

  // play() while playing restarts and says so; stop() on a silent source records nothing.
  src->play();
  src->play();
  src->stop();
  src->stop();
  stops = eventsOf(AudioEvent::Kind::Stop);
  // The three are the earlier "ended", one from the second play() and one from the first stop().
  // The first play() found nothing to cut, and the second stop() found silence.
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops[1].reason, "restarted");
  EXPECT_EQ(stops[2].reason, "stop");
  Audio::clearEvents();
  EXPECT_TRUE(Audio::events().empty());
}

TEST_F(SourceTest, ChangingTheClipStopsTheOldOneOnly) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("menu", 1.0f));
  src->play();
  src->playOneShot(levelClip("click", 1.0f));
  src->setClip(levelClip("game", 1.0f));
  // Setting a clip doesn't start it: the source stays silent until play() is called again.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 1);
  ASSERT_EQ(eventsOf(AudioEvent::Kind::Stop).size(), 1u);
  EXPECT_EQ(eventsOf(AudioEvent::Kind::Stop)[0].reason, "clip changed");
  // The Stop names the clip that was cut, not the one that replaced it.
  EXPECT_EQ(eventsOf(AudioEvent::Kind::Stop)[0].clip, "menu");
}

}  // namespace
}  // namespace eng::test
