#pragma once
// Orders a frame's draw items into runs of one queue, material and mesh (each run becomes an
// instanced batch): runs in the order of (queue, material, mesh), and inside a run by the
// caller's order. A counting sort by run: a city frame has a few hundred runs over a few thousand
// items, and sorting every item by comparison cost a tenth of the frame. The run table and the
// buffers are kept from frame to frame, so a steady frame allocates nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class DrawRuns {
public:
  struct Key {
    int queue = 0;
    const void* material = nullptr;
    const void* mesh = nullptr;
    bool operator==(const Key& o) const { return queue == o.queue && material == o.material && mesh == o.mesh; }
    bool operator<(const Key& o) const {
      if (queue != o.queue) return queue < o.queue;
      if (material != o.material) return std::less<const void*>()(material, o.material);
      return std::less<const void*>()(mesh, o.mesh);
    }
  };

  // Sorts `items` by run (keyOf(item) gives its key); items of one run keep the order they came
  // in, or with `sortInsideRuns` follow `less`. `scratch` is the caller's spare buffer.
  template <class Item, class KeyOf, class Less>
  void sort(std::vector<Item>& items, std::vector<Item>& scratch, KeyOf keyOf, Less less, bool sortInsideRuns) {
    begin();
    runOfItem_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) runOfItem_[i] = runOf(keyOf(items[i]));
    rankRuns();
    scratch.resize(items.size());
    cursor_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < items.size(); ++i) scratch[cursor_[rank_[runOfItem_[i]]]++] = items[i];
    items.swap(scratch);
    if (!sortInsideRuns) return;
    for (size_t r = 0; r + 1 < start_.size(); ++r)
      if (start_[r + 1] - start_[r] > 1) std::sort(items.begin() + long(start_[r]), items.begin() + long(start_[r + 1]), less);
  }

private:
  struct Slot {
    Key key;
    std::uint32_t generation = 0;
    std::uint32_t run = 0;
  };
  void begin();
  std::uint32_t runOf(const Key& k);
  void place(const Key& k, std::uint32_t run);
  // rank_ of every run by key order, and start_ of every rank's items (counts summed).
  void rankRuns();

  std::vector<Slot> slots_;
  std::uint32_t generation_ = 0;
  std::vector<Key> keys_;  // by run, in order of first sight
  std::vector<std::uint32_t> runOfItem_, byKey_, rank_, start_, cursor_;
};

}  // namespace eng
