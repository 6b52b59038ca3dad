// The synthesised game clips: every name is there with a sensible length and level, synthesis is
// reproducible, and loops repeat without a click at the seam.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Game/Clips/GameClips.h"
#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace eng::test {
using namespace Clips;
namespace {

// Synthesised once for the whole binary (about a third of a second).
const ClipLibrary& library() {
  // The static is initialised on the first call, and the library is not freed, so references and
  // clips taken from it stay valid until the process ends.
  static ClipLibrary* lib = [] {
    auto* l = new ClipLibrary;
    synthesizeGameClips(*l);
    return l;
  }();
  return *lib;
}

TEST(GameClips, EveryNamedClipExistsWithASensibleLengthAndLevel) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Expect expected[] = {
      {"footstep", 0.1f, 0.4f},        {"footstep_1", 0.1f, 0.4f},      {"footstep_4", 0.1f, 0.4f},
      {"swim", 1.0f, 4.0f},            {"hurt", 0.2f, 0.8f},            {"death", 0.6f, 2.5f},
      {"heal", 0.5f, 2.0f},            {"coin", 0.2f, 1.0f},            {"pickup", 0.1f, 0.6f},
      {"door_unlock", 0.2f, 1.0f},     {"door_rattle", 0.3f, 1.2f},     {"door_open_wood", 0.5f, 2.0f},
      {"door_open_metal", 0.5f, 2.0f}, {"door_close", 0.3f, 1.2f},      {"bat_whoosh", 0.2f, 0.8f},
      {"weapon_draw", 0.2f, 0.8f},     {"weapon_holster", 0.2f, 0.8f},  {"gunshot_pistol", 0.3f, 1.5f},
      {"gunshot_uzi", 0.1f, 0.6f},     {"dry_click", 0.05f, 0.3f},      {"reload", 0.8f, 1.5f},
      {"engine_car", 0.5f, 4.0f},      {"engine_bike", 0.5f, 4.0f},     {"engine_boat", 0.5f, 4.0f},
      {"engine_heli", 0.5f, 4.0f},     {"engine_plane", 0.5f, 4.0f},    {"engine_jet_start", 2.0f, 6.0f},
      {"horn", 0.3f, 2.0f},            {"missile", 1.0f, 4.0f},         {"explosion", 1.5f, 5.0f},
      {"rain", 2.0f, 8.0f},            {"objective_done", 0.8f, 3.0f},  {"menu_click", 0.02f, 0.2f},
      {"menu_music", 20.0f, 40.0f},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    ClipPtr clip = library().get(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    const std::vector<float> x = clip->decoded();
    float p = synth::peak(x);
    EXPECT_GT(p, 0.3f);
    EXPECT_LE(p, 1.0f);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); }));
  }
  EXPECT_EQ(library().size(), gameClips().size());
  EXPECT_EQ(synthesizeClip("no_such_sound"), nullptr);
}

TEST(GameClips, SynthesisIsReproducibleAndLeavesTheGameRandomAlone) {
  Random::seed(42);
  float before = Random::value();
  // Seeding again rewinds the generator, so the next draw must equal the first one. Had the
  // synthesis drawn a single number from it, the second value of the sequence would come out
  // instead.
  Random::seed(42);
  ClipPtr a = synthesizeClip("explosion");
  EXPECT_EQ(Random::value(), before);
  // By now the game generator has moved on by one draw, so equal samples also show that the
  // synthesis does not depend on its state.
  ClipPtr b = synthesizeClip("explosion");
  EXPECT_EQ(*a->data, *b->data);
}

TEST(GameClips, LoopsRepeatWithoutAClick) {
  for (const GameClipInfo& info : gameClips()) {
    if (!info.loop) continue;
    SCOPED_TRACE(info.name);
    const std::vector<float> x = library().get(info.name)->decoded();
    // The step across the seam must look like any other step of the clip.
    std::vector<float> steps;
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + ptrdiff_t(steps.size() * 99 / 100), steps.end());
    float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(x.front() - x.back()), p99);
  }
}

// The start-up warm-up makes every clip in the background except the music, which is made where it
// first plays: its synthesis holds far more scratch than any other clip's, and warmed alongside a
// scene's build it was the process's peak.
TEST(GameClips, WarmUpMakesEveryClipButTheMusic) {
  const std::vector<std::string> order = WarmUpOrder();
  auto warms = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) != order.end(); };
  for (const GameClipInfo& info : gameClips()) {
    SCOPED_TRACE(info.name);
    bool shortName = info.name == "footstep" || info.name == "hurt" || info.name == "death";  // made when asked
    if (shortName) continue;
    EXPECT_EQ(warms(info.name), info.name != "menu_music");
  }
  // Made when asked, where it first plays.
  ClipLibrary lib;
  lib.setProvider([](std::string_view name) { return synthesizeClip(name); });
  ClipPtr music = lib.get("menu_music");
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->length(), 20.0f);
}

}  // namespace
}  // namespace eng::test
