/*
 * Turns float samples into immutable 16-bit clips and keeps them in a name-keyed map guarded by
 * one mutex. A lookup through `get` tries the held clips, then the refused names, then the clips
 * in the making, and only then calls the provider. The conversion and the provider both run
 * outside the lock.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

PcmSample AudioClip::toPcm(float s) {
  if (!std::isfinite(s)) return 0;
  // Clamping comes first so the product fits 16 bits: 2.0 becomes 1.0 and gives 32767, -0.25 gives
  // -8191.75 and rounds to -8192.
  return PcmSample(std::lrint(std::clamp(s, -1.0f, 1.0f) * kFullScale));
}

std::vector<float> AudioClip::decoded() const {
  std::vector<float> out;
  out.reserve(size_t(frames()));
  if (data)
    for (PcmSample s : *data) out.push_back(toFloat(s));
  return out;
}

ClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate) {
  // Sized exactly: a synthesised buffer often carries spare capacity from growing as it was mixed.
  std::vector<PcmSample> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), AudioClip::toPcm);
  samples = {};
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate >= 8000 && sampleRate <= 192000 ? sampleRate : 44100;
  clip->data = std::make_shared<const std::vector<PcmSample>>(std::move(pcm));
  return clip;
}

ClipPtr renameClip(const ClipPtr& clip, std::string name) {
  if (!clip) return nullptr;
  auto copy = std::make_shared<AudioClip>(*clip);
  copy->name = std::move(name);
  return copy;
}

ClipLibrary& ClipLibrary::global() {
  // Never destroyed: an audio thread may still hold clips while the process exits.
  static ClipLibrary* lib = new ClipLibrary;
  return *lib;
}

ClipPtr ClipLibrary::add(ClipPtr clip) {
  if (!clip) return nullptr;
  std::lock_guard lock(mutex_);
  clips_[clip->name] = clip;
  return clip;
}

ClipPtr ClipLibrary::add(std::string name, std::vector<float> samples, int sampleRate) {
  return add(makeClip(std::move(name), std::move(samples), sampleRate));
}

// Takes no lock itself: `get` and `add` each lock the mutex, which is not recursive.
ClipPtr ClipLibrary::alias(std::string name, std::string_view existing) {
  // (`get`, not `find`: aliasing a clip that is made on demand makes it now.)
  ClipPtr src = get(existing);
  if (!src) return nullptr;
  return add(renameClip(src, std::move(name)));
}

void ClipLibrary::setProvider(Provider provider) {
  std::lock_guard lock(mutex_);
  provider_ = std::move(provider);
  // A new provider may know names the previous one refused.
  refused_.clear();
}

ClipPtr ClipLibrary::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(std::string(name));
  return it == clips_.end() ? nullptr : it->second;
}

ClipPtr ClipLibrary::get(std::string_view name) const {
  std::string key(name);
  std::promise<ClipPtr> making;
  Provider provider;
  {
    std::unique_lock lock(mutex_);
    // Checked before the refusals, so a clip added by hand under a refused name is still found.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (!provider_ || refused_.count(key)) return nullptr;
    if (auto it = pending_.find(key); it != pending_.end()) {
      // Copied because the maker erases the map entry; the wait is unlocked because the maker
      // needs the mutex to finish.
      std::shared_future<ClipPtr> other = it->second;
      lock.unlock();
      return other.get();
    }
    pending_.emplace(key, making.get_future().share());
    provider = provider_;
  }
  ClipPtr made = provider(name);
  if (made && made->name != key) made = renameClip(made, key);
  {
    std::lock_guard lock(mutex_);
    if (made) clips_[key] = made;
    else refused_[key] = true;
    // Storing the result and erasing the entry under one lock leaves no gap in which another
    // caller would start making the clip again.
    pending_.erase(key);
  }
  making.set_value(made);
  return made;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  {
    std::lock_guard lock(mutex_);
    for (auto& [n, c] : clips_) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

size_t ClipLibrary::size() const {
  std::lock_guard lock(mutex_);
  return clips_.size();
}

void ClipLibrary::clear() {
  std::lock_guard lock(mutex_);
  // Refusals stay, and a clip still being made is stored when it finishes.
  clips_.clear();
}

}  // namespace eng
