#pragma once
// A mono sound held in memory, and the process-wide library of named clips. Clips are immutable
// once made and shared: a voice keeps its clip alive even if the library replaces it meanwhile.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  // Shared so that a clip can be published under a second name without copying its samples.
  std::shared_ptr<const std::vector<float>> data;

  const float* samples() const { return data ? data->data() : nullptr; }
  int frames() const { return data ? int(data->size()) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Builds a clip. Non-finite samples become 0 and samples are kept within [-1, 1]; a sample rate
// outside [8000, 192000] is replaced by 44100.
ClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
// The same samples under another name (what the game calls a clip by the field that holds it).
ClipPtr renameClip(const ClipPtr& clip, std::string name);

class ClipLibrary {
public:
  static ClipLibrary& global();

  // Adds or replaces a clip under its own name; returns it.
  ClipPtr add(ClipPtr clip);
  ClipPtr add(std::string name, std::vector<float> samples, int sampleRate = 44100);
  // Publishes `existing` under `name` too; returns null (and adds nothing) when it is missing.
  ClipPtr alias(std::string name, std::string_view existing);
  // The clip of that name, or null: callers then simply play nothing.
  ClipPtr get(std::string_view name) const;
  bool contains(std::string_view name) const { return get(name) != nullptr; }
  std::vector<std::string> names() const;  // sorted
  size_t size() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, ClipPtr> clips_;
};

}  // namespace eng
