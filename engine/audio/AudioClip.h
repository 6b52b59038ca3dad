#pragma once
// A mono sound held in memory, and the process-wide library of named clips. Clips are immutable
// once made and shared: a voice keeps its clip alive even if the library replaces it meanwhile.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Samples are held as 16-bit PCM: half the memory of float, and the quantisation (below
// -90 dB) sits far under anything a game mix lets you hear. Whoever reads a clip reads it through
// `sample()`/`toFloat()`, the one place PCM turns back into float.
using PcmSample = std::int16_t;

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  // Shared so that a clip can be published under a second name without copying its samples.
  std::shared_ptr<const std::vector<PcmSample>> data;

  // Full scale is ±32767 (symmetric, so 1 and -1 both round-trip exactly).
  static constexpr float kFullScale = 32767.0f;
  static PcmSample toPcm(float s);  // clamped to [-1, 1], rounded to the nearest step; NaN is 0
  static float toFloat(PcmSample s) { return float(s) * (1.0f / kFullScale); }

  const PcmSample* pcm() const { return data ? data->data() : nullptr; }
  float sample(int i) const { return toFloat((*data)[size_t(i)]); }
  int frames() const { return data ? int(data->size()) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
  // The samples as float (tools and checks; the mixer reads `pcm()` in place).
  std::vector<float> decoded() const;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Builds a clip, converting the float samples to PCM at once (the float buffer is freed when this
// returns, so whoever synthesises clips holds one float buffer at a time). Non-finite samples
// become 0 and samples are kept within [-1, 1]; a sample rate outside [8000, 192000] is replaced
// by 44100.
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
