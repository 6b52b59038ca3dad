// The 3D model: distance attenuation (logarithmic and linear), the blend between 2D and 3D, and
// panning from the listener's right vector, checked on the mixer's output.
#include "engine/audio/Spatial.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

TEST(Attenuation, FallsWithDistanceAsEachRolloffSays) {
  struct Case {
    Rolloff rolloff;
    float min, max, distance, expected;
  };
  const Case cases[] = {
      {Rolloff::Logarithmic, 2, 100, 0.5f, 1.0f},   {Rolloff::Logarithmic, 2, 100, 2.0f, 1.0f},
      {Rolloff::Logarithmic, 2, 100, 4.0f, 0.5f},   {Rolloff::Logarithmic, 2, 100, 20.0f, 0.1f},
      {Rolloff::Logarithmic, 2, 100, 900.0f, 0.02f},  // held at its value at maxDistance
      {Rolloff::Linear, 1, 101, 1.0f, 1.0f},        {Rolloff::Linear, 1, 101, 51.0f, 0.5f},
      {Rolloff::Linear, 1, 101, 101.0f, 0.0f},      {Rolloff::Linear, 1, 101, 500.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(distanceAttenuation(c.distance, c.min, c.max, c.rolloff), c.expected, 1e-4f)
        << (c.rolloff == Rolloff::Linear ? "linear " : "log ") << c.distance;
  EXPECT_EQ(distanceAttenuation(std::numeric_limits<float>::infinity(), 1, 10, Rolloff::Logarithmic), 0.0f);
}

struct SpatialTest : AudioFixture {
  // Steady level of a looping 3D source at `position` as heard by the listener.
  Stereo levelAt(AudioSource* src, glm::vec3 position) {
    src->transform().setPosition(position);
    step();  // the audio system refreshes gains after the frame's movement
    render(1024);
    return render(1024);
  }
};

TEST_F(SpatialTest, ThreeDimensionalSoundFallsWithDistanceAndPans) {
  AudioSource* src = sceneWithSource();
  src->setClip(levelClip("hum", 1.0f, 0.5f));
  src->setLoop(true);
  src->setSpatialBlend(1.0f);
  src->setMinDistance(1.0f);
  src->play();

  // Straight ahead: both ears alike, inverse distance.
  Stereo near = levelAt(src, {0, 0, 2});
  Stereo far = levelAt(src, {0, 0, 8});
  EXPECT_NEAR(peakOf(near.left), 0.25f, 1e-3f);
  EXPECT_NEAR(peakOf(near.right), 0.25f, 1e-3f);
  EXPECT_NEAR(peakOf(far.left), 0.0625f, 1e-3f);

  // To the right: the right ear keeps the level, the left one drops.
  Stereo right = levelAt(src, {4, 0, 0});
  EXPECT_NEAR(peakOf(right.right), 0.125f, 1e-3f);
  EXPECT_NEAR(peakOf(right.left), 0.125f * (1.0f - kPanDepth), 1e-3f);

  // The listener turns round: the same sound is now on its left.
  find("Listener")->transform().setRotation(angleAxis(180.0f, {0, 1, 0}));
  Stereo turned = levelAt(src, {4, 0, 0});
  EXPECT_GT(peakOf(turned.left), 2.0f * peakOf(turned.right));

  // Half 3D: half the level is kept whatever the distance.
  src->setSpatialBlend(0.5f);
  Stereo half = levelAt(src, {0, 0, 50});
  EXPECT_NEAR(peakOf(half.left), 0.5f * (0.5f + 0.5f * (1.0f / 50.0f)), 1e-3f);
}

TEST_F(SpatialTest, TwoDimensionalSoundsAndSoundsWithoutAListenerAreNotPlaced) {
  AudioSource* flat = sceneWithSource("Flat", /*withListener=*/false);
  flat->setClip(levelClip("ui", 1.0f, 0.5f));
  flat->setLoop(true);
  flat->play();
  AudioSource* placed = addSource("Placed", {30, 0, 0});
  placed->setClip(levelClip("engine", 1.0f, 0.25f));
  placed->setLoop(true);
  placed->setSpatialBlend(1.0f);
  placed->play();
  Stereo s = levelAt(flat, {100, 0, 0});
  EXPECT_NEAR(peakOf(s.left), 0.75f, 1e-3f);  // neither is attenuated nor panned
  EXPECT_NEAR(peakOf(s.right), 0.75f, 1e-3f);

  // With a listener the placed one drops away; the 2D one does not.
  scene().createObject("Camera")->addComponent<AudioListener>();
  Stereo heard = levelAt(flat, {100, 0, 0});
  EXPECT_NEAR(peakOf(heard.right), 0.5f + 0.25f / 30.0f, 1e-3f);
}

}  // namespace
}  // namespace eng::test
