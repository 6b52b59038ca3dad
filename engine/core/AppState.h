#pragma once
// State that belongs to the running app rather than to the process: one value of T per App,
// held by a system of its persistent scene, so it goes with the app and the next app starts
// from a fresh T. Registries, logs and settings that several objects share live here instead of
// in statics.
//
//   struct Registry { std::vector<Widget*> all; };
//   appState<Registry>().all.push_back(this);
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"

namespace eng {

namespace detail {
template <class T>
struct AppStateHolder : SceneSystem {
  explicit AppStateHolder(Scene&) {}
  T value{};
};
}  // namespace detail

// The current app's T, made on first use. Needs an App (App::current()).
template <class T>
T& appState() {
  return App::current().scenes().persistent().template system<detail::AppStateHolder<T>>().value;
}

// The current app's T if there is an app and it has made one; null otherwise (objects that
// unregister while the app goes, or after it went).
template <class T>
T* existingAppState() {
  if (!App::exists()) return nullptr;
  auto* holder = App::current().scenes().persistent().template findSystem<detail::AppStateHolder<T>>();
  return holder ? &holder->value : nullptr;
}

}  // namespace eng
