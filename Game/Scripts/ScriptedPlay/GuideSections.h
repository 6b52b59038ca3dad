#pragma once
namespace ScriptedPlay {
// Adds the guidePath section (the first level's ribbon) to the state report.
void InstallGuideSections();
}
