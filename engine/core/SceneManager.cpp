/*
 * Keeps the build list and switches the active scene. Both load and loadAsync only record a build
 * position, and endOfFrame carries it out, so the running scene isn't torn down under its caller;
 * loadNow switches at once. Either way activate clears the old scene's objects, then runs the new
 * scene's builder. The persistent scene stands apart from these switches, and its objects go only
 * in unloadAll.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::add(std::string name, Builder builder) {
  for (auto& e : entries_)
    if (e.name == name) {
      // Replacing in place keeps the entry's position, so build indices already handed out still
      // hold.
      e.builder = std::move(builder);
      return;
    }
  entries_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::indexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return int(i);
  return -1;
}

std::string SceneManager::nameAt(int index) const {
  return index >= 0 && index < int(entries_.size()) ? entries_[size_t(index)].name : std::string();
}

bool SceneManager::load(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  // There is one slot: the last request before endOfFrame wins.
  pending_ = i;
  return true;
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= int(entries_.size())) {
    Log::error("no scene at build position " + std::to_string(index));
    return false;
  }
  pending_ = index;
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("no scene named '" + std::string(name) + "' in the build list");
    return nullptr;
  }
  return loadAsync(i);
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int index) {
  if (index < 0 || index >= int(entries_.size())) {
    Log::error("no scene at build position " + std::to_string(index));
    return nullptr;
  }
  // A newer request takes the slot from one still waiting, whose handle then advances no further.
  pendingAsync_ = std::make_shared<SceneLoad>();
  pendingAsync_->name = entries_[size_t(index)].name;
  pendingAsyncIndex_ = index;
  return pendingAsync_;
}

bool SceneManager::loadNow(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  activate(i);
  return true;
}

void SceneManager::activate(int index) {
  if (active_) {
    // Objects point back to their scene, so they are destroyed while it still exists.
    world_.destroySceneObjects(*active_);
    active_.reset();
  }
  active_ = std::make_unique<Scene>(entries_[size_t(index)].name, index);
  history_.push_back(active_->name());
  world_.beginBatch();
  if (entries_[size_t(index)].builder) entries_[size_t(index)].builder(*active_);
  world_.endBatch();
}

bool SceneManager::endOfFrame() {
  bool loaded = false;
  if (pendingAsync_) {
    // Builders are code, so "loading" is the preparation ramp; the build runs at activation.
    if (pendingAsync_->progress < 0.9f) pendingAsync_->progress = std::min(0.9f, pendingAsync_->progress + 0.3f);
    // From 0 the ramp goes 0.3, 0.6, 0.9, so activation can come on the third call. A pending
    // plain load holds it back to a later call.
    if (pendingAsync_->progress >= 0.9f && pendingAsync_->allowSceneActivation && pending_ < 0) {
      auto done = pendingAsync_;
      int index = pendingAsyncIndex_;
      // Emptied before the builder runs, so a loadAsync made by the builder is kept; `done` still
      // holds the finished handle.
      pendingAsync_.reset();
      activate(index);
      loaded = true;
      done->progress = 1.0f;
      done->isDone = true;
    }
  }
  if (pending_ >= 0) {
    int index = pending_;
    // Cleared first, so a load requested by this builder waits for the next call.
    pending_ = -1;
    activate(index);
    loaded = true;
  }
  return loaded;
}

void SceneManager::unloadAll() {
  if (active_) {
    world_.destroySceneObjects(*active_);
    active_.reset();
  }
  world_.destroySceneObjects(*persistent_);
}

}  // namespace eng
