/*
 * Registers the hud and camera report sections and holds the canvas walk behind the first.
 * DescribeCanvas starts a depth-first walk at the root's children; walk files objects under their
 * names into the visible list, the texts map and the widgets map, and asks widget for the details.
 * Those three outputs and one set of names are shared by the whole recursion, so the first object
 * that qualifies under a name wins. The section lambdas look up their singletons when they are
 * called, and a null singleton leaves its section out of the state.
 */
#include "Game/Scripts/ScriptedPlay/HudSections.h"

#include <set>
#include <string>

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "engine/anim/AnimComponent.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

namespace {

Json vec2(glm::vec2 v) { return Json::array({v.x, v.y}); }
Json vec4(glm::vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }

// The labels a widget is made of (a button's caption, a slider's parts) are not widgets of their own.
bool insideCompositeWidget(const eng::Object& o) {
  // The search starts at the parent, so a slider is not inside itself, and goes on to the top, so
  // a handle nested several levels deep in a slider still counts as a part.
  for (const eng::Object* p = o.parent(); p; p = p->parent())
    if (p->getComponent<eng::Slider>() || p->getComponent<eng::Dropdown>() || p->getComponent<eng::InputField>())
      return true;
  return false;
}
// Looks at the direct parent only and needs the exact name "Text"; a button's label under another
// name is reported like any other text.
bool isButtonCaption(const eng::Object& o) {
  const eng::Object* p = o.parent();
  return o.name() == "Text" && p && p->getComponent<eng::Button>();
}

Json widget(eng::Object& o) {
  // The keys set here are in every entry. The ones added below depend on the object's components,
  // so a reader has to test for them.
  Json w = {{"visible", o.activeInHierarchy()}, {"parent", o.parent() ? Json(o.parent()->name()) : Json(nullptr)},
            {"scale", StateReport::vec(o.transform().localScale())}};
  if (auto* r = o.getComponent<eng::RectTransform>()) {
    eng::Rect s = r->screenRect();
    w["rect"] = {s.x, s.y, s.width, s.height};
  }
  if (auto* img = o.getComponent<eng::Image>()) {
    w["color"] = vec4(img->color);
    if (img->type == eng::Image::Type::Filled) w["fill"] = img->fillAmount();
    if (img->sprite) w["sprite"] = img->spriteName();
  }
  if (auto* s = o.getComponent<eng::Slider>()) {
    w["value"] = s->value();
    w["min"] = s->minValue();
    w["max"] = s->maxValue();
  }
  if (auto* d = o.getComponent<eng::Dropdown>()) {
    // Shares the key "value" with the slider, but here it is an index into options.
    w["value"] = d->value();
    Json options = Json::array();
    for (const auto& opt : d->options) options.push_back(opt.text);
    w["options"] = options;
  }
  if (auto* sel = o.getComponent<eng::Selectable>()) w["interactable"] = sel->interactable();
  if (auto* a = o.getComponent<eng::AnimComponent>()) w["animatorEnabled"] = a->enabled();
  // A button's hint is its first child when that is not its caption.
  if (o.getComponent<eng::Button>() && o.childCount() > 0 && o.child(0)->name() != "Text")
    w["hintVisible"] = o.child(0)->activeInHierarchy();
  return w;
}

void walk(eng::Object& o, Json& visible, std::set<std::string>& seenVisible, Json& texts, Json& widgets) {
  // Being skipped does not stop the descent: the children are still visited and judged by the same
  // test, which sees the composite ancestor from any depth.
  bool composite = insideCompositeWidget(o);
  if (!composite && !isButtonCaption(o)) {
    auto* text = o.getComponent<eng::Text>();
    // Panels, groups, images and controls; a text on its own is a text, not a panel.
    bool panel = o.getComponent<eng::RectTransform>() && (!text || o.getComponent<eng::Image>());
    // The insert comes last on purpose: a hidden object must not use up the name, or a shown one
    // met later under it would go unlisted.
    if (panel && o.activeInHierarchy() && seenVisible.insert(o.name()).second) visible.push_back(o.name());
    if (text && o.activeInHierarchy() && !texts.contains(o.name())) texts[o.name()] = text->text();
    // Hidden objects count here, unlike in the two lists above. With a hidden "Panel" met first
    // and a shown "Panel" after it, visible lists "Panel" while widgets["Panel"] describes the
    // hidden one, with visible false.
    if ((panel || text) && !widgets.contains(o.name())) widgets[o.name()] = widget(o);
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (eng::Object* c = o.child(i)) walk(*c, visible, seenVisible, texts, widgets);
}

}  // namespace

void DescribeCanvas(eng::Object& root, Json& visible, Json& texts, Json& widgets) {
  // One set for all the children; a set for each would let a name shared by two branches be listed
  // twice.
  std::set<std::string> seen;
  // The root itself is never described, only what lies under it.
  for (size_t i = 0; i < root.childCount(); ++i)
    if (eng::Object* c = root.child(i)) walk(*c, visible, seen, texts, widgets);
}

void InstallHudSections() {
  StateReport::addSection("hud", [](Json& state) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance;
    if (!hud) return;
    eng::Object& root = hud->object();
    Json visible = Json::array(), texts = Json::object(), widgets = Json::object();
    DescribeCanvas(root, visible, texts, widgets);
    // A root without a Canvas is still reported, with scale 1 and a null size.
    auto* canvas = root.getComponent<eng::Canvas>();
    state["hud"] = {{"isPaused", hud->isPaused},
                    {"canShowHand", hud->canShowHand},
                    {"pauseMenuPending", hud->pauseMenuPending()},
                    {"canvasScale", canvas ? canvas->scaleFactor() : 1.0f},
                    {"canvasSize", canvas ? vec2(canvas->size()) : Json(nullptr)},
                    {"visiblePanels", visible},
                    {"texts", texts},
                    {"widgets", widgets}};
  });
  StateReport::addSection("camera", [](Json& state) {
    AdvancedTPSCamera* cam = AdvancedTPSCamera::Instance;
    if (!cam) return;
    eng::Object& o = cam->object();
    // May be null; the two viewTarget entries then become null and 0 instead of being dropped.
    eng::Object* target = cam->viewTarget.get();
    state["camera"] = {
        {"aimingMode", cam->aimingMode},
        {"distance", cam->distance},
        {"smoothDistance", cam->smoothDistance},
        {"height", cam->height},
        {"enabled", cam->enabled()},
        {"forward", StateReport::vec(o.transform().forward())},
        {"position", StateReport::vec(o.transform().position())},
        {"h", cam->h},
        {"v", cam->v},
        {"shakeImpulse", cam->fCamShakeImpulse},
        {"shakeOffset", StateReport::vec(cam->shakeOffset)},
        {"viewTarget", target ? Json(target->name()) : Json(nullptr)},
        {"viewTargetOffsetX", target ? target->transform().localPosition().x : 0.0f},
        {"angleIndex", cam->currentAngleIndex},
        {"vehicleSettings", bool(cam->currentVehicleSettings)},
        {"following", cam->following},
    };
  });
}

}  // namespace ScriptedPlay
