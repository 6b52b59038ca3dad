/*
 * Reports the sound manager to the state report as "soundManager". Installing only registers a
 * callback; the managers are read each time a report is built.
 */
#include "Game/Scripts/ScriptedPlay/SoundManagerSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace ScriptedPlay {

namespace {
// A missing source becomes JSON null, while a source without a clip is still an object whose
// "clip" is null.
Json source(eng::AudioSource* s) {
  if (!s) return nullptr;
  return {{"clip", s->clip() ? Json(s->clip()->name) : Json(nullptr)},
          {"playing", s->isPlaying()},
          {"volume", s->volume()},
          {"loop", s->loop()}};
}
}  // namespace

void InstallSoundManagerSections() {
  StateReport::addSection("soundManager", [](Json& state) {
    SoundManager* m = SoundManager::Instance;
    // A manager can be alive with none published; the section then still appears, with the count
    // and a null instanceId.
    if (!m && SoundManager::aliveCount() == 0) return;
    Json s = {{"count", SoundManager::aliveCount()},
              {"instanceId", m ? Json(m->serial()) : Json(nullptr)}};
    if (m) {
      s["persistent"] = m->scene().isPersistent();
      s["music"] = source(m->musicSource());
      s["click"] = source(m->clickSource());
    }
    state["soundManager"] = std::move(s);
  });
}

}  // namespace ScriptedPlay
