/*
 * Creates objects in the World on a scene's behalf and runs the scene's systems in ascending
 * order(). Adding and walking share walking_ and unsorted_: a system added during a walk stays at
 * the end of the list, and sorting waits until the outermost walk is over.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

Scene::~Scene() = default;

Object* Scene::createObject(std::string name, Object* parent) {
  Object* o = World::current().createObject(*this, std::move(name));
  if (parent) o->transform().setParent(&parent->transform(), false);
  return o;
}

Object* Scene::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent, std::string name) {
  World& w = World::current();
  // The batch stays open until the object is placed and the template has run on it.
  w.beginBatch();
  Object* o = createObject(name.empty() ? std::string("Clone") : std::move(name), parent);
  o->transform().setPosition(position);
  o->transform().setRotation(rotation);
  if (tmpl) tmpl(*o);
  w.endBatch();
  return o;
}

void Scene::addSystem(std::type_index type, std::unique_ptr<SceneSystem> s) {
  systems_.push_back({type, std::move(s)});
  // Sorting under a walk would move the running system and call it twice.
  if (walking_ > 0) unsorted_ = true;
  else sortSystems();
}

void Scene::sortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const Entry& a, const Entry& b) { return a.system->order() < b.system->order(); });
  unsorted_ = false;
}

void Scene::forEachSystem(const std::function<void(SceneSystem&)>& fn) {
  // A guard object, so the count drops and the delayed sort runs even when fn throws.
  struct Walk {
    Scene& scene;
    explicit Walk(Scene& s) : scene(s) { ++scene.walking_; }
    ~Walk() {
      if (--scene.walking_ == 0 && scene.unsorted_) scene.sortSystems();
    }
  } walk(*this);
  // Index loop: a system may create another while it runs (it is appended).
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
}

}  // namespace eng
