// Costs the game pays: a flush after a burst of changes, and a cached read every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TempFolder.h"
#include "engine/store/Store.h"

namespace {

struct BenchDir : eng::TempFolder {
  BenchDir() : TempFolder("veltram-store-bench") {}
};

std::vector<std::string> makeKeys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Key_" + std::to_string(i));
  return keys;
}

// Gives the 50 keys new values of mixed types (int, float, string in turn).
void changeFifty(eng::Store& s, const std::vector<std::string>& keys, int round) {
  for (int i = 0; i < 50; ++i) {
    if (i % 3 == 0) s.setInt(keys[i], round + i);
    if (i % 3 == 1) s.setFloat(keys[i], float(round) * 0.5f + float(i));
    if (i % 3 == 2) s.setString(keys[i], "value " + std::to_string(round) + "_" + std::to_string(i));
  }
}

// 50 keys of mixed types changed, then one flush (one transaction).
void BM_Flush50Mixed(benchmark::State& state) {
  eng::Log::setEcho(false);
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file("store.db"))) state.SkipWithError("cannot open store");
  auto keys = makeKeys(50);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    changeFifty(s, keys, round);
    state.ResumeTiming();
    s.flush();
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Flush50Mixed)->Unit(benchmark::kMicrosecond);

// Same, with setting the 50 values inside the timed part (what a caller really pays).
void BM_Set50AndFlush(benchmark::State& state) {
  eng::Log::setEcho(false);
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file("store.db"))) state.SkipWithError("cannot open store");
  auto keys = makeKeys(50);
  int round = 0;
  for (auto _ : state) {
    ++round;
    changeFifty(s, keys, round);
    s.flush();
  }
}
BENCHMARK(BM_Set50AndFlush)->Unit(benchmark::kMicrosecond);

// The per-frame read: a cached int hit among 200 keys.
void BM_GetIntHit(benchmark::State& state) {
  eng::Store s;  // the cache alone: reads never touch the file
  for (const auto& k : makeKeys(200)) s.setInt(k, 1);
  s.setInt("MouseSensivity", 3);
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt("MouseSensivity", 1));
}
BENCHMARK(BM_GetIntHit);

// Opening a store of 1,000 keys: checks, integrity check and loading the cache.
void BM_Open1000(benchmark::State& state) {
  eng::Log::setEcho(false);
  BenchDir dir;
  std::string path = dir.file("store.db");
  {
    eng::Store s;
    if (!s.open(path)) state.SkipWithError("cannot open store");
    for (const auto& k : makeKeys(1000)) s.setString(k, "some saved value");
  }
  for (auto _ : state) {
    eng::Store s;
    benchmark::DoNotOptimize(s.open(path));
    state.PauseTiming();
    s.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Open1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
