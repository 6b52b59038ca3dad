// What a page driving the game (the browser test, a developer's console) may ask it: parts of the
// state report and where a widget is on the canvas. Called from JavaScript between frames.
#include <string>

#include <emscripten.h>

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {
// The last answer, kept until the next call so JavaScript can read it.
std::string& answer() {
  static std::string text;
  return text;
}
}  // namespace

extern "C" {

// The state report's top-level keys, comma-separated ("scene,hero,store"), as JSON.
EMSCRIPTEN_KEEPALIVE const char* veltram_state(const char* keys) {
  std::set<std::string, std::less<>> wanted;
  std::string list = keys ? keys : "";
  for (size_t at = 0; at <= list.size();) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    if (comma > at) wanted.insert(list.substr(at, comma - at));
    at = comma + 1;
  }
  answer() = eng::App::exists() ? ScriptedPlay::StateReport::buildFor(wanted).dump() : "{}";
  return answer().c_str();
}

// The centre of a shown widget in canvas pixels from the top-left, with the canvas's size:
// {"x":..,"y":..,"width":..,"height":..}, or "null".
EMSCRIPTEN_KEEPALIVE const char* veltram_widget(const char* name) {
  eng::Object* o = eng::App::exists() && name ? eng::World::current().find(name) : nullptr;
  eng::RectTransform* rt = o ? o->getComponent<eng::RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) {
    answer() = "null";
  } else {
    glm::vec2 c = rt->screenCenter();
    int h = eng::Screen::height();
    answer() = "{\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(float(h) - c.y) +
               ",\"width\":" + std::to_string(eng::Screen::width()) + ",\"height\":" + std::to_string(h) + "}";
  }
  return answer().c_str();
}

}  // extern "C"
