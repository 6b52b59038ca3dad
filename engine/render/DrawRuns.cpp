/*
 * Numbers the distinct keys of a frame through a hash table, then sorts only those keys and sums
 * their item counts. DrawRuns::sort() needs begin(), runOf() for each item and rankRuns() in that
 * order.
 */
#include "engine/render/DrawRuns.h"

#include <numeric>

namespace eng {

namespace {

size_t slotOf(const DrawRuns::Key& k, size_t mask) {
  auto h = std::uint64_t(reinterpret_cast<std::uintptr_t>(k.material)) * 0x9E3779B97F4A7C15ull;
  h ^= std::uint64_t(reinterpret_cast<std::uintptr_t>(k.mesh)) * 0xC2B2AE3D27D4EB4Full;
  h ^= std::uint64_t(std::uint32_t(k.queue)) * 0x165667B19E3779F9ull;
  return size_t(h >> 24) & mask;
}

}  // namespace

void DrawRuns::begin() {
  keys_.clear();
  // A slot is in use only if it holds the current generation, so raising the number empties the
  // table without touching it.
  if (++generation_ == 0) {  // wrapped: empty slots would read as this frame's
    slots_.clear();
    generation_ = 1;
  }
}

void DrawRuns::place(const Key& k, std::uint32_t run) {
  size_t mask = slots_.size() - 1;
  size_t i = slotOf(k, mask);
  while (slots_[i].generation == generation_) i = (i + 1) & mask;
  slots_[i] = {k, generation_, run};
}

std::uint32_t DrawRuns::runOf(const Key& k) {
  if (!slots_.empty()) {
    size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(k, mask); slots_[i].generation == generation_; i = (i + 1) & mask)
      if (slots_[i].key == k) return slots_[i].run;
  }
  // At most half the slots are used, so probes always reach a free one: with 64 slots, the 33rd
  // key doubles them.
  if ((keys_.size() + 1) * 2 > slots_.size()) {
    // Twice the room; this frame's runs move over.
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), Slot{});
    for (std::uint32_t r = 0; r < std::uint32_t(keys_.size()); ++r) place(keys_[r], r);
  }
  auto run = std::uint32_t(keys_.size());
  keys_.push_back(k);
  place(k, run);
  return run;
}

void DrawRuns::rankRuns() {
  size_t runs = keys_.size();
  byKey_.resize(runs);
  std::iota(byKey_.begin(), byKey_.end(), 0u);
  std::sort(byKey_.begin(), byKey_.end(), [this](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
  rank_.resize(runs);
  for (std::uint32_t r = 0; r < std::uint32_t(runs); ++r) rank_[byKey_[r]] = r;
  start_.assign(runs + 1, 0);
  // Counts go one place up, so the sums become start offsets: ranks with 3 and 2 items give 0, 3,
  // 5.
  for (std::uint32_t run : runOfItem_) ++start_[rank_[run] + 1];
  for (size_t r = 0; r < runs; ++r) start_[r + 1] += start_[r];
}

}  // namespace eng
