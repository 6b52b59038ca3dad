/*
 * Registers the "materials" report section, which lists the shared materials by name with the name
 * of their main texture, or null where none is set.
 */
#include "Game/Scripts/ScriptedPlay/MaterialSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace ScriptedPlay {

void InstallMaterialSections() {
  StateReport::addSection("materials", [](Json& state) {
    Json all = Json::object();
    for (const auto& name : eng::Material::sharedNames()) {
      auto m = eng::Material::findShared(name);
      // A name that finds no material gets no entry at all, unlike one without a texture.
      if (!m) continue;
      auto t = m->getTexture("_MainTex");
      all[name] = {{"mainTexture", t ? Json(t->name()) : Json(nullptr)}};
    }
    state["materials"] = std::move(all);
  });
}

}  // namespace ScriptedPlay
