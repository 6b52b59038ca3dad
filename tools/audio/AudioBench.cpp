// Costs of the audio path: mixing a full device buffer with many voices, and start-up synthesis.
#include <benchmark/benchmark.h>

#include <vector>

#include "Game/Clips/GameClips.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Spatial.h"

namespace {

// 32 voices of looping engines and effects, different pitches and pans, 1024-frame buffers
// (the SDL callback size the host asks for).
void BM_Mix1024Frames(benchmark::State& state) {
  const int voices = int(state.range(0));
  eng::Mixer mixer;
  const char* names[] = {"engine_car", "rain", "engine_heli", "gunshot_uzi", "menu_music", "explosion"};
  std::vector<eng::ClipPtr> clips;
  for (const char* n : names) clips.push_back(Clips::synthesizeClip(n));
  for (int i = 0; i < voices; ++i) {
    eng::VoiceParams p;
    p.loop = true;
    p.pitch = 0.7f + 0.05f * float(i % 12);
    p.gainLeft = 0.05f + 0.02f * float(i % 5);
    p.gainRight = 0.05f + 0.02f * float((i + 2) % 5);
    mixer.start(clips[size_t(i) % clips.size()], p);
  }
  std::vector<float> out(2048);
  for (auto _ : state) {
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix1024Frames)->Arg(1)->Arg(8)->Arg(32)->Arg(128);

// Game-thread side of a 3D voice each frame: attenuation and pan.
void BM_SpatialGain(benchmark::State& state) {
  eng::ListenerPose pose{{0, 1.7f, 0}, {1, 0, 0}};
  eng::SpatialSettings s{1.0f, 1.0f, 500.0f, eng::Rolloff::Logarithmic};
  glm::vec3 p{3, 0, 12};
  for (auto _ : state) {
    p.x += 0.001f;
    benchmark::DoNotOptimize(eng::spatialGain(p, &pose, s));
  }
}
BENCHMARK(BM_SpatialGain);

void BM_SynthesizeAllClips(benchmark::State& state) {
  for (auto _ : state) {
    eng::ClipLibrary lib;
    benchmark::DoNotOptimize(Clips::synthesizeGameClips(lib));
  }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
