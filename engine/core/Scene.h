#pragma once
// A loaded scene: its name and build position, and the per-scene systems (physics world,
// navigation, animators, audio, renderer). Objects live in the World; each knows its scene.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/core/Template.h"

namespace eng {

class Object;

class Scene {
public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isPersistent() const { return buildIndex_ < 0; }

  // Creates an object in this scene (under `parent` when given, keeping local zero placement).
  Object* createObject(std::string name, Object* parent = nullptr);
  Object* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr, std::string name = "");

  // The scene's system of type S, created on first use.
  template <class S>
  S& system() {
    if (S* s = findSystem<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S* raw = owned.get();
    addSystem(typeid(S), std::move(owned));
    return *raw;
  }
  template <class S>
  S* findSystem() const {
    for (auto& e : systems_)
      if (e.type == typeid(S)) return static_cast<S*>(e.system.get());
    return nullptr;
  }
  // Calls `fn` on each system in order. A system created during the walk joins after the
  // systems already there and takes its ordered place once the walk ends.
  void forEachSystem(const std::function<void(SceneSystem&)>& fn);

private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
  };
  void addSystem(std::type_index type, std::unique_ptr<SceneSystem> s);
  void sortSystems();

  std::string name_;
  int buildIndex_;
  std::vector<Entry> systems_;
  int walking_ = 0;  // forEachSystem calls under way (they nest)
  bool unsorted_ = false;
};

}  // namespace eng
