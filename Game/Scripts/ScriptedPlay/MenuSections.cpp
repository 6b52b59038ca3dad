/*
 * Registers the "menu" report section, which gathers root canvases other than the HUD's into one
 * set of panels, texts and widgets through DescribeCanvas. A second pass then adds details that
 * the general walk does not record, such as lock marks and typed text. The key is left out when no
 * such canvas exists.
 */
#include "Game/Scripts/ScriptedPlay/MenuSections.h"

#include "Game/Scripts/Menu.h"
#include "Game/Scripts/ScriptedPlay/HudSections.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace ScriptedPlay {

void InstallMenuSections() {
  StateReport::addSection("menu", [](Json& state) {
    Json visible = Json::array(), texts = Json::object(), widgets = Json::object();
    bool any = false;
    auto* hud = VeltramSystem::GameCanvas_Controller::instance;
    for (auto& o : eng::World::current().objects()) {
      // Root canvases of the scene other than the HUD's.
      if (o->isDestroying() || o->parent() || !o->getComponent<eng::Canvas>()) continue;
      // The HUD canvas has its own section, so it is recognised by identity and not by name.
      if (hud && &hud->object() == o.get()) continue;
      if (o->scene().isPersistent()) continue;  // the ad network's banners and full-screen ads
      DescribeCanvas(*o, visible, texts, widgets);
      any = true;
    }
    if (!any) return;
    // Level buttons: the state picture is the first child's, the lock mark the second child.
    for (auto& [name, w] : widgets.items()) {
      // The lookup is by name across the whole world, since the entries hold no object pointers.
      eng::Object* obj = eng::World::current().find(name);
      if (!obj) continue;
      // rfind at position 0 is a prefix test. Having more than one child makes both child(0) and
      // child(1) valid, and the picture replaces any sprite noted for the button itself.
      if (name.rfind("LevelButton_", 0) == 0 && obj->childCount() > 1) {
        if (auto* img = obj->child(0)->getComponent<eng::Image>()) w["sprite"] = img->spriteName();
        w["lockVisible"] = obj->child(1)->activeInHierarchy();
      }
      if (auto* field = obj->getComponent<eng::InputField>()) w["text"] = field->text();
    }
    state["menu"] = {{"visiblePanels", visible}, {"texts", texts}, {"widgets", widgets}, {"fromMenu", Menu::fromMenu}};
  });
}

}  // namespace ScriptedPlay
