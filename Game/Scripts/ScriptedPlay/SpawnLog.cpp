#include "Game/Scripts/ScriptedPlay/SpawnLog.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ScriptedPlay {

void SpawnLog::observe() {
  auto& app = eng::App::current();
  const auto& objects = app.world().objects();
  std::uint64_t newest = objects.empty() ? seen_ : objects.back()->serial();
  std::size_t loads = app.scenes().history().size();
  // The start and every load build a scene of their own, and its components make more as they
  // start in the frame after: those objects are no spawns.
  bool loaded = !started_ || loads != loads_;
  if (loaded || settling_) {
    settling_ = loaded;
    started_ = true;
    loads_ = loads;
    seen_ = newest;
    return;
  }
  // Objects are kept in the order they were made: the new ones are at the back.
  std::vector<const eng::Object*> fresh;
  for (auto it = objects.rbegin(); it != objects.rend() && (*it)->serial() > seen_; ++it) fresh.push_back(it->get());
  for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
    const eng::Object* o = *it;
    // One entry per spawn: its parts (children made with it) are not listed apart.
    if (o->isDestroying() || (o->parent() && o->parent()->serial() > seen_)) continue;
    if (spawned_.size() >= kMaxEntries) break;
    spawned_.push_back({{"name", o->name()},
                        {"position", StateReport::vec(o->transform().position())},
                        {"frame", eng::Time::frameCount()},
                        {"active", o->activeInHierarchy()}});
  }
  seen_ = newest;
}

}  // namespace ScriptedPlay
