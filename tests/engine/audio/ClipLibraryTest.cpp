// The clip library makes missing clips through its provider: once per name, whichever thread
// asks first, with names it cannot make remembered as missing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

TEST(ClipLibrary, ProviderMakesEachMissingClipOnceEvenWhenManyThreadsAskAtOnce) {
  ClipLibrary lib;
  std::atomic<int> made{0};
  lib.setProvider([&](std::string_view name) -> ClipPtr {
    if (name == "nothing") return nullptr;
    ++made;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // long enough for the others to pile up
    return makeClip("provided", std::vector<float>(100, 0.5f));
  });

  std::vector<std::thread> askers;
  std::vector<ClipPtr> got(8);
  for (int i = 0; i < 8; ++i) askers.emplace_back([&, i] { got[i] = lib.get("tone"); });
  for (auto& t : askers) t.join();

  EXPECT_EQ(made.load(), 1);
  for (const ClipPtr& c : got) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, got[0]);
    EXPECT_EQ(c->name, "tone");  // kept under the name it was asked for
  }
  EXPECT_EQ(lib.find("tone"), got[0]);

  EXPECT_EQ(lib.get("nothing"), nullptr);
  EXPECT_EQ(lib.get("nothing"), nullptr);
  EXPECT_FALSE(lib.contains("nothing"));
  EXPECT_EQ(made.load(), 1);
  EXPECT_EQ(lib.names(), std::vector<std::string>{"tone"});
}

TEST(ClipLibrary, WithoutAProviderAMissingNameIsNullAndFindNeverMakesAClip) {
  ClipLibrary lib;
  EXPECT_EQ(lib.get("tone"), nullptr);
  int asked = 0;
  lib.setProvider([&](std::string_view) {
    ++asked;
    return makeClip("x", {0.1f});
  });
  EXPECT_EQ(lib.find("tone"), nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_NE(lib.alias("alias", "tone"), nullptr);  // aliasing a clip made on demand makes it
  EXPECT_EQ(asked, 1);
}

TEST(ClipLibrary, AliasesShareSamplesUnderTheirOwnName) {
  ClipLibrary lib;
  lib.add(levelClip("coin", 0.1f));
  ClipPtr alias = lib.alias("audioClip_CoinUpdate", "coin");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->name, "audioClip_CoinUpdate");
  EXPECT_EQ(alias->data, lib.get("coin")->data);
  EXPECT_EQ(lib.alias("x", "missing"), nullptr);
  EXPECT_FALSE(lib.contains("x"));
  // Bad samples are made safe when a clip is built.
  ClipPtr odd = makeClip("odd", {std::nanf(""), 7.0f, -7.0f}, 5);
  EXPECT_EQ(odd->decoded(), (std::vector<float>{0.0f, 1.0f, -1.0f}));
  EXPECT_EQ(odd->sampleRate, 44100);
}

// Clips hold 16-bit PCM: every float sample comes back within one quantisation step, full scale
// included, and what lies outside [-1, 1] is clamped rather than wrapped.
TEST(AudioClipPcm, SamplesRoundTripWithinOneStep) {
  std::vector<float> in = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1e-6f, -1e-6f, 0.99999f, -0.99999f,
                           1.0f / 32768.0f, 0.3333333f, -0.7071068f, 1.5f, -2.0f};
  for (int i = 0; i < 2000; ++i) in.push_back(std::sin(0.0137f * float(i * i)) * 0.97f);  // a spread of values
  ClipPtr clip = makeClip("round_trip", in);
  ASSERT_EQ(clip->frames(), int(in.size()));
  std::vector<float> out = clip->decoded();
  for (size_t i = 0; i < in.size(); ++i) {
    float expected = std::clamp(in[i], -1.0f, 1.0f);
    EXPECT_LE(std::abs(out[i] - expected), 1.0f / 32768.0f) << "sample " << i << " = " << in[i];
    EXPECT_EQ(clip->sample(int(i)), out[i]);
  }
  EXPECT_EQ(clip->data->capacity(), in.size());  // no spare room carried from the float buffer
}

}  // namespace
}  // namespace eng::test
