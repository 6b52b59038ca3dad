#include "Game/Clips/GameClips.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Game/Clips/GameClipRecipes.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace Clips {

using namespace eng;

namespace {

struct Recipe {
  const char* name;
  bool loop;
  float level;  // peak after normalising; loud things louder, interface sounds softer
  std::function<synth::Buffer()> make;
};

const std::vector<Recipe>& recipesTable() {
  using namespace recipes;
  static const std::vector<Recipe> table = {
      {"footstep_1", false, 0.6f, [] { return footstep(0); }},
      {"footstep_2", false, 0.6f, [] { return footstep(1); }},
      {"footstep_3", false, 0.6f, [] { return footstep(2); }},
      {"footstep_4", false, 0.6f, [] { return footstep(3); }},
      {"swim", true, 0.6f, swim},
      {"hurt_1", false, 0.75f, [] { return hurt(0); }},
      {"hurt_2", false, 0.75f, [] { return hurt(1); }},
      {"hurt_3", false, 0.75f, [] { return hurt(2); }},
      {"death_1", false, 0.8f, [] { return death(0); }},
      {"death_2", false, 0.8f, [] { return death(1); }},
      {"heal", false, 0.6f, heal},
      {"coin", false, 0.55f, coin},
      {"pickup", false, 0.6f, pickup},
      {"voice_alert_1", false, 0.8f, [] { return voiceAlert(0); }},
      {"voice_alert_2", false, 0.8f, [] { return voiceAlert(1); }},
      {"voice_talk_1", false, 0.65f, [] { return voiceTalk(0); }},
      {"voice_talk_2", false, 0.65f, [] { return voiceTalk(1); }},
      {"voice_talk_3", false, 0.65f, [] { return voiceTalk(2); }},
      {"voice_long", false, 0.65f, voiceLong},
      {"door_unlock", false, 0.7f, doorUnlock},
      {"door_rattle", false, 0.75f, doorRattle},
      {"door_open_wood", false, 0.7f, doorOpenWood},
      {"door_open_metal", false, 0.7f, doorOpenMetal},
      {"door_close", false, 0.8f, doorClose},
      {"bat_whoosh", false, 0.7f, [] { return batWhoosh(0); }},
      {"bat_whoosh_2", false, 0.7f, [] { return batWhoosh(1); }},
      {"bat_hit", false, 0.85f, batHit},
      {"weapon_draw", false, 0.6f, weaponDraw},
      {"weapon_holster", false, 0.55f, weaponHolster},
      {"gunshot_pistol", false, 0.95f, gunshotPistol},
      {"gunshot_uzi", false, 0.9f, gunshotUzi},
      {"dry_click", false, 0.6f, dryClick},
      {"reload", false, 0.65f, reload},
      {"engine_car", true, 0.7f, engineCar},
      {"engine_bike", true, 0.7f, engineBike},
      {"engine_boat", true, 0.7f, engineBoat},
      {"engine_heli", true, 0.75f, engineHeli},
      {"engine_plane", true, 0.7f, enginePlane},
      {"engine_jet_start", false, 0.75f, engineJetStart},
      {"horn", true, 0.7f, horn},
      {"missile", false, 0.85f, missile},
      {"explosion", false, 0.95f, explosion},
      {"splash", false, 0.7f, splash},
      {"rain", true, 0.5f, rain},
      {"objective_done", false, 0.7f, objectiveDone},
      {"menu_click", false, 0.5f, menuClick},
      {"menu_music", true, 0.6f, menuMusic},
  };
  return table;
}

// Short names for the first variant, so that a caller needing one sound finds it.
const std::pair<const char*, const char*> kAliases[] = {
    {"footstep", "footstep_1"}, {"hurt", "hurt_1"}, {"death", "death_1"}};

}  // namespace

const std::vector<GameClipInfo>& gameClips() {
  static const std::vector<GameClipInfo> list = [] {
    std::vector<GameClipInfo> out;
    for (const Recipe& r : recipesTable()) out.push_back({r.name, r.loop});
    for (auto& [alias, target] : kAliases) out.push_back({alias, false});
    return out;
  }();
  return list;
}

ClipPtr synthesizeClip(std::string_view name) {
  for (auto& [alias, target] : kAliases)
    if (name == alias) return renameClip(synthesizeClip(target), alias);
  for (const Recipe& r : recipesTable()) {
    if (name != r.name) continue;
    synth::Buffer b = r.make();
    synth::normalize(b, r.level);
    return makeClip(r.name, std::move(b), synth::kRate);
  }
  return nullptr;
}

int synthesizeGameClips(ClipLibrary& library) {
  int count = 0;
  for (const Recipe& r : recipesTable())
    if (library.add(synthesizeClip(r.name))) ++count;
  for (auto& [alias, target] : kAliases)
    if (library.alias(alias, target)) ++count;
  return count;
}

namespace {

// A web page without shared memory has no threads to warm on.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThreads = false;
#else
constexpr bool kWorkerThreads = true;
#endif

constexpr int kMadeWhenPlayed = 2;
int costRank(const std::string& name) {
  if (name.find("music") != std::string::npos) return kMadeWhenPlayed;
  if (name.rfind("engine", 0) == 0 || name == "rain" || name == "explosion") return 1;
  return 0;
}

// Warms the clip library on worker threads so that the first frame does not wait for synthesis:
// the short clips a scene's builder assigns first, then the long loops. The music is left to be
// made where it is first played (the loading screen, the menu): its synthesis holds some 18 MB of
// float scratch for a tenth of a second, which alongside the city (a game started straight into
// it, where the music never plays) was the process's peak. Each clip is made once whoever asks
// for it first: a builder that needs one the workers have not reached makes it then, or waits for
// the worker already making it.
class ClipWarmer {
public:
  void start(ClipLibrary& library) {
    order_ = WarmUpOrder();
    library_ = &library;
    if (!kWorkerThreads) return;  // warmed in slices between frames instead (warmNext)
    unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    unsigned workers = std::min(4u, cores - 1);
    for (unsigned i = 0; i < workers; ++i)
      threads_.emplace_back([this, &library] {
        for (size_t n; !stop_ && (n = next_++) < order_.size();) library.get(order_[n]);
      });
  }
  // Makes the next clip not made yet; false once all are.
  bool warmNext() {
    size_t n = next_++;
    if (!library_ || n >= order_.size()) return false;
    library_->get(order_[n]);
    return true;
  }
  ~ClipWarmer() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

private:
  std::vector<std::string> order_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  ClipLibrary* library_ = nullptr;
};

ClipWarmer& warmer() {
  static ClipWarmer w;
  return w;
}

}  // namespace

int LoadGameClips() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The recipe tables first: statics are destroyed in reverse order, so the warmer (which
    // joins its threads when the process exits) goes before the tables its threads read.
    recipesTable();
    gameClips();
    ClipWarmer& w = warmer();
    ClipLibrary& library = ClipLibrary::global();
    library.setProvider([](std::string_view name) { return synthesizeClip(name); });
    w.start(library);
    Log::debug("audio: " + std::to_string(gameClips().size()) + " clips made on demand, warmed on worker threads");
  });
  return int(gameClips().size());
}

std::vector<std::string> WarmUpOrder() {
  std::vector<std::string> order;
  for (const Recipe& r : recipesTable())
    if (costRank(r.name) != kMadeWhenPlayed) order.push_back(r.name);
  std::stable_sort(order.begin(), order.end(),
                   [](const std::string& a, const std::string& b) { return costRank(a) < costRank(b); });
  return order;
}

bool WarmNextGameClip() { return !kWorkerThreads && warmer().warmNext(); }

}  // namespace Clips
