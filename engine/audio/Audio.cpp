#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

namespace {

// Game-thread state, owned by the app (the mixer and its device thread are the process's).
struct State {
  std::vector<AudioEvent> events;
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;  // in enable order; the last is in use
  float listenerVolume = 1.0f;
  // A new app is heard at full volume until it says otherwise.
  State() { Audio::mixer().setMasterGain(listenerVolume); }
};

State& state() { return appState<State>(); }

// Sources and listeners leaving after their app went have nothing to leave.
State* existingState() { return existingAppState<State>(); }

}  // namespace

const char* toString(AudioEvent::Kind kind) {
  switch (kind) {
    case AudioEvent::Kind::Play: return "play";
    case AudioEvent::Kind::OneShot: return "oneShot";
    case AudioEvent::Kind::Stop: return "stop";
    case AudioEvent::Kind::Pause: return "pause";
    case AudioEvent::Kind::Resume: return "resume";
  }
  return "?";
}

void Audio::setListenerVolume(float volume) {
  // std::clamp would let NaN through, because both its comparisons are false.
  if (std::isnan(volume)) return;
  state().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  mixer().setMasterGain(state().listenerVolume);
}

float Audio::listenerVolume() { return state().listenerVolume; }

const std::vector<AudioEvent>& Audio::events() { return state().events; }

void Audio::clearEvents() { state().events.clear(); }

void Audio::record(AudioEvent event) {
  auto& ev = state().events;
  // Dropping half at once keeps appends cheap: at 20000 events the first 10000 go, and the next
  // shift comes 10000 events later.
  if (ev.size() >= kMaxEvents) ev.erase(ev.begin(), ev.begin() + ptrdiff_t(kMaxEvents / 2));
  ev.push_back(std::move(event));
}

std::vector<PlayingSound> Audio::playing() {
  std::vector<PlayingSound> out;
  for (AudioSource* s : state().sources) s->appendPlaying(out);
  return out;
}

AudioListener* Audio::listener() {
  auto& l = state().listeners;
  return l.empty() ? nullptr : l.back();
}

std::optional<ListenerPose> Audio::listenerPose() {
  AudioListener* l = listener();
  if (!l) return std::nullopt;
  return ListenerPose{l->transform().position(), l->transform().right()};
}

void Audio::reset() {
  mixer().stopAll();
  state().events.clear();
  setListenerVolume(1.0f);
}

void Audio::addSource(AudioSource& source) {
  auto& s = state().sources;
  if (std::find(s.begin(), s.end(), &source) == s.end()) s.push_back(&source);
}

void Audio::removeSource(AudioSource& source) {
  if (State* s = existingState()) std::erase(s->sources, &source);
}

void Audio::addListener(AudioListener& listener) {
  // Removing first avoids duplicates and moves a listener that is added again to the back, which
  // makes it the one in use.
  removeListener(listener);
  state().listeners.push_back(&listener);
}

void Audio::removeListener(AudioListener& listener) {
  if (State* s = existingState()) std::erase(s->listeners, &listener);
}

void Audio::update(float unscaledSeconds) {
  // A bad step becomes 0 instead of an early return, so 3D gains are still refreshed.
  if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
  std::optional<ListenerPose> pose = listenerPose();
  // A copy: nothing in tick() registers sources, but it costs little to be safe.
  std::vector<AudioSource*> sources = state().sources;
  for (AudioSource* s : sources) s->tick(unscaledSeconds, pose ? &*pose : nullptr);
}

}  // namespace eng
