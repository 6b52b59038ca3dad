#pragma once
namespace ScriptedPlay {
// Adds the radar section (registered objects and their icons) to the state report.
void InstallRadarSections();
}
