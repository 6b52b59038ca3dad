/*
 * Looks up the first word of a command in one fixed table that pairs it with a reader, which fills
 * a Command from the words, and with the ScriptRunner method that carries it out. Verbs with the
 * same word layout share a reader and differ in the run method, as tap and click do, while the
 * four service verbs share both.
 */
#include "Game/Scripts/ScriptedPlay/ScriptVerbs.h"

#include <vector>

#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

namespace ScriptedPlay {

const Verb* FindVerb(std::string_view name) {
  using R = ScriptRunner;
  // Built on the first call and const from then on, so a returned Verb pointer stays good for
  // later calls. The names are views of string literals, which live as long as the program.
  static const std::vector<Verb> table = {
      // Input
      {"key", ParseKey, &R::runKey},
      {"mouse", ParseMouse, &R::runMouse},
      {"wheel", ParseWheel, &R::runWheel},
      {"gamepad", ParseGamepad, &R::runGamepad},
      {"touch", ParseTouch, &R::runTouch},
      {"tap", ParseWidget, &R::runTap},
      {"click", ParseWidget, &R::runClick},
      {"press", ParseWidget, &R::runPress},
      {"release", ParseWidget, &R::runRelease},
      {"drag", ParseDrag, &R::runDrag},
      {"select", ParseSelect, &R::runSelect},
      {"type", ParseType, &R::runType},
      {"clear", ParseWidget, &R::runClear},
      // Waiting, checking, keeping values
      {"wait", ParseWait, &R::runWait},
      {"expect", ParseExpect, &R::runExpect},
      {"let", ParseKeep, &R::runLet},
      {"track", ParseKeep, &R::runTrack},
      {"repeat", ParseRepeat, &R::runRepeat},
      {"report", ParseFile, &R::runReport},
      {"screenshot", ParseFile, &R::runScreenshot},
      {"print", ParsePrint, &R::runPrint},
      {"quit", ParseBare, &R::runQuit},
      {"relaunch", ParseBare, &R::runRelaunch},
      // The game and its services
      {"place", ParsePlace, &R::runPlace},
      {"aim", ParseAim, &R::runAim},
      {"load", ParseLoad, &R::runLoad},
      {"store", ParseStore, &R::runStore},
      {"scheme", ParseScheme, &R::runScheme},
      {"timescale", ParseTimescale, &R::runTimescale},
      {"platform", ParseService, &R::runService},
      {"adsim", ParseService, &R::runService},
      {"consent", ParseService, &R::runService},
      {"remoteconfig", ParseService, &R::runService},
  };
  // The match is exact and case-sensitive, and the first entry wins.
  for (const Verb& v : table)
    if (v.name == name) return &v;
  return nullptr;
}

}  // namespace ScriptedPlay
