#pragma once
// Every enabled render component of every loaded scene. Components join in OnEnable and leave in
// OnDisable, so hiding an object takes it out of the picture; the renderer only walks these lists.
// The lists belong to the app.
#include <algorithm>
#include <vector>

#include "engine/core/AppState.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

namespace detail {

template <class T>
struct Registered {
  struct List {
    std::vector<T*> items;
  };
  static std::vector<T*>& list() { return appState<List>().items; }
  static void add(T* t) {
    auto& l = list();
    if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
  }
  // Order is kept: cameras and lights of equal rank stay in the order they were enabled.
  static void remove(T* t) {
    List* owner = existingAppState<List>();
    if (!owner) return;
    auto& l = owner->items;
    auto it = std::find(l.begin(), l.end(), t);
    if (it != l.end()) l.erase(it);
  }
};

}  // namespace detail
}  // namespace eng
