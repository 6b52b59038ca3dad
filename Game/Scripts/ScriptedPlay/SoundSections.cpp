// sounds.started[].field: the field of the game each started clip came from (the audio
// manager's audioClip_CoinUpdate, a gun's firingSoundEffect, ...), beside the clip's asset name.
#include <map>
#include <string>

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/FireScript.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

using FieldsByClip = std::map<std::string, std::string>;

void add(FieldsByClip& out, const eng::ClipPtr& clip, const std::string& field) {
  if (clip) out.emplace(clip->name, field);  // the first field holding a clip names it
}
void add(FieldsByClip& out, const std::vector<eng::ClipPtr>& clips, const std::string& field) {
  for (const auto& c : clips) add(out, c, field);
}

FieldsByClip fieldsOfTheScene() {
  FieldsByClip f;
  if (AudioManager* m = AudioManager::instance) {
#define FIELD(name) add(f, m->name, #name)
    FIELD(audioClip_CoinUpdate);
    FIELD(audioClip_ObjectiveCompleted);
    FIELD(audioClip_ObjectiveNew);
    FIELD(audioClip_WoodenDoor);
    FIELD(audioClip_MetalDoor);
    FIELD(audioClip_Door_Close);
    FIELD(audioClip_Grab);
    FIELD(audioClip_PutOnWeapon);
    FIELD(audioClip_PutOffWeapon);
    FIELD(audioClips_Hit);
    FIELD(audioClips_Whoosh);
    FIELD(audioClip_ShieldImpact);
    FIELD(audioClip_Die);
    FIELD(audioClip_GetDamage);
    FIELD(audioClip_Unlock);
    FIELD(audioClip_ForceLockedDoor);
    FIELD(audioClip_Speech);
    FIELD(audioClip_Healing);
#undef FIELD
  }
  for (const auto& o : eng::World::current().objects())
    if (auto* g = o && !o->isDestroying() ? o->getComponent<FireScript>() : nullptr) {
      add(f, g->firingSoundEffect, "firingSoundEffect");
      add(f, g->emptySoundEffect, "emptySoundEffect");
      add(f, g->reloadSoundEffect, "reloadSoundEffect");
    }
  return f;
}

}  // namespace

void InstallSoundSections() {
  StateReport::addSection("soundFields", [](Json& state) {
    auto sounds = state.find("sounds");
    if (sounds == state.end()) return;
    FieldsByClip fields = fieldsOfTheScene();
    for (auto& e : (*sounds)["started"]) {
      auto it = fields.find(e.value("clip", ""));
      // A source playing its own clip (the swimming loop) is named by its label.
      e["field"] = it != fields.end() ? Json(it->second) : Json(e.value("label", ""));
    }
  }, {"sounds"});  // it names the fields of the sounds started
}

}  // namespace ScriptedPlay
