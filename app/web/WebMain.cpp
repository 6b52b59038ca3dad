// Veltram in a web page: the same game as the executable, on the page's canvas. The page (shell.html)
// has already downloaded the data, read the saved store from IndexedDB and made sure no other
// tab plays. `?script=NAME.play` runs that play script instead, as `veltram --script` does.
#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "Game/Clips/GameClips.h"
#include "Game/Scripts/ScriptedPlay/StateSections.h"
#include "app/GameScenes.h"
#include "app/Options.h"
#include "app/ScriptMode.h"
#include "app/demo/DemoCity.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebHost.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "engine/store/WebStoreSync.h"
#include "engine/ui/Font.h"
#include "scenes/LaunchSettings.h"

namespace {

// clang-format off
// The page's answers: a play script it fetched into the file system, and whether the device's
// main pointer is a finger.
EM_JS(int, web_script_path, (char* out, int size), {
  var p = Module["veltramScript"] || "";
  if (out && size > 0) stringToUTF8(p, out, size);
  return lengthBytesUTF8(p);
});
EM_JS(int, web_touch_device, (), {
  var q = new URLSearchParams(location.search).get("touch");
  if (q !== null) return q !== "0" ? 1 : 0;
  return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// `?scene=NAME` starts there instead of the splash, `?quality=0..2` sets the graphics quality.
EM_JS(int, web_param, (const char* name, char* out, int size), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  if (out && size > 0) stringToUTF8(v, out, size);
  return lengthBytesUTF8(v);
});
EM_JS(void, web_started, (), { if (Module["veltramStarted"]) Module["veltramStarted"](); });
EM_JS(void, web_script_done, (int code), { if (Module["veltramScriptDone"]) Module["veltramScriptDone"](code); });
// clang-format on

std::string param(const char* name) {
  std::string s(size_t(web_param(name, nullptr, 0)) + 1, '\0');
  web_param(name, s.data(), int(s.size()));
  s.resize(s.size() - 1);
  return s;
}

std::string scriptPath() {
  std::string s(size_t(web_script_path(nullptr, 0)) + 1, '\0');
  web_script_path(s.data(), int(s.size()));
  s.resize(s.size() - 1);
  return s;
}

void registerScenes(eng::SceneManager& scenes) {
  registerGameScenes(scenes);
  demo::registerDemoScenes(scenes);
}

// The game as a player opens it: lives for the rest of the page.
class WebGame {
public:
  bool start(bool touch, const std::string& scene) {
    eng::Store& store = eng::Store::global();
    store.open(eng::WebStoreSync::storePath());
    // Leaving the page (hidden, closed) saves now: no frame may come after it.
    app_.addPauseHook([this](bool paused) {
      if (!paused) return;
      eng::Store::global().flush();
      sync_.saveNow();
    });
    app_.addQuitHook([this] {
      eng::Store::global().flush();
      sync_.saveNow();
    });
    Scenes::LaunchSettings::current().scheme =
        touch ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
    registerScenes(app_.scenes());
    eng::SdlHostOptions so;
    so.touchFromMouse = false;
    if (!app_.scenes().loadNow(scene.empty() ? app_.scenes().nameAt(0) : scene)) {
      std::fprintf(stderr, "veltram: no scene named '%s'\n", scene.c_str());
      return false;
    }
    host_ = std::make_unique<eng::WebHost>(app_, so);
    if (!host_->open()) return false;
    host_->start([this] { betweenFrames(); }, [] { std::printf("the game has quit\n"); });
    return true;
  }

private:
  void betweenFrames() {
    sync_.poll(emscripten_get_now() / 1000.0);
    // What the desktop warms on threads: a slice of it while the frame has time to spare.
    double until = emscripten_get_now() + 4.0;
    while (emscripten_get_now() < until && Clips::WarmNextGameClip()) {
    }
  }

  eng::App app_;
  std::unique_ptr<eng::WebHost> host_;
  eng::WebStoreSync sync_;
};

}  // namespace

int main() {
  Clips::LoadGameClips();
  eng::NavMeshBuilder::setBundledDirectory("/data/navmesh");
  eng::Font::setAssetDirectory("/assets");
  bool touch = web_touch_device() != 0;
  eng::Platform::setTouchScheme(touch);
  // The page can read the state report too (WebProbe.cpp), as a play script does.
  ScriptedPlay::InstallStateSections();
  int quality = -1;
  if (std::string q = param("quality"); q.size() == 1 && q[0] >= '0' && q[0] <= '2') quality = q[0] - '0';

  if (std::string script = scriptPath(); !script.empty()) {
    app::Options opt;
    opt.script = script;
    opt.quality = quality;
    web_started();  // the canvas shows the run
    int code = app::runScript(opt, registerScenes);
    std::printf("script %s: exit code %d\n", script.c_str(), code);
    std::fflush(stdout);
    web_script_done(code);
    return code;
  }

  if (!eng::WebStoreSync::loaded()) eng::Log::warning("store: starting from an empty store");
  auto* game = new WebGame();  // the page keeps it: frames go on after main returns
  if (quality >= 0) eng::Quality::setLevel(quality);
  if (!game->start(touch, param("scene"))) {
    std::fprintf(stderr, "veltram: the game could not start (see the lines above)\n");
    delete game;
    return 1;
  }
  web_started();
  return 0;
}
