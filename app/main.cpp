// The veltram executable: opens the store, registers the scenes, starts the first one (or the
// one asked for) and runs it in a window or headless.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Game/Clips/GameClips.h"
#include "app/ExecutableFolder.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/RunSummary.h"
#include "app/demo/DemoCity.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlHost.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "app/GameScenes.h"
#include "app/ScriptMode.h"
#include "scenes/LaunchSettings.h"

namespace {

double millisecondsSinceStart() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The store's folder under the player's data folder, and the variable that names another file.
// The game's name: its window title, and its folders ("veltram") and variables ("VELTRAM_...").
// (Players' saves are in the folder it names: keep it.)
constexpr const char* kProductName = "Veltram";

// Opens the player's store (or --store) and makes it reach the disk on pause and quit. False
// with a message when the path cannot be a store.
bool openStore(eng::App& app, const app::Options& opt) {
  std::string storePath =
      opt.store.empty() ? eng::Store::defaultPath(eng::Product::folderName(), eng::Product::environmentPrefix() + "_STORE")
                        : opt.store;
  if (std::string why = app::storePathProblem(storePath); !why.empty()) {
    std::fprintf(stderr, "veltram: %s\n", why.c_str());
    return false;
  }
  eng::Store::global().open(storePath);
  // The game relies on the store reaching the disk when the application pauses or quits.
  app.addPauseHook([](bool paused) {
    if (paused) eng::Store::global().flush();
  });
  app.addQuitHook([] { eng::Store::global().flush(); });
  return true;
}

// Writes the screenshot of a headless run; false when it could not be written.
bool writeScreenshot(eng::HeadlessHost& host, const std::string& path) {
  if (!host.screenshot(path)) return false;
  std::printf("screenshot written: %s\n", path.c_str());
  return true;
}

int runHeadless(eng::App& app, const app::Options& opt, const std::string& start) {
  int code = 0;
  eng::HeadlessHostOptions ho;
  ho.width = opt.width > 0 ? opt.width : 1920;
  ho.height = opt.height > 0 ? opt.height : 1080;
  ho.gl = !opt.screenshot.empty();
  eng::HeadlessHost host(app, ho);
  host.renderer().setPassTiming(opt.passTiming);
  double seconds = opt.seconds > 0 ? opt.seconds : 10.0;
  auto total = (long long)std::ceil(seconds / ho.frameTime - 1e-9);
  auto shotFrame = (long long)std::ceil(opt.screenshotAt / ho.frameTime - 1e-9);
  bool shot = opt.screenshot.empty();
  long long n = 0;
  while (n < total && !eng::Platform::stopRequested()) {
    bool go = host.step();
    ++n;
    // Start-up cost as a player feels it: from the process start to the first frame done.
    if (n == 1) std::printf("first frame after %.0f ms\n", millisecondsSinceStart());
    if (!shot && n >= std::max(1LL, shotFrame)) {
      shot = true;
      if (!writeScreenshot(host, opt.screenshot)) code = 1;
    }
    if (!go) break;
  }
  if (!shot && !writeScreenshot(host, opt.screenshot)) code = 1;
  std::printf("headless run, %s\n", host.hasGL() ? host.renderer().glDescription().c_str() : "no GL (culling and batching only)");
  app::printRunSummary(app, host.stats(), start, opt.passTiming);
  host.shutdown();
  return code;
}

int runWindow(eng::App& app, const app::Options& opt, const std::string& start, app::Recorder& recorder) {
  eng::SdlHostOptions so;
  so.width = opt.width > 0 ? opt.width : 1280;
  so.height = opt.height > 0 ? opt.height : 720;
  so.touchFromMouse = opt.touch;
  so.vsync = opt.vsync;
  so.maxSeconds = opt.seconds;
  so.screenshotPath = opt.screenshot;
  so.screenshotAt = opt.screenshotAt;
  // Recorded play steps at the scripts' fixed frame time, so its replay is exact.
  if (!opt.record.empty()) so.fixedFrameTime = 1.0 / 60.0;
  eng::SdlHost host(app, so);
  host.renderer().setPassTiming(opt.passTiming);
  if (!host.open()) {
    std::fprintf(stderr, "%s", app::noWindowHint().c_str());
    app.shutdown();
    return 1;
  }
  int code = host.run();
  recorder.finish(eng::Time::frameCount());
  std::printf("window run, %s\n", host.renderer().glDescription().c_str());
  app::printRunSummary(app, host.stats(), start, opt.passTiming);
  return code;
}

// A recording holds the store as the run found it and every input at its frame. False with a
// message when it cannot be made.
bool startRecording(app::Recorder& recorder, const app::Options& opt, const std::string& start) {
  if (opt.record.empty()) return true;
  if (opt.headless) {
    std::fprintf(stderr, "veltram: --record records play in a window or a --script run; a headless run has no input\n");
    return false;
  }
  app::Recorder::Start rs{start, opt.touch, 1, 1.0 / 60.0, opt.width > 0 ? opt.width : 1280, opt.height > 0 ? opt.height : 720};
  if (!recorder.open(opt.record, rs)) {
    std::fprintf(stderr, "veltram: cannot write the recording '%s'\n", opt.record.c_str());
    return false;
  }
  eng::Random::seed(rs.seed);
  return true;
}

// Script and monkey runs bring their own store and launches; nullopt for an ordinary run.
std::optional<int> runScripted(const app::Options& opt) {
  if (opt.monkey && !opt.headless) {
    std::fprintf(stderr, "veltram: --monkey runs headless; add --headless\n");
    return 2;
  }
  if (!opt.script.empty() || opt.monkey) {
    // A script brings its own store (a fresh temporary one unless it names a file) and starts
    // the game itself, again at each relaunch.
    return app::runScript(opt, [](eng::SceneManager& scenes) {
      registerGameScenes(scenes);
      demo::registerDemoScenes(scenes);
    });
  }
  // The city's control scheme: touch with --touch (a phone build sets it from its device).
  Scenes::LaunchSettings::current().scheme =
      opt.touch ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
  return std::nullopt;
}

// The ordinary run: the player's store, the build list, the start scene, a window or headless.
int runGame(const app::Options& opt) {
  eng::App app;
  if (opt.quality >= 0) eng::Quality::setLevel(opt.quality);
  if (!openStore(app, opt)) return 2;
  registerGameScenes(app.scenes());
  demo::registerDemoScenes(app.scenes());

  if (opt.listScenes) {
    for (int i = 0; i < app.scenes().sceneCount(); ++i) std::printf("%d %s\n", i, app.scenes().nameAt(i).c_str());
    return 0;
  }
  std::string start = opt.scene.empty() ? app.scenes().nameAt(0) : opt.scene;
  app::Recorder recorder;
  if (!startRecording(recorder, opt, start)) return 2;
  if (!app.scenes().loadNow(start)) {
    std::fprintf(stderr, "veltram: no scene named '%s' (try --list-scenes)\n", start.c_str());
    return 2;
  }
  return opt.headless ? runHeadless(app, opt, start) : runWindow(app, opt, start, recorder);
}

}  // namespace

int main(int argc, char** argv) {
  millisecondsSinceStart();  // the clock starts here
  // Ctrl-C or a kill ends any run as a normal quit does (store flushed, temporary files gone);
  // installed before anything is opened so an early signal is not lost either.
  eng::Platform::installStopSignals();
  eng::Product::setName(kProductName);
  app::Options opt;
  std::string error;
  if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "veltram: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", app::usage().c_str());
    return 0;
  }

  eng::Platform::setTouchScheme(opt.touch);
  eng::Platform::setHeadless(opt.headless);
  // The game's sounds are made when first needed and warmed on worker threads meanwhile.
  Clips::LoadGameClips();
  // Navigation meshes baked when the game was built sit beside the executable.
  eng::NavMeshBuilder::setBundledDirectory(app::executableFolder(argv[0]) / "data" / "navmesh");
  if (std::optional<int> code = runScripted(opt)) return *code;
  return runGame(opt);
}
