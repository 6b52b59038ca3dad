#pragma once
// The `spawned` section: objects the game created since the previous report (loot, effects,
// wrecks, bullets), each once, with where it was on its first frame. A scene's own objects (its
// load's and those its components make as they start) are not spawns. The runner looks after
// every frame, so short-lived objects are listed too.
#include <cstdint>

#include "Game/Scripts/ScriptedPlay/StateReport.h"

namespace ScriptedPlay {

class SpawnLog {
public:
  // After each frame: notes the objects created since the last look.
  void observe();
  // The list, oldest first.
  const Json& section() const { return spawned_; }
  // A report: the list starts over.
  void clear() { spawned_ = Json::array(); }
  // A relaunch made a new world: its first objects are the start scene's.
  void newWorld() { started_ = false; }

private:
  static constexpr std::size_t kMaxEntries = 2000;  // between reports; keeps a report readable
  std::uint64_t seen_ = 0;        // the newest serial looked at
  std::size_t loads_ = 0;         // scene loads when last looked
  bool started_ = false;
  bool settling_ = false;         // the frame after a load: its starts still make objects
  Json spawned_ = Json::array();
};

}  // namespace ScriptedPlay
