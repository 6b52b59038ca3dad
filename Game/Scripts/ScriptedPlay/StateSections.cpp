/*
 * Declares and calls every section installer from one shared list, so a system is added to the
 * report by one line there.
 */
#include "Game/Scripts/ScriptedPlay/StateSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"

namespace ScriptedPlay {

// Here SECTION(Hero) expands to a declaration of InstallHeroSections; below, it expands to the
// call.
#define SECTION(name) void Install##name##Sections();
#include "Game/Scripts/ScriptedPlay/StateSectionList.h"
#undef SECTION

void InstallStateSections() {
  // Engine sections go first because sections run in the order added, and the Sound section amends
  // the "sounds" entry made here.
  StateReport::installEngineSections();
#define SECTION(name) Install##name##Sections();
#include "Game/Scripts/ScriptedPlay/StateSectionList.h"
#undef SECTION
}

}  // namespace ScriptedPlay
