#pragma once
// A mono sound held in memory, and the process-wide library of named clips. Clips are immutable
// once made and shared: a voice keeps its clip alive even if the library replaces it meanwhile.
#include <functional>
#include <future>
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

  // Makes a clip the library does not hold yet, or returns null for a name it cannot make. With a
  // provider set, `get` of a missing name asks it once and keeps what it returns, so clips can be
  // made when first needed (or warmed up on another thread) instead of all at start-up.
  using Provider = std::function<ClipPtr(std::string_view name)>;
  void setProvider(Provider provider);

  // Adds or replaces a clip under its own name; returns it.
  ClipPtr add(ClipPtr clip);
  ClipPtr add(std::string name, std::vector<float> samples, int sampleRate = 44100);
  // Publishes `existing` under `name` too; returns null (and adds nothing) when it is missing.
  ClipPtr alias(std::string name, std::string_view existing);
  // The clip of that name (made by the provider when missing), or null: callers then simply
  // play nothing. Safe from any thread; a clip being made elsewhere is waited for, not made twice.
  ClipPtr get(std::string_view name) const;
  // Only what is held now; never asks the provider.
  ClipPtr find(std::string_view name) const;
  bool contains(std::string_view name) const { return get(name) != nullptr; }
  std::vector<std::string> names() const;  // sorted, of the clips held now
  size_t size() const;
  void clear();  // the clips; the provider stays

private:
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, ClipPtr> clips_;
  Provider provider_;
  // Clips being made right now: a second thread asking for one waits for it instead of making
  // it again; different clips are made in parallel.
  mutable std::unordered_map<std::string, std::shared_future<ClipPtr>> pending_;
  mutable std::unordered_map<std::string, bool> refused_;  // names the provider cannot make
};

}  // namespace eng
