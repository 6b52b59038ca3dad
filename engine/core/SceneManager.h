#pragma once
// The build list of scenes (name ↔ position) and scene loading. A load takes effect at the end
// of the frame: the old scene's objects are removed (their class-wide instance references with
// them), then the new scene's builder runs as one batch (every Awake before any Start).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;
class World;

// Progress of a background load. Activation waits while allowSceneActivation is false;
// progress stops at 0.9 until then, as players' loading bars expect.
struct SceneLoad {
  std::string name;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(World& world);
  ~SceneManager();

  // Appends a scene to the build list; its position is its index in the list.
  void add(std::string name, Builder builder);
  int sceneCount() const { return int(entries_.size()); }
  int indexOf(std::string_view name) const;
  std::string nameAt(int index) const;

  // Deferred loads; false (and a log line) for an unknown scene.
  bool load(std::string_view name);
  bool load(int buildIndex);
  std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
  std::shared_ptr<SceneLoad> loadAsync(int buildIndex);
  // Immediate load, for start-up and tests (not from inside a frame callback).
  bool loadNow(std::string_view name);

  Scene* active() const { return active_.get(); }
  Scene& persistent() { return *persistent_; }
  // Names of the scenes loaded since start, in order.
  const std::vector<std::string>& history() const { return history_; }

  // End of frame: advance background loads and apply the pending one; true when a scene was
  // loaded.
  bool endOfFrame();
  void unloadAll();

private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  void activate(int index);

  World& world_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pending_ = -1;
  std::shared_ptr<SceneLoad> pendingAsync_;
  int pendingAsyncIndex_ = -1;
  std::vector<std::string> history_;
};

}  // namespace eng
