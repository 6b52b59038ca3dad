#pragma once
// What the workload did, counted by its components. Path queries come from the engine's own
// counter (NavSystem::pathQueries); these are the ones only the game side knows.
#include <cstdint>

namespace cityframe {

struct WorkCounters {
  std::uint64_t arrivals = 0;
  std::uint64_t carResets = 0;
  std::uint64_t boxDrops = 0;
  double heroMoveSeconds = 0.0;  // wall time inside CharacterController::move
};

}  // namespace cityframe
