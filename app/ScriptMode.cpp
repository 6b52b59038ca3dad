#include "app/ScriptMode.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "Game/Scripts/ScriptedPlay/AdsSections.h"
#include "Game/Scripts/ScriptedPlay/ClockSections.h"
#include "Game/Scripts/ScriptedPlay/GuideSections.h"
#include "Game/Scripts/ScriptedPlay/HeroSections.h"
#include "Game/Scripts/ScriptedPlay/HudSections.h"
#include "Game/Scripts/ScriptedPlay/ItemSections.h"
#include "Game/Scripts/ScriptedPlay/MapSections.h"
#include "Game/Scripts/ScriptedPlay/ObjectiveSections.h"
#include "Game/Scripts/ScriptedPlay/PointerSections.h"
#include "Game/Scripts/ScriptedPlay/RadarSections.h"
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "app/Options.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/SdlHost.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/LaunchSettings.h"

namespace app {
namespace {

// Steps the headless host frame by frame for the runner.
class HeadlessScriptHost : public ScriptedPlay::ScriptHost {
public:
  explicit HeadlessScriptHost(eng::HeadlessHost& host) : host_(host) {}
  void stepFrame() override { host_.step(); }
  bool screenshot(const std::string& path) override { return host_.hasGL() && host_.screenshot(path); }

private:
  eng::HeadlessHost& host_;
};

// The same with a window, at the same fixed frame time, so a run plays as it does headless.
class WindowScriptHost : public ScriptedPlay::ScriptHost {
public:
  explicit WindowScriptHost(eng::SdlHost& host) : host_(host) {}
  void stepFrame() override { host_.frame(); }
  bool screenshot(const std::string& path) override { return host_.renderer().screenshot(path); }

private:
  eng::SdlHost& host_;
};

void seedStore(const ScriptedPlay::StartSettings& start) {
  auto& store = eng::Store::global();
  for (const auto& v : start.storeValues) {
    if (v.type == "int") store.setInt(v.key, int(std::stod(v.value)));
    else if (v.type == "float") store.setFloat(v.key, std::stof(v.value));
    else store.setString(v.key, v.value);
  }
  store.flush();
}

}  // namespace

int runScript(const Options& options, eng::App& app) {
  auto parsed = ScriptedPlay::ParseScriptFile(options.script);
  if (!parsed.script) {
    std::fprintf(stderr, "veltram: %s: %s\n", options.script.c_str(), parsed.error.c_str());
    return 2;
  }
  const ScriptedPlay::Script& script = *parsed.script;
  const auto& start = script.start;

  // A fresh temporary store unless the script names one.
  std::string tempDir;
  std::string storePath = start.storeFile;
  if (storePath.empty()) {
    char tmpl[] = "/tmp/veltram-script-XXXXXX";
    if (char* d = mkdtemp(tmpl)) tempDir = d;
    storePath = tempDir + "/store.db";
  }
  eng::Store::global().close();
  eng::Store::global().open(storePath);
  seedStore(start);

  auto& launch = Scenes::LaunchSettings::current();
  launch.scheme = start.scheme == "touch" ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
  launch.variant = start.variant;
  launch.testHooks = true;
  eng::Random::seed(start.seed);

  std::string scene = start.scene.empty() ? app.scenes().nameAt(0) : start.scene;
  if (app.scenes().indexOf(scene) < 0) {
    std::fprintf(stderr, "veltram: %s: no scene named '%s'\n", options.script.c_str(), scene.c_str());
    return 2;
  }

  ScriptedPlay::StateReport::installEngineSections();
  ScriptedPlay::InstallHeroSections();
  ScriptedPlay::InstallHudSections();
  ScriptedPlay::InstallItemSections();
  ScriptedPlay::InstallClockSections();
  ScriptedPlay::InstallAdsSections();
  ScriptedPlay::InstallObjectiveSections();
  ScriptedPlay::InstallPointerSections();
  ScriptedPlay::InstallGuideSections();
  ScriptedPlay::InstallRadarSections();
  ScriptedPlay::InstallMapSections();
  ScriptedPlay::ScriptRunner::tapHandler = [](const std::string& name) { return eng::Ui::tap(name); };
  ScriptedPlay::ScriptRunner::clickHandler = [](const std::string& name) { return eng::Ui::click(name); };

  bool wantsPicture = false;
  for (const auto& c : script.commands) wantsPicture = wantsPicture || c.verb == "screenshot";

  int code = 0;
  auto runWith = [&](ScriptedPlay::ScriptHost& host) {
    app.scenes().loadNow(scene);
    ScriptedPlay::ScriptRunner runner(script, host, std::cout);
    if (auto bad = runner.validateNames()) {
      std::fprintf(stderr, "veltram: %s: %s\n", options.script.c_str(), bad->c_str());
      code = 2;
      return;
    }
    ScriptedPlay::RunResult r = runner.run();
    if (r.exitCode != 0) std::fprintf(stderr, "veltram: %s: %s\n", options.script.c_str(), r.message.c_str());
    code = r.exitCode;
  };

  if (options.headless) {
    eng::HeadlessHostOptions ho;
    ho.frameTime = start.frameTime;
    ho.width = start.width;
    ho.height = start.height;
    ho.gl = wantsPicture;
    ho.seed = start.seed;
    eng::HeadlessHost host(app, ho);
    HeadlessScriptHost scripted(host);
    runWith(scripted);
    host.shutdown();
  } else {
    eng::SdlHostOptions so;
    so.width = start.width;
    so.height = start.height;
    so.touchFromMouse = start.scheme == "touch";
    so.vsync = false;
    so.fixedFrameTime = start.frameTime;
    eng::SdlHost host(app, so);
    if (!host.open()) {
      std::fprintf(stderr, "veltram: no window could be opened; run with --headless\n");
      return 2;
    }
    WindowScriptHost scripted(host);
    runWith(scripted);
    app.shutdown();
  }
  eng::Store::global().close();
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  return code;
}

}  // namespace app
