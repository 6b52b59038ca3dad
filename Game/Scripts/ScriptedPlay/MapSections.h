#pragma once
namespace ScriptedPlay {
// Adds the map section (the big map and its camera) to the state report.
void InstallMapSections();
}
