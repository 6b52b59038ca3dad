/*
 * Runs a play script, or the monkey's random play, against the real game and returns the process
 * exit code. runScript parses the script, chooses the store, applies the service commands and
 * creates a Launch, which builds the App, store, settings, host and first scene in that order. The
 * runner then steps the game through the ScriptHost interface and need not know whether there is a
 * window. A relaunch replaces the Launch but keeps the store path, so the save carries over. Code
 * 2 means the play could not start; otherwise the code is the runner's or the monkey's.
 */
#include "app/ScriptMode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "Game/Scripts/ScriptedPlay/Monkey.h"
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"
#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"
#include "Game/Scripts/ScriptedPlay/StateSections.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/RunSummary.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TempFolder.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlHost.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "scenes/LaunchSettings.h"

namespace app {
namespace {

// Steps the headless host frame by frame for the runner.
class HeadlessScriptHost : public ScriptedPlay::ScriptHost {
public:
  explicit HeadlessScriptHost(eng::HeadlessHost& host) : host_(host) {}
  void stepFrame() override { host_.step(); }
  // GL is requested in Launch::begin only when the script contains a screenshot command; without
  // it this returns false and draws nothing.
  bool screenshot(const std::string& path) override { return host_.hasGL() && host_.screenshot(path); }
  bool interrupted() override { return eng::Platform::stopRequested(); }
  const eng::RenderStats* renderStats() const override { return &host_.renderer().stats(); }

private:
  eng::HeadlessHost& host_;
};

// The same with a window, at the same fixed frame time, so a run plays as it does headless.
class WindowScriptHost : public ScriptedPlay::ScriptHost {
public:
  explicit WindowScriptHost(eng::SdlHost& host) : host_(host) {}
  void stepFrame() override {
    host_.frame();
    eng::Platform::yieldToBrowser();
  }
  bool screenshot(const std::string& path) override { return host_.renderer().screenshot(path); }
  bool interrupted() override { return eng::Platform::stopRequested(); }
  const eng::RenderStats* renderStats() const override { return &host_.renderer().stats(); }

private:
  eng::SdlHost& host_;
};

void seedStore(const std::vector<ScriptedPlay::StoreValue>& values) {
  for (const auto& v : values) ScriptedPlay::WriteStore(v);
  // One flush after all the values, rather than one for each.
  eng::Store::global().flush();
}

// One start of the game: its App, store, start scene and host. Ending it quits as the game
// does (quit hooks, store flushed), so a relaunch finds what a player would find.
class Launch {
public:
  // Keeps references, not copies: the options, the script and the registrar must outlive each
  // Launch. In runScript they last for the whole call.
  Launch(const Options& options, const ScriptedPlay::Script& script, const SceneRegistrar& registerScenes)
      : options_(options), script_(script), registerScenes_(registerScenes) {}
  ~Launch() { end(); }

  // False with a message on stderr when the start scene does not exist or no window opens.
  bool begin(const std::string& storePath, const std::vector<ScriptedPlay::StoreValue>& seed, int& code,
             Recorder* recorder = nullptr) {
    const auto& start = script_.start;
    app_ = std::make_unique<eng::App>();
    // Input, UI and audio events are reached through static calls and are not part of the App, so
    // a relaunch in the same process would otherwise begin with what the last launch left in them.
    eng::Input::reset();
    eng::Ui::reset();
    eng::Audio::clearEvents();
    if (options_.quality >= 0) eng::Quality::setLevel(options_.quality);
    registerScenes_(app_->scenes());
    app_->addQuitHook([] { eng::Store::global().flush(); });

    // The store is a single global object, so it is closed and opened again on this launch's path.
    // The seeds follow the opening so that they land in this file, on top of any save already
    // there.
    eng::Store::global().close();
    eng::Store::global().open(storePath);
    seedStore(seed);

    auto& launch = Scenes::LaunchSettings::current();
    launch.scheme = start.scheme == "touch" ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
    // Every variant the script names, space-separated (a scene looks for the names it knows).
    launch.variant.clear();
    // Variants "a" and "b" become "a b", with no leading space.
    for (const auto& v : start.variants) launch.variant += (launch.variant.empty() ? "" : " ") + v;
    launch.testHooks = true;
    // Seeded before the scene loads, so that random numbers drawn while it starts also repeat from
    // run to run.
    eng::Random::seed(start.seed);

    auto& scenes = app_->scenes();
    // Positions count from 0: with five scenes, 4 is the last one and 5 is refused.
    bool inList = start.buildIndex < scenes.sceneCount();
    // A build position goes before a name, and with neither the first scene of the list is taken.
    // The name is empty when the position is out of range.
    scene_ = !inList ? "" : start.buildIndex >= 0 ? scenes.nameAt(start.buildIndex) : start.scene.empty() ? scenes.nameAt(0) : start.scene;
    if (!inList || scenes.indexOf(scene_) < 0) {
      // The joined strings are temporaries that live until the fprintf call is over, so their
      // c_str() pointers stay valid while it prints.
      std::fprintf(stderr, "veltram: %s: no scene %s in the build list\n", options_.script.c_str(),
                   start.buildIndex >= 0 ? ("at build position " + std::to_string(start.buildIndex)).c_str()
                                         : ("named '" + scene_ + "'").c_str());
      code = 2;
      return false;
    }

    // The whole script is searched in advance because the host is told whether to have GL when it
    // is created, before any command runs.
    bool wantsPicture = false;
    for (const auto& c : script_.commands) wantsPicture = wantsPicture || c.verb == "screenshot";
    if (options_.headless) {
      eng::HeadlessHostOptions ho;
      ho.frameTime = start.frameTime;
      ho.width = start.width;
      ho.height = start.height;
      ho.gl = wantsPicture;
      ho.seed = start.seed;
      headless_ = std::make_unique<eng::HeadlessHost>(*app_, ho);
      scripted_ = std::make_unique<HeadlessScriptHost>(*headless_);
    } else {
      eng::SdlHostOptions so;
      so.width = start.width;
      so.height = start.height;
      so.touchFromMouse = start.scheme == "touch";
      // The frame time is fixed, so waiting for the display would only slow the run without
      // changing its result.
      so.vsync = false;
      so.fixedFrameTime = start.frameTime;
      window_ = std::make_unique<eng::SdlHost>(*app_, so);
      // On failure scripted_ is still null, so host() must not be called; end() copes with the
      // half-built launch.
      if (!window_->open()) {
        std::fprintf(stderr, "%s", noWindowHint().c_str());
        code = 2;
        return false;
      }
      scripted_ = std::make_unique<WindowScriptHost>(*window_);
    }
    if (recorder) {
      // A recording names its scene and holds no build position, so a position is passed on as the
      // name found above. An empty name stays empty: the recorder then writes no start line.
      Recorder::Start rs{start.buildIndex >= 0 ? scene_ : start.scene, start.scheme == "touch", start.seed, start.frameTime,
                         start.width, start.height};
      // Opened after the seeding and before the scene loads, so the store lines hold the save the
      // game starts from and not what the scene writes as it starts.
      if (!recorder->open(options_.record, rs)) {
        std::fprintf(stderr, "veltram: cannot write the recording '%s'\n", options_.record.c_str());
        code = 2;
        return false;
      }
      // The hook keeps a plain pointer, so the recorder must exist for as long as frames are
      // stepped.
      auto hook = [recorder](std::int64_t frame) { recorder->beforeFrame(frame); };
      if (headless_) headless_->setInputHook(hook);
      else window_->setInputHook(hook);
    }
    // Last, because the scene's objects may read the store, the launch settings and the random
    // numbers as soon as they start.
    app_->scenes().loadNow(scene_);
    return true;
  }

  // Takes things down in order of dependence: the App shuts down while its host still exists, then
  // the script host goes, then the host it refers to, and the App itself last. A second call finds
  // null pointers and does nothing, so the destructor may follow an explicit call.
  void end() {
    if (app_) app_->shutdown();
    scripted_.reset();
    headless_.reset();
    window_.reset();
    app_.reset();
  }

  // Valid only after begin() has returned true, and only until this launch ends.
  ScriptedPlay::ScriptHost& host() { return *scripted_; }

  // The lines a --scene run ends with, for the run so far (the frame timings since the last report).
  void printSummary() {
    if (!app_) return;
    eng::Scene* scene = app_->scenes().active();
    // A successful begin() leaves exactly one of the two hosts set, so without the headless one
    // the window is there.
    const eng::HostStats& stats = headless_ ? headless_->stats() : window_->stats();
    printRunSummary(*app_, stats, scene ? scene->name() : "", false);
  }

private:
  const Options& options_;
  const ScriptedPlay::Script& script_;
  const SceneRegistrar& registerScenes_;
  std::unique_ptr<eng::App> app_;
  std::unique_ptr<eng::HeadlessHost> headless_;
  std::unique_ptr<eng::SdlHost> window_;
  std::unique_ptr<ScriptedPlay::ScriptHost> scripted_;
  std::string scene_;
};

}  // namespace

int runScript(const Options& options, const SceneRegistrar& registerScenes) {
  // The monkey plays a script it makes up as it goes; these are its start lines.
  std::string monkeyHeader;
  if (options.monkey) {
    // With scene Demo, --touch and seed 7 the lines are "start Demo", "scheme touch" and "seed 7".
    // Without --scene the start line is left out and the first scene of the build list is used.
    monkeyHeader = (options.scene.empty() ? "" : "start " + options.scene + "\n") + "scheme " + (options.touch ? "touch" : "keyboard") +
                   "\nseed " + std::to_string(options.monkeySeed) + "\n";
  }
  auto parsed = options.monkey ? ScriptedPlay::ParseScript(monkeyHeader) : ScriptedPlay::ParseScriptFile(options.script);
  // The conditional yields a temporary string in both cases; binding it to a const reference keeps
  // it alive to the end of the function.
  const std::string& source = options.monkey ? std::string("--monkey") : options.script;
  if (!parsed.script) {
    std::fprintf(stderr, "veltram: %s: %s\n", source.c_str(), parsed.error.c_str());
    return 2;
  }
  const ScriptedPlay::Script& script = *parsed.script;
  const auto& start = script.start;
  // A store file named inside the script has not passed through parseOptions, so the folder test
  // is made here.
  if (std::string why = storePathProblem(start.storeFile); !start.storeFile.empty() && !why.empty()) {
    std::fprintf(stderr, "veltram: %s: %s\n", options.script.c_str(), why.c_str());
    return 2;
  }

  // A fresh temporary store unless the script names one.
  std::optional<eng::TempFolder> tempDir;
  std::string storePath = start.storeFile;
  if (storePath.empty()) {
    try {
      // Creating the folder can throw; the message goes to stderr and the run ends before any App
      // exists. The optional is declared outside the launches, so a relaunch finds the same
      // folder.
      tempDir.emplace("veltram-script");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "veltram: %s\n", e.what());
      return 2;
    }
    storePath = tempDir->file("store.db");
  }

  ScriptedPlay::InstallStateSections();

  // The simulated services as the script sets them before the game starts.
  for (const auto& words : start.services) {
    std::string why;
    // The first command that is refused ends the run, before the game has started with half its
    // services set.
    if (!ScriptedPlay::applyServiceCommand(words, why)) {
      std::fprintf(stderr, "veltram: %s: %s\n", options.script.c_str(), why.c_str());
      return 2;
    }
  }

  int code = 0;
  {
    auto launch = std::make_unique<Launch>(options, script, registerScenes);
    // The first launch is recorded (a relaunch starts a second game the recording does not hold).
    Recorder recorder;
    // The monkey is not recorded: it writes a replay script of its own when it fails.
    bool recording = !options.record.empty() && !options.monkey;
    if (launch->begin(storePath, start.storeValues, code, recording ? &recorder : nullptr)) {
      ScriptedPlay::ScriptRunner runner(script, launch->host(), std::cout);
      // Lets the script change the control scheme in mid-play, with the same rule as at the start:
      // "touch" is mobile and everything else is keyboard and mouse.
      runner.setSchemeHandler([](const std::string& scheme) {
        Scenes::LaunchSettings::current().scheme =
            scheme == "touch" ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
      });
      // Ends the present game and starts another on the same store path, with the given values
      // written over the save. The old host is destroyed on the way, so the runner has to go on
      // with the returned one; null means the new launch failed.
      runner.setRelaunch([&](const std::vector<ScriptedPlay::StoreValue>& store) -> ScriptedPlay::ScriptHost* {
        // The frame count is read before the old launch is destroyed, and clearing the flag keeps
        // the recording from being finished again at the end.
        if (recording) recorder.finish(eng::Time::frameCount());
        recording = false;
        launch.reset();  // quits normally: the store flushes
        launch = std::make_unique<Launch>(options, script, registerScenes);
        // The code set by begin() is dropped because the exit code is taken from the runner's
        // result, which overwrites `code` below.
        int ignored = 0;
        return launch->begin(storePath, store, ignored) ? &launch->host() : nullptr;
      });
      if (options.monkey) {
        ScriptedPlay::MonkeyOptions mo;
        mo.seed = options.monkeySeed;
        // Zero can only mean that --seconds was not given, since the parser refuses "--seconds 0".
        mo.seconds = options.seconds > 0 ? options.seconds : 60;
        mo.sceneCount = eng::App::current().scenes().sceneCount();
        // Seed 7 writes its failure to monkey-7.play, so runs with different seeds do not
        // overwrite each other.
        mo.failureScript = "monkey-" + std::to_string(options.monkeySeed) + ".play";
        mo.header = monkeyHeader;
        // A steady clock, so a change of the system time during a long run does not distort the
        // wall time.
        auto wallStart = std::chrono::steady_clock::now();
        ScriptedPlay::MonkeyResult r = ScriptedPlay::RunMonkey(runner, mo, std::cout);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("monkey seed %llu: %s; %.0f s of game time in %lld frames, %.1f s wall, peak memory %.0f MB\n",
                    options.monkeySeed, r.exitCode ? r.message.c_str() : "clean", r.gameSeconds, r.frames, wall, r.peakMemoryMb);
        code = r.exitCode;
      } else {
        ScriptedPlay::RunResult r = runner.run();
        // Printed while the launch is still alive, because the summary reads its App and host.
        // After a relaunch the figures are those of the latest launch.
        launch->printSummary();
        if (r.exitCode != 0) std::fprintf(stderr, "veltram: %s: %s\n", source.c_str(), r.message.c_str());
        code = r.exitCode;
      }
      if (recording) recorder.finish(eng::Time::frameCount());
    }
  }
  // The braces above have already ended the last launch, so its quit hook has flushed the store by
  // now.
  eng::Store::global().close();  // before the temporary folder goes
  return code;
}

}  // namespace app
